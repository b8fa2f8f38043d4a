#pragma once
// What the calendar with day styles tells its owner. Every operation is optional: the defaults
// do nothing (and the page hook keeps the page it is given).
#include <QDate>

class Button;
class WKCalendar;
class WKDayListView;

class WKCalendarDelegate
{
public:
    virtual ~WKCalendarDelegate() = default;
    // A tap changed the selected day to date.
    virtual void calendarSelectDate(WKCalendar* calendar, const QDate& date)
    {
        (void)calendar;
        (void)date;
    }
    // The next-month button was tapped; the month has not changed yet.
    virtual void calendarDidnestMoth(WKCalendar* calendar, Button* button)
    {
        (void)calendar;
        (void)button;
    }
    // The previous-month button was tapped; the month has not changed yet.
    virtual void calendarDidlastMoth(WKCalendar* calendar, Button* button)
    {
        (void)calendar;
        (void)button;
    }
    // A month slide has finished; the page returned becomes the current one.
    virtual WKDayListView* calendarType(WKCalendar* calendar, long type, WKDayListView* daylistView)
    {
        (void)calendar;
        (void)type;
        return daylistView;
    }
};
