/*
 * Shows one footprint as three lines of text beside a two-way choice. A tap on a choice does not
 * move the mark: it passes an action to the callback, and the mark changes when showLocationType
 * is called. Text and choice are independent, so fill leaves the mark as it was.
 */
#include "location/footprints/FootprintPanel.h"
#include "session/ClassLabel.h"

#include "platform/Button.h"
#include "ui/CellLabel.h"
#include "ui/Theme.h"

#include <QLabel>

namespace
{
const QColor kAccent(47, 186, 204);

Button* choice(QWidget* parent, const QString& name, const QString& title)
{
    auto* b = new Button(parent);
    b->setObjectName(name);
    b->setTitle(title);
    b->setTitleColor(Theme::kTextTertiary);
    // The accent colour appears once showLocationType selects the button; a click alone does not
    // select it here.
    b->setTitleColor(kAccent, Button::ControlState::Selected);
    return b;
}
} // namespace

FootprintPanel::FootprintPanel(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("panelView"));
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);
    m_name = CellLabel::make(this, "nameLabel", Theme::kFontTitle, Theme::kTextPrimary);
    m_time = CellLabel::make(this, "timeLabel", Theme::kFontDetail, Theme::kTextSecondary);
    m_address = CellLabel::make(this, "addressLabel", Theme::kFontDetail, Theme::kTextSecondary);
    m_address->setWordWrap(true);
    m_satellite = choice(this, QStringLiteral("satelliteButton"), QStringLiteral("卫星定位"));
    m_all = choice(this, QStringLiteral("allButton"), QStringLiteral("全部"));
    connect(m_satellite, &Button::clicked, this, [this] {
        // The callback is looked up at the time of the tap, so it may be set after construction,
        // and taps before that do nothing.
        if (m_block) {
            m_block(SatelliteOnly);
        }
    });
    connect(m_all, &Button::clicked, this, [this] {
        if (m_block) {
            m_block(AllFootprints);
        }
    });
    // Any value other than 1 means every footprint, so the panel starts with "全部" marked.
    showLocationType(0);
}

void FootprintPanel::fill(const ChildrenModel& footprint)
{
    const TerminalModel& t = footprint.terminalModel;
    QString who = t.nameText;
    const QString cls = ClassLabel::of(footprint.gradeNameText, footprint.classNameText);
    // Without a class label the name stands alone, with no trailing spaces.
    if (!cls.isEmpty()) {
        who += QStringLiteral("  ") + cls;
    }
    m_name->setText(who);
    // The three-argument arg fills %1 to %3 and leaves %4 for the battery; the last % is literal,
    // so a battery of 80 reads 电量80%.
    m_time->setText(QStringLiteral("%1  %2  %3  电量%4%")
                        .arg(t.reportTimeText, t.positionTypeText,
                             t.outSchool ? QStringLiteral("校外") : QStringLiteral("校内"))
                        .arg(t.battery));
    m_address->setText(t.addressText);
}

// Takes a location type, not an Action: 1 marks satellite fixes and everything else marks "全部".
// Passing SatelliteOnly, which is 2, would therefore mark "全部".
void FootprintPanel::showLocationType(int type)
{
    m_satellite->setSelected(type == 1);
    m_all->setSelected(type != 1);
    m_satellite->setTitle(type == 1 ? QStringLiteral("✓卫星定位") : QStringLiteral("卫星定位"));
    m_all->setTitle(type != 1 ? QStringLiteral("✓全部") : QStringLiteral("全部"));
}

// Hiding the choice does not widen the name, since the layout keeps its space reserved.
void FootprintPanel::displayLocationTypeBtn(bool shown)
{
    m_satellite->setVisible(shown);
    m_all->setVisible(shown);
}

// At width 320 the name ends at 158 and the choices start at 170 and 248. The address box ends at
// y 92, inside kHeight.
void FootprintPanel::resizeEvent(QResizeEvent*)
{
    const int w = width();
    m_name->setGeometry(12, 6, w - 24 - 150, 24);
    m_satellite->setGeometry(w - 150, 6, 72, 24);
    m_all->setGeometry(w - 72, 6, 60, 24);
    m_time->setGeometry(12, 32, w - 24, 20);
    m_address->setGeometry(12, 52, w - 24, 40);
}
