/*
 * Turns Qt's weekday into a Sunday-first number: 7 % 7 + 1 = 1, Saturday's 6 gives 7.
 */
#include "common/WeekdayNumber.h"

int WeekdayNumber::dayOfWeek(const QDateTime& date)
{
    if (!date.isValid()) {
        return 0;
    }
    // Qt counts Monday 1 to Sunday 7.
    return date.toLocalTime().date().dayOfWeek() % 7 + 1;
}

int WeekdayNumber::dayOfWeek()
{
    return dayOfWeek(QDateTime::currentDateTime());
}
