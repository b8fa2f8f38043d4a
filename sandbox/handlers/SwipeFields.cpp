/*
 * Builds reply fields from seed records and keeps no state: each function works from its arguments
 * alone. bucketNamesOf has to run first, since dayLogReply takes its table to name each swipe's
 * bucket and calls swingDate for the time text. countKey and parentTels stand apart and serve
 * replies the caller puts together.
 */
#include "sandbox/handlers/SwipeFields.h"

#include <QJsonArray>
#include <QStringList>
#include <QVariantList>

namespace sandbox
{

BucketNames bucketNamesOf(const QJsonObject& identityFile)
{
    BucketNames names;
    for (const QJsonValue& v : identityFile.value(QLatin1String("timeBuckets")).toArray()) {
        const QJsonObject row = v.toObject();
        // A repeated id keeps the later name; an id missing from the table gives an empty
        // attendance_name in dayLogReply.
        names.insert(row.value(QLatin1String("id")).toInt(),
                     row.value(QLatin1String("name")).toString());
    }
    return names;
}

QString swingDate(const SeedSwipe& swipe)
{
    if (swipe.time.isNull()) {
        return QString();
    }
    return swipe.day.toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char('T') +
           swipe.time.toString(QStringLiteral("HH:mm:ss"));
}

const char* countKey(SeedAttendanceResult result)
{
    switch (result) {
    case SeedAttendanceResult::Late:
        return "be_late";
    case SeedAttendanceResult::LeaveEarly:
        return "leave_early";
    case SeedAttendanceResult::OnLeave:
        return "ask_for_leave";
    case SeedAttendanceResult::MissingCard:
        return "missing_card";
    // Normal leaves the switch for the final return, which also gives a value outside the enum a
    // key.
    case SeedAttendanceResult::Normal:
        break;
    }
    return "normal";
}

QString parentTels(const SeedData& seed, qint64 studentUid)
{
    QStringList tels;
    for (const SeedParent& parent : seed.parentsOf(studentUid)) {
        if (!parent.tel.isEmpty()) {
            tels.append(parent.tel);
        }
    }
    return tels.join(QLatin1Char(','));
}

QVariantMap dayLogReply(const QList<SeedSwipe>& swipes, const BucketNames& names)
{
    QVariantList rows;
    for (const SeedSwipe& swipe : swipes) {
        // The result goes out as the enum's number, not as its countKey text.
        rows.append(QVariantMap{{QStringLiteral("attendance_id"), swipe.bucketId},
                                {QStringLiteral("attendance_name"), names.value(swipe.bucketId)},
                                {QStringLiteral("attendance_result"), int(swipe.result)},
                                {QStringLiteral("swing_date"), swingDate(swipe)}});
    }
    return {{QStringLiteral("AttendanceLogEntityResultList"), rows}};
}

} // namespace sandbox
