#pragma once
// The expanded row of the terminal list: one row of buttons whose tags name their actions.
// The layout follows the identity and the terminal (teacher; unbound; bound card or watch;
// bound shoes).
#include "platform/TableViewCell.h"

#include <QList>
#include <QPair>
#include <functional>

class Button;

class TerminalActionCell : public TableViewCell
{
    Q_OBJECT
public:
    static inline const QString kTeacher = QStringLiteral("CGSetting_Terminal_Teacher");
    static inline const QString kUnbound = QStringLiteral("CGSetting_Terminal_2");
    static inline const QString kCardOrWatch = QStringLiteral("CGSetting_Terminal_5");
    static inline const QString kShoes = QStringLiteral("CGSetting_Terminal_3");
    static constexpr int kHeight = 56;

    enum Tag { k100 = 100, k200 = 200, k300 = 300, k400 = 400, k500 = 500 };

    explicit TerminalActionCell(const QString& identifier);

    // Called with the tapped button's tag.
    void setOnPress(std::function<void(int tag)> onPress) { m_onPress = std::move(onPress); }
    Button* buttonWithTag(int tag) const;

private:
    std::function<void(int)> m_onPress;
    QList<QPair<int, Button*>> m_buttons;
};
