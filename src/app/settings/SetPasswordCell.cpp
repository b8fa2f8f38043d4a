/*
 * Stacks two password fields with a thin line between them. makeField gives both the same look and
 * hidden input, plus a tag by which SetPasswordScreen finds them. The tags also decide what the
 * return key does there: 100 moves on to the second field, 101 submits.
 */
#include "app/settings/SetPasswordCell.h"

#include "app/settings/ViewTag.h"

namespace
{
constexpr int kMargin = 15;

QLineEdit* makeField(QWidget* parent, const QString& name, const QString& placeholder, int tag)
{
    auto* field = new QLineEdit(parent);
    field->setObjectName(name);
    field->setPlaceholderText(placeholder);
    field->setEchoMode(QLineEdit::Password);
    field->setStyleSheet(QStringLiteral("QLineEdit { border: none; font-size: 15px; }"));
    ViewTag::setTag(field, tag);
    return field;
}
} // namespace

SetPasswordCell::SetPasswordCell(QWidget* parent)
    : TableViewCell(QStringLiteral("ManageStudentMaterialCell"), Style::Default, parent),
      m_password(makeField(contentView(), QStringLiteral("passwordField"),
                           QStringLiteral("请输入新密码"), 100)),
      m_repeat(makeField(contentView(), QStringLiteral("repeatField"),
                         QStringLiteral("请再次输入新密码"), 101)),
      m_line(new QWidget(contentView()))
{
    setSelectionStyle(SelectionStyle::None);
    m_line->setStyleSheet(QStringLiteral("background: #e0e0e0;"));
}

void SetPasswordCell::layoutSubviews()
{
    TableViewCell::layoutSubviews();
    const QRect area = contentView()->rect();
    const int half = area.height() / 2;
    const int width = std::max(0, area.width() - 2 * kMargin);
    m_password->setGeometry(kMargin, 0, width, half);
    m_line->setGeometry(kMargin, half, width, 1);
    // The second field takes what is left, so the three parts fill the row exactly: at height 100
    // they are 50, 1 and 49.
    m_repeat->setGeometry(kMargin, half + 1, width, area.height() - half - 1);
}
