/*
 * Builds a settings row from its reuse identifier and places its parts by hand. The constructor
 * makes the icon and title for each row, then adds a switch, a value label or an arrow. Layout
 * doesn't look at the identifier again: it tests which optional pointers are set.
 */
#include "app/settings/SettingCell.h"

#include "app/settings/ViewTag.h"
#include "ui/PictureSwitch.h"

namespace
{
constexpr int kIconSize = 24;
constexpr int kMargin = 15;
constexpr int kTitleX = 50;
} // namespace

SettingCell::SettingCell(const QString& reuseIdentifier, QWidget* parent)
    : TableViewCell(reuseIdentifier, Style::Default, parent), m_icon(new QLabel(contentView())),
      m_title(new QLabel(contentView()))
{
    setSelectionStyle(SelectionStyle::None);
    m_icon->setObjectName(QStringLiteral("iconImage"));
    m_title->setObjectName(QStringLiteral("titleLabel"));
    m_title->setStyleSheet(QStringLiteral("color: #333333; font-size: 16px;"));
    ViewTag::setTag(m_title, 1001);
    if (reuseIdentifier == QLatin1String("Setting_Cell_Switch")) {
        m_switch = new PictureSwitch(contentView());
        m_switch->setObjectName(QStringLiteral("ggSwitch"));
        ViewTag::setTag(m_switch, 1002);
    } else if (reuseIdentifier == QLatin1String("Setting_Cell_Label")) {
        m_value = new QLabel(contentView());
        m_value->setObjectName(QStringLiteral("valueLabel"));
        m_value->setStyleSheet(QStringLiteral("color: #888888; font-size: 14px;"));
        ViewTag::setTag(m_value, 1002);
    } else {
        setAccessoryType(Accessory::DisclosureIndicator);
    }
}

// Does nothing on a row built without a value label, so a caller needn't know the row's kind.
void SettingCell::setValueText(const QString& text)
{
    if (!m_value) {
        return;
    }
    m_value->setText(text);
    layoutSubviews();
}

// Works from the right edge inwards: right is the edge still free, and the title gets what
// remains. In a row 320 wide with a value 60 wide, right starts at 305, the value sits at 245,
// right drops to 237 and the title is 187 wide.
void SettingCell::layoutSubviews()
{
    TableViewCell::layoutSubviews();
    const QRect area = contentView()->rect();
    const int midY = area.height() / 2;
    m_icon->setGeometry(kMargin, midY - kIconSize / 2, kIconSize, kIconSize);
    int right = area.width() - kMargin;
    if (m_switch) {
        const QSize size = m_switch->sizeHint();
        m_switch->setGeometry(right - size.width(), midY - size.height() / 2, size.width(),
                              size.height());
        right -= size.width() + 8;
    }
    if (m_value) {
        m_value->adjustSize();
        // Capped at half the row, so a long value can't squeeze out the title.
        const int width = std::min(m_value->width(), area.width() / 2);
        m_value->setGeometry(right - width, 0, width, area.height());
        right -= width + 8;
    }
    m_title->setGeometry(kTitleX, 0, std::max(0, right - kTitleX), area.height());
}
