#pragma once
// The month title of the calendar with day styles, between its previous and next buttons.
#include "platform/Button.h"

#include <QLabel>
#include <QWidget>

class MonthCalendarHeaderView : public QWidget
{
    Q_OBJECT
public:
    explicit MonthCalendarHeaderView(const QRect& frame, QWidget* parent = nullptr);

    QLabel* timeLbl() const { return m_timeLbl; }
    Button* nextMonthBtn() const { return m_nextMonthBtn; }
    Button* lastMonthBtn() const { return m_lastMonthBtn; }

    void setTime(const QString& text);
    // Runs action(button) on a click of the button.
    void setNextMonthBtnTarget(QObject* target, std::function<void(Button*)> action);
    void setLastMonthBtnTarget(QObject* target, std::function<void(Button*)> action);

private:
    QLabel* m_timeLbl = nullptr;
    Button* m_nextMonthBtn = nullptr;
    Button* m_lastMonthBtn = nullptr;
};
