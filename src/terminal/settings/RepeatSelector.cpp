/*
 * Toggles day buttons and reports the chosen ones to a delegate. The buttons are made once, by
 * setType, and must exist before a selection can be set. Clicks and preset numbers both go through
 * btnClicked, which keeps each button's look and the ordered selection in step; dayString turns
 * that selection into digits.
 */
#include "terminal/settings/RepeatSelector.h"

#include "terminal/net/TerminalConstants.h"

namespace
{
constexpr int kButtonSize = 36;
const char* kTag = "tag";
} // namespace

RepeatSelector::RepeatSelector(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("repeatSelector"));
}

void RepeatSelector::setType(int type)
{
    // A second call changes nothing, not even m_type, so digits stay matched to the buttons made.
    if (!m_buttons.isEmpty()) {
        return;
    }
    m_type = type;
    QStringList titles = {QStringLiteral("周一"), QStringLiteral("周二"), QStringLiteral("周三"),
                          QStringLiteral("周四"), QStringLiteral("周五"), QStringLiteral("周六"),
                          QStringLiteral("周日")};
    if (type == 1) {
        titles.prepend(QStringLiteral("全选"));
    }
    for (int i = 0; i < titles.size(); ++i) {
        auto* button = new QPushButton(titles.at(i), this);
        button->setObjectName(QStringLiteral("dayButton%1").arg(i));
        button->setProperty(kTag, i);
        button->setFocusPolicy(Qt::StrongFocus);
        connect(button, &QPushButton::clicked, this, [this, button] { btnClicked(button); });
        m_buttons.append(button);
        show(button, false);
        // A child added to a parent already on screen stays hidden until shown; this is QWidget's
        // show, not the styling one.
        button->show();
    }
    layoutButtons();
}

int RepeatSelector::digitOf(const QPushButton* button) const
{
    // 周日 is 7 on both forms: tag 7 behind the leading button, or tag 6 plus 1.
    const int tag = button->property(kTag).toInt();
    return m_type == 1 ? tag : tag + 1;
}

QString RepeatSelector::dayString() const
{
    QString day;
    for (const QPushButton* button : m_selectedArr) {
        day += QString::number(digitOf(button));
    }
    return day;
}

bool RepeatSelector::isShownSelected(const QPushButton* button) const
{
    return button->property("selectedLook").toBool();
}

void RepeatSelector::show(QPushButton* button, bool selected)
{
    // btnClicked reads this property back to decide which way a tap goes.
    button->setProperty("selectedLook", selected);
    const QColor fill = selected ? TerminalConstants::accent() : QColor(230, 230, 230);
    button->setStyleSheet(
        QStringLiteral("QPushButton { background: %1; color: %2; border: none; "
                       "border-radius: %3px; font-size: 14px; }")
            .arg(fill.name(), selected ? QStringLiteral("white") : QStringLiteral("gray"))
            .arg(kButtonSize / 2));
}

void RepeatSelector::btnClicked(QPushButton* button)
{
    if (!button || !m_buttons.contains(button)) {
        return;
    }
    const bool selected = isShownSelected(button);
    QPushButton* all = m_type == 1 ? m_buttons.first() : nullptr;
    if (button == all) {
        // Rebuilt from empty in button order: a day already chosen is not added twice, and
        // selecting all gives "1234567".
        m_selectedArr.clear();
        for (QPushButton* b : m_buttons) {
            show(b, !selected);
            if (!selected && b != all) {
                m_selectedArr.append(b);
            }
        }
    } else if (!selected) {
        // Counted before the append: six days plus this one make the full week.
        if (all && m_selectedArr.size() == 6) {
            show(all, true);
        }
        m_selectedArr.append(button);
        show(button, true);
    } else {
        if (all) {
            show(all, false);
        }
        m_selectedArr.removeAll(button);
        show(button, false);
    }
    if (delegate) {
        delegate(this, m_selectedArr);
    }
}

void RepeatSelector::setSelectedNSNumberArr(const QList<int>& numbers)
{
    // Each number toggles on top of the current selection, and the delegate hears each tap: 1
    // given twice to an empty selection ends unselected.
    for (int number : numbers) {
        for (QPushButton* button : m_buttons) {
            if (digitOf(button) == number) {
                btnClicked(button);
            }
        }
    }
}

void RepeatSelector::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutButtons();
}

void RepeatSelector::layoutButtons()
{
    const int n = int(m_buttons.size());
    if (n == 0) {
        return;
    }
    // At width 375 seven buttons leave 123 px for 8 gaps, 15 each; eight leave 87 for 9, so 9
    // each. A widget too narrow gets gap 0.
    const int gap = std::max(0, (width() - kButtonSize * n) / (n + 1));
    for (int i = 0; i < n; ++i) {
        m_buttons.at(i)->setGeometry(gap + (gap + kButtonSize) * i, (height() - kButtonSize) / 2,
                                     kButtonSize, kButtonSize);
    }
}
