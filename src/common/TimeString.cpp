/*
 * Splits the number by 100 into hours and minutes and pads each: 905 gives 9 and 5, then "09:05".
 */
#include "common/TimeString.h"

QString translateTimeNumberToTimeString(qint64 value)
{
    const qint64 hours = value / 100;
    const qint64 minutes = value % 100;
    const QString h =
        value > 999 ? QString::number(hours) : QLatin1Char('0') + QString::number(hours);
    const QString m =
        minutes > 9 ? QString::number(minutes) : QLatin1Char('0') + QString::number(minutes);
    return h + QLatin1Char(':') + m;
}
