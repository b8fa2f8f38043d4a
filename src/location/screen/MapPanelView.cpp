/*
 * Shows one position's details on a card and turns button presses into action codes. Each button
 * carries its code in the panelAction property, which is how button() finds it and how
 * buttonAction() knows what was pressed. The card paints the frames behind its buttons itself, so
 * a change in their selection or visibility needs a repaint of the card as well. The constructor
 * makes a button for every action, and the layout and selection methods rely on that by using the
 * result of button() without a null test.
 */
#include "location/screen/MapPanelView.h"

#include "common/Tools.h"
#include "location/model/ChildrenModel.h"
#include "platform/Button.h"
#include "ui/CellLabel.h"

#include <QLabel>
#include <QPainter>

#include <algorithm>

namespace
{
const QColor kBlue(54, 171, 191);
const QColor kGrey(137, 137, 137);

QLabel* plainLabel(QWidget* parent, const char* name, const QColor& color, int pixelSize)
{
    QLabel* label = CellLabel::make(parent, name, pixelSize, color);
    label->setTextFormat(Qt::PlainText);
    return label;
}
} // namespace

MapPanelView::MapPanelView(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("MapPanelView"));
    m_name = plainLabel(this, "panel_name", kBlue, 15);
    m_class = plainLabel(this, "panel_class", kGrey, 13);
    m_imei = plainLabel(this, "panel_imei", kGrey, 13);
    m_time = plainLabel(this, "panel_time", kGrey, 13);
    m_distance = plainLabel(this, "panel_distance", kGrey, 13);
    m_batteryTitle = plainLabel(this, "panel_battery_title", kGrey, 13);
    m_batteryTitle->setText(QStringLiteral("剩余电量："));
    m_battery = plainLabel(this, "panel_battery", kBlue, 13);
    m_type = plainLabel(this, "panel_type", kGrey, 13);
    m_address = plainLabel(this, "panel_address", kGrey, 13);
    m_address->setWordWrap(true);
    m_address->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    makeButton(QStringLiteral("X"), Close);
    makeButton(QStringLiteral("实景"), Panorama);
    makeButton(QStringLiteral("全部"), AllPositions);
    makeButton(QStringLiteral("GPS"), GpsPositions);
    makeButton(QStringLiteral("语音"), Voice);
    makeButton(QStringLiteral("监听"), Listen);
    makeButton(QStringLiteral("寻找"), FindWatch);
    button(GpsPositions)->setSelected(true);
    // Hiding explicitly keeps Qt from showing the card along with its parent; it appears once
    // displayPanel(true) is called.
    hide();
}

Button* MapPanelView::makeButton(const QString& title, Action action)
{
    auto* b = new Button(this);
    b->setProperty("panelAction", int(action));
    b->setTitle(title);
    b->setTitleColor(kBlue);
    // White is for the selected state, when paintEvent fills the frame behind the title with blue.
    b->setTitleColor(Qt::white, Button::ControlState::Selected);
    b->setObjectName(QStringLiteral("panelButton%1").arg(int(action)));
    connect(b, &QAbstractButton::clicked, this, [this, b] { buttonAction(b); });
    m_buttons.append(b);
    return b;
}

Button* MapPanelView::button(Action action) const
{
    for (Button* b : m_buttons) {
        if (b->property("panelAction").toInt() == action) {
            return b;
        }
    }
    return nullptr;
}

void MapPanelView::resizeEvent(QResizeEvent*)
{
    const int w = width();
    // The text column runs from 12 to w - 84, exactly where the two button columns begin. At w =
    // 360 it is 264 wide and ends at 276.
    const int text = w - 96;
    m_name->setGeometry(12, 8, text, 20);
    m_class->setGeometry(12, 28, text, 18);
    m_imei->setGeometry(12, 48, text, 18);
    m_time->setGeometry(12, 66, text, 18);
    m_distance->setGeometry(12, 84, 150, 18);
    // Only the figure is blue: the words before it are grey like the distance.
    const int titleWidth = m_batteryTitle->sizeHint().width();
    m_batteryTitle->setGeometry(162, 84, titleWidth, 18);
    // The figure takes what the title leaves, up to the same right edge as the other lines: with w
    // = 360 and a 70-pixel title it starts at 232 and is 44 wide. The lower bound of 0 prevents a
    // negative width on a narrow card.
    m_battery->setGeometry(162 + titleWidth, 84, std::max(0, text - 150 - titleWidth), 18);
    m_type->setGeometry(12, 102, text, 18);
    // The address may use the full width because the lowest buttons end at 116, above its top at
    // 120.
    m_address->setGeometry(12, 120, w - 24, 36);
    button(Close)->setGeometry(w - 34, 4, 30, 26);
    const int right = w - 84;
    button(Panorama)->setGeometry(right, 34, 38, 26);
    button(AllPositions)->setGeometry(right + 40, 34, 38, 26);
    button(GpsPositions)->setGeometry(right + 40, 62, 38, 26);
    button(Voice)->setGeometry(right, 62, 38, 26);
    button(Listen)->setGeometry(right, 90, 38, 26);
    button(FindWatch)->setGeometry(right + 40, 90, 38, 26);
}

