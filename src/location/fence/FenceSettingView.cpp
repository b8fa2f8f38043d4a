/*
 * Draws the editor's bottom panel as three equal bands, shows the values its setters are given,
 * and passes taps on through one callback. The setters write straight to the labels, except for
 * the name: m_nameText keeps it in full, and showName fits it into the label again whenever the
 * text or the panel's size changes. The on or off state of the radius button lives in the button
 * itself, not in a field of the panel.
 */
#include "location/fence/FenceSettingView.h"

#include "location/LocationPictures.h"
#include "platform/Button.h"
#include "ui/CustomSwitch.h"

#include <QLabel>
#include <QPainter>
#include <QTextLayout>

namespace
{
constexpr int kMargin = 10;
constexpr int kNameLines = 2;

// The text as it fits in `lines` lines of `width` pixels, broken where it wraps, with the last
// line ending in "…" when the text goes on; the text itself when it fits.
QString fittedText(const QString& text, const QFont& font, int width, int lines)
{
    // The wrapping is worked out by hand because a QLabel can wrap text but cannot end it in "…".
    QTextLayout layout(text, font);
    QTextOption option;
    // Falling back to a break anywhere keeps a long run without spaces inside the width; breaking
    // at words alone would let it run past.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    QStringList shown;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        // Lines before the last allowed one are kept as they wrap. With lines = 2 the first line
        // gives 0 + 1 < 2 and is stored; the second gives 1 + 1 < 2, which is false, and goes on
        // to the eliding below.
        if (shown.size() + 1 < lines) {
            shown.append(text.mid(line.textStart(), line.textLength()).trimmed());
            continue;
        }
        // Takes the text from this line to its very end, not just this line, so elidedText returns
        // it unchanged exactly when nothing is left over for a further line.
        const QString rest = text.mid(line.textStart());
        const QString last = QFontMetrics(font).elidedText(rest, Qt::ElideRight, width);
        if (last == rest) {
            // Everything fits: the text goes back without inserted line breaks and the label wraps
            // it itself.
            break;
        }
        layout.endLayout();
        shown.append(last);
        return shown.join(QLatin1Char('\n'));
    }
    layout.endLayout();
    return text;
}
} // namespace

FenceSettingView::FenceSettingView(const QRect& frame, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("fencePanelView"));
    setGeometry(frame);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor(251, 251, 251));
    setPalette(palette);

    m_nameText = QStringLiteral("围栏名称：");
    m_fenceNameLabel = makeLabel(QStringLiteral("fenceNameLabel"), m_nameText);
    // Needed for a name that fittedText returns unbroken; without it a two-line name would stay on
    // one line and be cut.
    m_fenceNameLabel->setWordWrap(true);
    m_longitudeLabel = makeLabel(QStringLiteral("longitudeLabel"), QStringLiteral("经度："));
    m_lantitudeLabel = makeLabel(QStringLiteral("lantitudeLabel"), QStringLiteral("纬度："));
    m_radiuLabel = makeLabel(QStringLiteral("radiuLabel"), QStringLiteral("半径:请设定"));
    m_alarmLabel = makeLabel(QStringLiteral("alarmLabel"), QStringLiteral("报警:"));

    m_radiuButton = new Button(this);
    m_radiuButton->setObjectName(QStringLiteral("radiuButton"));
    m_radiuButton->setTitle(QStringLiteral("设定"));
    m_radiuButton->setTitleColor(Qt::white);
    QFont font = m_radiuButton->font();
    font.setPixelSize(14);
    m_radiuButton->setFont(font);
    m_radiuButton->setBackgroundImage(LocationPictures::named(QStringLiteral("All_blue_btn")));
    m_radiuButton->setStyleSheet(QStringLiteral("border-radius: 5px;"));
    connect(m_radiuButton, &Button::clicked, this, [this] { radiuViewTaped(); });

    m_alarmSwitch = new CustomSwitch(this);
    m_alarmSwitch->setObjectName(QStringLiteral("alarmSwitch"));
    m_alarmSwitch->switchStatusWithBlock([this](bool on) {
        if (m_block) {
            m_block(0, on ? 1 : 0);
        }
    });
    // setGeometry above ran before the children existed, so they are placed here by hand. The
    // handler ignores its argument, which makes null fine.
    resizeEvent(nullptr);
}

