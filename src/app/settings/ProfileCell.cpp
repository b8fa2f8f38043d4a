/*
 * Builds one profile row and switches its value between a read-only label and an editable field.
 * Both lie in the same rectangle and setValue shows just one of them, so it has to run whenever
 * the cell is filled for a row. ProfileScreen finds the user-name field by the tag set there.
 */
#include "app/settings/ProfileCell.h"

#include "app/settings/ViewTag.h"

namespace
{
constexpr int kIconSize = 24;
constexpr int kMargin = 15;
constexpr int kTitleX = 50;
constexpr int kValueX = 140;
} // namespace

ProfileCell::ProfileCell(QWidget* parent)
    : TableViewCell(QStringLiteral("TableViewCell"), Style::Default, parent),
      m_icon(new QLabel(contentView())), m_title(new QLabel(contentView())),
      m_value(new QLabel(contentView())), m_field(new QLineEdit(contentView()))
{
    setSelectionStyle(SelectionStyle::None);
    m_icon->setObjectName(QStringLiteral("iconImage"));
    m_title->setObjectName(QStringLiteral("titleLabel"));
    m_title->setStyleSheet(QStringLiteral("color: #333333; font-size: 16px;"));
    m_value->setObjectName(QStringLiteral("midLabel"));
    m_value->setStyleSheet(QStringLiteral("color: #666666; font-size: 15px;"));
    m_field->setObjectName(QStringLiteral("userNameField"));
    m_field->setStyleSheet(QStringLiteral("QLineEdit { border: none; color: #666666; "
                                          "font-size: 15px; background: transparent; }"));
    m_field->hide();
}

void ProfileCell::setValue(const QString& value, bool editable)
{
    // Tagged before the text is set, because ProfileScreen's textChanged handler checks for 200; a
    // reused cell must lose the tag on other rows.
    ViewTag::setTag(m_field, editable ? 200 : 0);
    m_field->setVisible(editable);
    m_value->setVisible(!editable);
    if (editable) {
        m_field->setText(value);
        m_value->clear();
    } else {
        m_value->setText(value);
    }
}

void ProfileCell::layoutSubviews()
{
    TableViewCell::layoutSubviews();
    const QRect area = contentView()->rect();
    m_icon->setGeometry(kMargin, area.height() / 2 - kIconSize / 2, kIconSize, kIconSize);
    m_title->setGeometry(kTitleX, 0, kValueX - kTitleX, area.height());
    // At a content width of 320 the value gets 320 - 140 - 15 = 165; the bound of 0 keeps a narrow
    // row from a negative width.
    const QRect value(kValueX, 0, std::max(0, area.width() - kValueX - kMargin), area.height());
    m_value->setGeometry(value);
    m_field->setGeometry(value);
}
