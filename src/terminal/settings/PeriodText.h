#pragma once
// How times of day and weekdays of silent periods, alarms and drop-alert periods travel and
// show: HHMM numbers (08:30 is 830), weekday digits 1 Monday to 7 Sunday in the order chosen.
#include <QList>
#include <QString>
#include <QTime>

namespace PeriodText
{
// The weekday line of a list row: Sunday first, then the other days in their stored order
// ("135" shows "一、三、五、", "76" shows "日、六").
QString transDayToDayString(const QString& day);
// An HHMM number as two-digit hours and minutes: 830 shows "08:30", 5 shows "00:05".
QString timeString(qint64 hhmm);
// A time label's text as its HHMM number: "08 : 30" gives 830, "00:05" gives 5.
qint64 transStringTimeToIntTime(const QString& text);
// How the editor writes a wheel's time into its labels: "07 : 05".
QString wheelString(const QTime& time);
// The stored weekday digits as numbers, character by character ("31" gives 3, 1).
QList<int> splitDayStringToArray(const QString& day);
} // namespace PeriodText
