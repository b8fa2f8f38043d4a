#pragma once
// What the calendar with day styles tells its owner. Every operation is optional: the defaults
// do nothing (and the page hook keeps the page it is given).
#include <QDate>

class Button;
class MonthCalendarView;
class MonthPageView;

class MonthCalendarDelegate
{
public:
    virtual ~MonthCalendarDelegate() = default;
    // A tap changed the selected day to date.
    virtual void calendarSelectDate(MonthCalendarView* calendar, const QDate& date)
    {
        (void)calendar;
        (void)date;
    }
    // The next-month button was tapped; the month has not changed yet.
    virtual void calendarDidnestMoth(MonthCalendarView* calendar, Button* button)
    {
        (void)calendar;
        (void)button;
    }
    // The previous-month button was tapped; the month has not changed yet.
    virtual void calendarDidlastMoth(MonthCalendarView* calendar, Button* button)
    {
        (void)calendar;
        (void)button;
    }
    // A month slide has finished; the page returned becomes the current one.
    virtual MonthPageView* calendarType(MonthCalendarView* calendar, long type,
                                        MonthPageView* daylistView)
    {
        (void)calendar;
        (void)type;
        return daylistView;
    }
};
