/*
 * Answers four attendance queries by filtering generated swipes in memory and turning them into
 * reply maps. Each handler reads its parameters from the request's context, takes swipes from the
 * seed or from the dormitory data, and keeps those that fit the class, child, day or bucket. The
 * table built at the end binds the handlers to their command pairs, and its lambdas share
 * ownership of the seed, the bucket names and one dormitory object, so these live as long as the
 * lambdas do. The handlers only read, so the calls need no particular order.
 */
#include "sandbox/handlers/AttendanceHandlers.h"

#include "sandbox/SeedData.h"
#include "sandbox/SeedFiles.h"
#include "sandbox/handlers/LazyDormitory.h"
#include "sandbox/handlers/RequestHelpers.h"
#include "sandbox/handlers/SwipeFields.h"

#include <QHash>
#include <QMap>

namespace sandbox
{

namespace
{

// Bucket 0 is every bucket of the day.
bool inBucket(const SeedSwipe& swipe, qint64 bucketId)
{
    // A request without "attendance_id" may well mean the whole day too, since 0 matches every
    // swipe; any other id has to match exactly.
    return bucketId == 0 || swipe.bucketId == bucketId;
}

QVariantMap classFields(const SeedData& seed, const SeedClass& schoolClass)
{
    // A class whose grade is not in the seed still gets a row: it keeps its grade_id and sends an
    // empty grade_name.
    const std::optional<SeedGrade> grade = seed.grade(schoolClass.gradeId);
    return {{QStringLiteral("class_id"), schoolClass.id},
            {QStringLiteral("class_name"), schoolClass.name},
            {QStringLiteral("grade_id"), schoolClass.gradeId},
            {QStringLiteral("grade_name"), grade ? grade->name : QString()}};
}

// 4/7: one row per class of "class_ids" with the five counts of the day's swipes in the bucket.
QVariantMap classCounts(const SeedData& seed, const QVariantMap& request)
{
    const QVariantMap context = contextOf(request);
    const QDate day = dateIn(context, "date");
    const qint64 bucketId = idOf(context, "attendance_id");
    // Swipes carry only the student's uid, so this index from student to class is built first and
    // each swipe then finds its class with one lookup.
    QHash<qint64, qint64> classOf;
    for (const SeedStudent& student : seed.students()) {
        classOf.insert(student.uid, student.classId);
    }
    QHash<qint64, QHash<QString, int>> counts;
    for (const SeedSwipe& swipe : seed.swipesOn(day)) {
        if (inBucket(swipe, bucketId)) {
            // Both levels of the hash create missing entries, the inner count starting from 0. Two
            // late swipes and one normal swipe in class 7 thus give counts[7] two keys, with 2 and
            // 1. The swipes of the whole school are counted here; the requested classes are picked
            // out below.
            ++counts[classOf.value(swipe.studentUid)][QLatin1String(countKey(swipe.result))];
        }
    }
    QVariantList rows;
    // Rows follow the order of the ids in the request, and an id sent twice gives two rows. Empty
    // parts are dropped, so "3,,5" asks for classes 3 and 5; an id the seed does not know gives no
    // row.
    for (const QString& id : context.value(QStringLiteral("class_ids"))
                                 .toString()
                                 .split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const std::optional<SeedClass> schoolClass = seed.schoolClass(id.toLongLong());
        if (!schoolClass) {
            continue;
        }
        QVariantMap row = classFields(seed, *schoolClass);
        // A class without swipes in the bucket gets an empty hash here, so the loop below still
        // writes every count key, each with 0.
        const QHash<QString, int> ofClass = counts.value(schoolClass->id);
        for (const char* key : kCountKeys) {
            row.insert(QLatin1String(key), ofClass.value(QLatin1String(key)));
        }
        rows.append(row);
    }
    return listContext(rows);
}

// 4/18: the students of one class with their swipes of the day in the bucket.
QVariantMap classStudents(const SeedData& seed, const BucketNames& names, const LazyDormitory& dorm,
                          const QVariantMap& request)
{
    const QVariantMap context = contextOf(request);
    // Type 2 asks for the class's boarders and their dormitory swipes.
    const bool dormitory = context.value(QStringLiteral("attendance_type")).toInt() == 2;
    const QDate day = dateIn(context, "date");
    const qint64 bucketId = idOf(context, "attendance_id");
    const std::optional<SeedClass> schoolClass = seed.schoolClass(idOf(context, "class_id"));
    QVariantList list;
    // An unknown class is answered with an empty list and count 0.
    if (schoolClass) {
        const QVariantMap fields = classFields(seed, *schoolClass);
        const QList<SeedStudent> members = seed.studentsOfClass(schoolClass->id);
        // The hash serves two ends: it decides whether a swipe belongs to this class and supplies
        // the student's fields for the row. The list stays in use beside it because a QHash has no
        // dependable order.
        QHash<qint64, SeedStudent> students;
        for (const SeedStudent& student : members) {
            students.insert(student.uid, student);
        }
        QList<SeedSwipe> swipes;
        if (dormitory) {
            // In the class's own order, so that the rows come in the same order every run.
            for (const SeedStudent& student : members) {
                swipes += dorm.get().swipesOf(student.uid, day);
            }
        } else {
            // These are the swipes of the whole school on that day; the lookup in students below
            // narrows them to the class.
            swipes = seed.swipesOn(day);
        }
        for (const SeedSwipe& swipe : swipes) {
            const auto it = students.constFind(swipe.studentUid);
            if (it == students.constEnd() || !inBucket(swipe, bucketId)) {
                continue;
            }
            QVariantMap row = fields;
            row.insert(QStringLiteral("student_uid"), it->uid);
            row.insert(QStringLiteral("real_name"), it->realName);
            row.insert(QStringLiteral("attendance_id"), swipe.bucketId);
            row.insert(QStringLiteral("attendance_name"), names.value(swipe.bucketId));
            row.insert(QStringLiteral("swing_date"), swingDate(swipe));
            row.insert(QStringLiteral("attendance_result"), int(swipe.result));
            row.insert(QStringLiteral("result"), int(swipe.result));
            // Sent as a number; text that does not parse as one becomes 0.
            row.insert(QStringLiteral("IMEI"), it->imei.toLongLong());
            row.insert(QStringLiteral("tel"), parentTels(seed, it->uid));
            list.append(row);
        }
    }
    // The list is not paged, so count equals the number of rows, which is one per swipe and not
    // one per student.
    return {{QStringLiteral("list"), list}, {QStringLiteral("count"), list.size()}};
}

// 4/3: the school days of the month of "date", status 1 where the child had a swipe that was
// not normal; type 2 from the child's dormitory swipes.
QVariantMap monthMarks(const SeedData& seed, const LazyDormitory& dorm, const QVariantMap& request)
{
    const QVariantMap context = contextOf(request);
    const QDate date = dateIn(context, "date");
    const qint64 child = idOf(context, "student_id");
    const int type = context.value(QStringLiteral("type")).toInt();
    QList<SeedSwipe> swipes;
    if (date.isValid() && type == 0) {
        swipes = seed.swipesOf(child);
    } else if (date.isValid() && type == 2) {
        // Walks from the 1st until the month changes: for a date in April it asks for the 1st to
        // the 30th and stops at 1 May. The isValid() check above is essential, because an invalid
        // date has month 0 and stays invalid after addDays, so the condition would hold forever.
        for (QDate day(date.year(), date.month(), 1); day.month() == date.month();
             day = day.addDays(1)) {
            swipes += dorm.get().swipesOf(child, day);
        }
    }
    // A QMap keeps its keys sorted, so the reply lists the days in ascending order whatever the
    // order of the swipes.
    QMap<QDate, int> status;
    {
        for (const SeedSwipe& swipe : swipes) {
            // Needed for type 0, whose swipes are fetched by child alone, without a month. The
            // year is compared as well, or May of another year would be mixed in.
            if (swipe.day.year() != date.year() || swipe.day.month() != date.month()) {
                continue;
            }
            // The lookup itself enters the day with status 0, so a day with only normal swipes is
            // still listed, while a day without swipes is left out. Once set, 1 stays: normal,
            // late, normal ends as 1.
            int& s = status[swipe.day];
            if (swipe.result != SeedAttendanceResult::Normal) {
                s = 1;
            }
        }
    }
    QVariantList days;
    for (auto it = status.constBegin(); it != status.constEnd(); ++it) {
        days.append(
            QVariantMap{{QStringLiteral("date"), it.key().toString(QStringLiteral("yyyy-MM-dd")) +
                                                     QStringLiteral("T00:00:00")},
                        {QStringLiteral("status"), it.value()}});
    }
    return {{QStringLiteral("attendanceParentGetMonthEntityResult"), days}};
}

// 4/1: the child's swipes of one day, morning first. Its keys are capitalised.
QVariantMap dayLog(const SeedData& seed, const BucketNames& names, const QVariantMap& request)
{
    const QVariantMap context = contextOf(request);
    const QDate day = dateIn(context, "Date");
    QList<SeedSwipe> swipes;
    for (const SeedSwipe& swipe : seed.swipesOf(idOf(context, "StudentID"))) {
        if (swipe.day == day) {
            swipes.append(swipe);
        }
    }
    return dayLogReply(swipes, names);
}

} // namespace

// Loads the bucket names once, when the table is built, so later calls use the names read then.
// The lambdas capture shared pointers by value, which keeps the data alive after this function
// returns.
HandlerTable attendanceHandlers(const std::shared_ptr<SeedData>& seed)
{
    const auto names = std::make_shared<const BucketNames>(
        bucketNamesOf(SeedFiles::load(QStringLiteral("identity"))));
    // One object serves both 4/18 and 4/3, so their dormitory answers come from the same source.
    const auto dorm = std::make_shared<const LazyDormitory>(seed);
    return {
        {4, 7, [seed](const QVariantMap& r) { return classCounts(*seed, r); }},
        {4, 18,
         [seed, names, dorm](const QVariantMap& r) {
             return classStudents(*seed, *names, *dorm, r);
         }},
        {4, 3, [seed, dorm](const QVariantMap& r) { return monthMarks(*seed, *dorm, r); }},
        {4, 1, [seed, names](const QVariantMap& r) { return dayLog(*seed, *names, r); }},
    };
}

} // namespace sandbox
