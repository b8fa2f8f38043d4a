/*
 * Picks the later of a post's stored time and now, falling back to now when the text cannot be
 * parsed.
 */
#include "common/EditPlanTime.h"

QDateTime EditPlanTime::startingTime(const QString& stored, const QDateTime& now)
{
    // Cuts fractions and zone: "2024-05-01T08:30:00.123" becomes "2024-05-01T08:30:00".
    QString text = stored.trimmed().left(19);
    text.replace(QLatin1Char('T'), QLatin1Char(' '));
    QDateTime planned = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!planned.isValid()) {
        planned = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm"));
    }
    return planned.isValid() && planned > now ? planned : now;
}
