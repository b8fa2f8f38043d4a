#pragma once
// What the month calendar tells its owner: a tapped day and each month step. Both operations
// are optional; the defaults do nothing.
#include <QDate>
#include <QString>

class MonthGridView;

class MonthGridDelegate
{
public:
    virtual ~MonthGridDelegate() = default;
    // The tapped day as "yyyy-MM-dd".
    virtual void calendarSelectDate(MonthGridView* calendar, const QString& date)
    {
        (void)calendar;
        (void)date;
    }
    // The new anchor of the shown month, before the pages are redrawn.
    virtual void calendarChangeMonth(MonthGridView* calendar, const QDate& date)
    {
        (void)calendar;
        (void)date;
    }
};
