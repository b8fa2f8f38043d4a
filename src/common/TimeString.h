#pragma once
// A time of day held as the number HHMM, written as the text HH:MM.
#include <QString>

// 930 -> 09:30, 5 -> 00:05, 1200 -> 12:00.
QString translateTimeNumberToTimeString(qint64 value);
