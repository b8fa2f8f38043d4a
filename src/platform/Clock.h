#pragma once
// The time of day the forms fill in as "now" (a publish time, a day and time row): read through
// here so that a test can stand the program a minute later without waiting for one.
#include <QDateTime>

class Clock
{
public:
    Clock() = delete;

    static QDateTime now();
    // Moves now() by ms from the real time; 0 puts it back.
    static void setOffsetForTesting(qint64 ms);
};
