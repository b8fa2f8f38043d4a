/*
 * Turns what a drill-down was opened on into the id strings, titles and request contexts of its
 * student lists. In most functions lookType picks the scope: 2 reads the single model, 1 walks
 * groupModel, and other values walk all of originalArrays. Nothing is cached here: the chosen
 * classes and the user's identity are read from shared singletons at each call, so a result
 * reflects their state at that moment.
 */
#include "attendance/DrillDownValues.h"

#include "session/BaseUser.h"
#include "session/ClassLabel.h"
#include "session/UserIdentity.h"

QString DrillDownValues::dailyClassIds(const DailyDrillDown& d)
{
    QString ids;
    switch (d.lookType) {
    case 2:
        return QString::number(d.model.class_id);
    case 1:
        for (const auto& item : d.groupModel.group) {
            ids += QStringLiteral("%1,").arg(item.class_id);
        }
        return ids;
    default:
        for (const auto& group : d.originalArrays) {
            for (const auto& item : group.group) {
                // The comma leads here, unlike in the group case, so that one cut at the front
                // cleans the whole string: ",7,9" becomes "7,9". With no classes, mid(1) of an
                // empty string is still empty.
                ids += QStringLiteral(",%1").arg(item.class_id);
            }
        }
        return ids.mid(1);
    }
}

// An empty bucketName, which firstBucketName returns when no bucket is chosen, leaves the label
// with a trailing space.
QString DrillDownValues::dailyLabel(const DailyDrillDown& d, const QString& bucketName)
{
    switch (d.lookType) {
    case 2:
        return QStringLiteral("%1 %2").arg(
            ClassLabel::of(d.groupModel.group_name, d.model.class_name), bucketName);
    case 1:
        return QStringLiteral("%1 %2").arg(d.groupModel.group_name, bucketName);
    default:
        return QStringLiteral("全校学生 %1").arg(bucketName);
    }
}

QString DrillDownValues::dormiClassIds()
{
    QString ids;
    const auto chosen = TeacherSharedSelections::shareInstance().dormiAttenceSaveChooseGrade();
    // An unset holder is treated like an empty selection and gives an empty string.
    for (const QVariant& entry : chosen.value_or(QVariantList())) {
        const QVariantMap map = entry.toMap();
        // An entry may be a map with class_id or a bare id, whose toMap is empty. A map with
        // class_id 7 followed by a bare 9 gives "7,9,".
        const QString id =
            map.isEmpty() ? entry.toString() : map.value(QStringLiteral("class_id")).toString();
        ids += id + QLatin1Char(',');
    }
    return ids;
}

QString DrillDownValues::dormiRoomIds(const DormiDrillDown& d)
{
    QString ids;
    switch (d.lookType) {
    case 2:
        return QString::number(d.model.room_id);
    case 1:
        for (const auto& room : d.groupModel.group) {
            ids += QStringLiteral("%1,").arg(room.room_id);
        }
        return ids;
    // The whole page keeps its trailing comma, unlike dailyClassIds: rooms 3 and 5 give "3,5,",
    // and no rooms give an empty string.
    default:
        for (const auto& group : d.originalArrays) {
            for (const auto& room : group.group) {
                ids += QStringLiteral("%1,").arg(room.room_id);
            }
        }
        return ids;
    }
}

QString DrillDownValues::dormiTitle(const DormiDrillDown& d)
{
    switch (d.lookType) {
    case 0:
        return QStringLiteral("全部宿舍");
    case 1:
        return d.groupModel.group_name;
    case 2:
        return d.groupModel.group_name + d.model.room_name;
    // Unlike the id functions, this one does not take an unknown lookType for the whole page; it
    // returns an empty title.
    default:
        return {};
    }
}

// The caller chooses the uid here, whereas dormiStudentsContext takes it from resText. The
// ids_type entry also belongs to this context alone.
QVariantMap DrillDownValues::dailyStudentsContext(const QString& uid, const QString& classIds,
                                                  int state, const QString& date,
                                                  const QVariant& attendanceId, int pageSize,
                                                  int pageIndex)
{
    return {{QStringLiteral("uid"), uid},
            {QStringLiteral("school_id"), schoolId()},
            {QStringLiteral("class_ids"), classIds},
            {QStringLiteral("ids_type"), 2},
            {QStringLiteral("result"), state},
            {QStringLiteral("date"), date},
            {QStringLiteral("attendance_id"), attendanceId},
            {QStringLiteral("pagesize"), pageSize},
            {QStringLiteral("pageindex"), pageIndex}};
}

// Both id strings go in as built, trailing commas included. attendanceId is a QVariant, so the
// value keeps the type the caller gave it.
QVariantMap DrillDownValues::dormiStudentsContext(const QString& classIds, const QString& roomIds,
                                                  int state, const QString& date,
                                                  const QVariant& attendanceId, int pageSize,
                                                  int pageIndex)
{
    return {{QStringLiteral("uid"), resText()},     {QStringLiteral("school_id"), schoolId()},
            {QStringLiteral("room_ids"), roomIds},  {QStringLiteral("result"), state},
            {QStringLiteral("date"), date},         {QStringLiteral("attendance_id"), attendanceId},
            {QStringLiteral("pagesize"), pageSize}, {QStringLiteral("pageindex"), pageIndex},
            {QStringLiteral("class_ids"), classIds}};
}

QString DrillDownValues::resText()
{
    return BaseUser::shareInstance().resText();
}

// Without an identity the uid is an empty string.
QString DrillDownValues::identityUid()
{
    const auto identity = BaseUser::shareInstance().userIdentity();
    return identity ? identity->uid() : QString();
}

// Without an identity this gives the number 0, so both contexts still carry a valid school_id
// entry.
QVariant DrillDownValues::schoolId()
{
    const auto identity = BaseUser::shareInstance().userIdentity();
    return identity ? identity->school_id() : QVariant(0);
}
