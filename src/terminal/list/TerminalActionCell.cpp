/*
 * Builds a row of buttons from a fixed set chosen by the cell identifier, and reports each tap
 * through one shared callback. A tag is a position, not a fixed action: 200 is attendance for a
 * teacher, delete for an unbound terminal, unbind for shoes and call otherwise. Whoever receives
 * the tag must therefore read it together with the identifier.
 */
#include "terminal/list/TerminalActionCell.h"

#include "platform/Button.h"
#include "terminal/TerminalPictures.h"
#include "terminal/net/TerminalConstants.h"

#include <QHBoxLayout>

namespace
{
QList<QPair<int, QString>> buttonsOf(const QString& identifier)
{
    if (identifier == TerminalActionCell::kTeacher) {
        return {{100, QStringLiteral("定位")},
                {200, QStringLiteral("考勤")},
                {300, QStringLiteral("拨打")}};
    }
    if (identifier == TerminalActionCell::kUnbound) {
        return {{100, QStringLiteral("绑定")}, {200, QStringLiteral("删除")}};
    }
    if (identifier == TerminalActionCell::kShoes) {
        return {{100, QStringLiteral("定位")},
                {200, QStringLiteral("解绑")},
                {300, QStringLiteral("删除")}};
    }
    // Any identifier not matched above lands here, kCardOrWatch included.
    return {{100, QStringLiteral("定位")},
            {200, QStringLiteral("拨打")},
            {300, QStringLiteral("设置")},
            {400, QStringLiteral("解绑")},
            {500, QStringLiteral("删除")}};
}
} // namespace

TerminalActionCell::TerminalActionCell(const QString& identifier) : TableViewCell(identifier)
{
    setSelectionStyle(SelectionStyle::None);
    auto* layout = new QHBoxLayout(contentView());
    layout->setContentsMargins(10, 8, 10, 8);
    layout->setSpacing(8);
    for (const auto& [tag, title] : buttonsOf(identifier)) {
        auto* button = new Button(contentView());
        button->setObjectName(QStringLiteral("button%1").arg(tag));
        button->setTitle(title);
        TerminalPictures::fill(button, TerminalConstants::accent());
        button->setMinimumHeight(36);
        // m_onPress is read at click time, so it can be set or replaced after construction.
        connect(button, &Button::clicked, this, [this, tag = tag] {
            if (m_onPress) {
                m_onPress(tag);
            }
        });
        layout->addWidget(button);
        m_buttons.append({tag, button});
    }
}

Button* TerminalActionCell::buttonWithTag(int tag) const
{
    for (const auto& [t, button] : m_buttons) {
        if (t == tag) {
            return button;
        }
    }
    // Null means this layout lacks the tag, such as 400 on a teacher's row.
    return nullptr;
}