QLabel* FenceSettingView::makeLabel(const QString& objectName, const QString& text)
{
    auto* label = new QLabel(text, this);
    label->setObjectName(objectName);
    // Plain text keeps a fence name that contains markup characters from being read as rich text.
    label->setTextFormat(Qt::PlainText);
    QFont font = label->font();
    font.setPixelSize(14);
    label->setFont(font);
    return label;
}

// Places the children by thirds of the height. At 320 x 120 a third is 40: the name fills the top
// band, the coordinates start at y 40, and radius and alarm share the band from y 80.
void FenceSettingView::resizeEvent(QResizeEvent*)
{
    const int w = width();
    const int third = height() / 3;
    m_fenceNameLabel->setGeometry(kMargin, 0, w - 2 * kMargin, third);
    m_longitudeLabel->setGeometry(kMargin, third, w / 2, third);
    m_lantitudeLabel->setGeometry(w / 2, third, w / 2, third);
    m_radiuLabel->setGeometry(kMargin, 2 * third, 100, third);
    // QRect::right() is the last pixel inside, hence the + 1: the label covers x 10 to 109 and the
    // button starts at 110.
    m_radiuButton->setGeometry(m_radiuLabel->geometry().right() + 1, 2 * third + 6, 60, 30);
    const int buttonRight = m_radiuButton->geometry().right() + 1;
    // The alarm starts at the middle unless the radius button reaches past it. The button ends at
    // 170, so a width of 320 gives 170 rather than 160, while 400 gives 200.
    const int alarmX = w / 2 > buttonRight ? w / 2 : buttonRight;
    m_alarmLabel->setGeometry(alarmX, 2 * third, 60, third);
    m_alarmSwitch->setGeometry(m_alarmLabel->geometry().right() + 1, 2 * third + 5, 60, 30);
    // Comes last because showName measures the name label's new width.
    showName();
}

void FenceSettingView::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    QPainter p(this);
    p.setPen(QPen(QColor(63, 72, 107), 2));
    // A pen two pixels wide centred on y = 1 stays inside the widget; at y = 0 half of it would be
    // clipped.
    p.drawLine(0, 1, width(), 1);
}

void FenceSettingView::setFenceName(const QString& name, float longitude, float latitude)
{
    m_nameText = QStringLiteral("围栏名称：") + name;
    showName();
    // Fixed notation with six decimals keeps trailing zeros, so 39.5 reads 39.500000.
    m_longitudeLabel->setText(QStringLiteral("经度：%1").arg(double(longitude), 0, 'f', 6));
    m_lantitudeLabel->setText(QStringLiteral("纬度：%1").arg(double(latitude), 0, 'f', 6));
}

void FenceSettingView::showName()
{
    // A long name ends in "…" on its second line rather than running out of its box.
    m_fenceNameLabel->setText(fittedText(m_nameText, m_fenceNameLabel->font(),
                                         m_fenceNameLabel->contentsRect().width(), kNameLines));
}

// Fractions are dropped in both units: 1500 shows as 1公里 and 250.7 as 250米. Zero or a negative
// radius counts as not set and shows the prompt.
void FenceSettingView::setRadiu(float metres)
{
    if (metres >= 1000) {
        m_radiuLabel->setText(QStringLiteral("半径：%1公里").arg(int(metres / 1000)));
    } else if (metres > 0) {
        m_radiuLabel->setText(QStringLiteral("半径：%1米").arg(int(metres)));
    } else {
        m_radiuLabel->setText(QStringLiteral("半径：请设定"));
    }
}

void FenceSettingView::setAlarmStatus(bool on)
{
    m_alarmSwitch->switchWithStatus(on);
}

void FenceSettingView::fencePanelWithName(const QString& name, float longitude, float latitude,
                                          int radius, bool alarm)
{
    setFenceName(name, longitude, latitude);
    setRadiu(float(radius));
    setAlarmStatus(alarm);
}

// Flips the button first and then reports the new state, so the first tap sends (1, 1) and the
// next (1, 0). The button flips even when no callback is set.
void FenceSettingView::radiuViewTaped()
{
    m_radiuButton->setSelected(!m_radiuButton->isSelected());
    if (m_block) {
        m_block(1, m_radiuButton->isSelected() ? 1 : 0);
    }
}