void MapPanelView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QColor(210, 210, 210));
    p.setBrush(Qt::white);
    p.drawRoundedRect(rect().adjusted(0, 0, -1, -1), 6, 6);
    // Child widgets paint after their parent, so the titles land on top of these frames. A hidden
    // button must be skipped, or its empty frame would remain on the card.
    for (Button* b : m_buttons) {
        if (b->property("panelAction").toInt() == Close || !b->isVisible()) {
            continue;
        }
        p.setPen(kBlue);
        p.setBrush(b->isSelected() ? kBlue : QColor(Qt::white));
        p.drawRoundedRect(b->geometry(), 4, 4);
    }
}

// Exactly 1000 still reads as metres, while 1001 gives 1.001 kilometres. The remainder is padded
// to three digits: without that, 2050 would read 2.50 instead of 2.050.
QString MapPanelView::distanceText(int metres)
{
    if (metres <= 1000) {
        return QStringLiteral("%1米").arg(metres);
    }
    return QStringLiteral("%1.%2公里")
        .arg(metres / 1000)
        .arg(metres % 1000, 3, 10, QLatin1Char('0'));
}

void MapPanelView::panelWithName(const QString& name, const QString& gradeType,
                                 const QString& grade, const QString& className,
                                 const QString& imei, const QString& date, bool isOutSchool,
                                 int distance, int battery, const QString& locationType,
                                 const QString& address)
{
    // With neither grade nor class the class line is blank and the distance shows dashes, whatever
    // isOutSchool says. Otherwise the distance is used only for a child outside school.
    const bool noClass = grade.isEmpty() && className.isEmpty();
    m_name->setText(name);
    m_class->setText(noClass ? QString() : ChildrenModel::classText(gradeType, grade, className));
    m_imei->setText(QStringLiteral("IMEI：%1").arg(imei));
    m_time->setText(
        QStringLiteral("时间：%1").arg(Tools::formatLongDateForMessageToNSString(date)));
    const QString where = noClass       ? QStringLiteral("----")
                          : isOutSchool ? distanceText(distance)
                                        : QStringLiteral("校内");
    m_distance->setText(QStringLiteral("距离学校：%1\t").arg(where));
    m_battery->setText(QStringLiteral("%1%").arg(battery));
    m_type->setText(QStringLiteral("定位类型：%1").arg(locationType));
    m_address->setText(QStringLiteral("位置：%1").arg(address));
}

// The card updates its own state before calling the block, so a block that asks isGpsSelected()
// gets the new choice, and on Close the card is already hidden.
void MapPanelView::buttonAction(Button* b)
{
    const int code = b->property("panelAction").toInt();
    if (code == AllPositions || code == GpsPositions) {
        updateLocationTypeButtonToGPS(code == GpsPositions);
    } else if (code == Close) {
        displayPanel(false);
    }
    if (m_block) {
        m_block(code);
    }
}

void MapPanelView::displayPanel(bool show)
{
    setVisible(show);
    if (show) {
        raise();
    }
}

void MapPanelView::displayLocationTypeBtn(bool show)
{
    button(AllPositions)->setVisible(show);
    button(GpsPositions)->setVisible(show);
    update();
}

// Keeps the two filter buttons opposite, so one of them is selected at a time. It does not call
// the action block, so a screen can set the filter from code without getting a report back.
void MapPanelView::updateLocationTypeButtonToGPS(bool gps)
{
    button(GpsPositions)->setSelected(gps);
    button(AllPositions)->setSelected(!gps);
    update();
}

bool MapPanelView::isGpsSelected() const
{
    return button(GpsPositions)->isSelected();
}
