#pragma once
// The weekday of a date, as the screens number it: 1 Sunday to 7 Saturday.
#include <QDateTime>

class WeekdayNumber
{
public:
    WeekdayNumber() = delete;

    // Weekday of the date in local time (Gregorian); 0 for no date.
    static int dayOfWeek(const QDateTime& date);
    // Weekday of the current moment.
    static int dayOfWeek();
};
