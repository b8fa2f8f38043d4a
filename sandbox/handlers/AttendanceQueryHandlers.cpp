/*
 * Answers the attendance queries that list individual students or rooms, by joining swipes with
 * students, classes, grades and dormitory rooms. The handlers share one QueryData, which holds the
 * seed, the bucket names and the dormitory data. Rows for swipes are put together by one helper
 * and extended with the room where the dormitory is concerned; the two swipe lists that can grow
 * long are cut into pages last, after all filtering. The bucket names have to be filled in before
 * the handlers run, which the table's builder does.
 */
#include "sandbox/handlers/AttendanceQueryHandlers.h"

#include "sandbox/SeedData.h"
#include "sandbox/SeedFiles.h"
#include "sandbox/handlers/LazyDormitory.h"
#include "sandbox/handlers/RequestHelpers.h"
#include "sandbox/handlers/SwipeFields.h"

#include <QHash>
#include <QSet>

namespace sandbox
{

namespace
{

// State shared by the handlers of this table. The constructor sets the seed and the dormitory data
// from the same pointer, so both describe the same students; bucketNames starts empty and is
// filled by attendanceQueryHandlers.
struct QueryData {
    explicit QueryData(std::shared_ptr<SeedData> s) : seed(s), dormitory(s) {}

    std::shared_ptr<SeedData> seed;
    BucketNames bucketNames;

    const SeedDormitory& dorm() const { return dormitory.get(); }

private:
    LazyDormitory dormitory;
};

// One student's row of a list: the student, the class and the swipe.
QVariantMap studentRow(const QueryData& d, const SeedStudent& student, const SeedSwipe& swipe)
{
    // The grade is reached through the class, so an unknown class also leaves the grade empty: the
    // row then has grade_id 0 and empty names, but it is still sent.
    const auto schoolClass = d.seed->schoolClass(student.classId);
    const auto grade = schoolClass ? d.seed->grade(schoolClass->gradeId) : std::nullopt;
    QVariantMap row{{QStringLiteral("student_uid"), student.uid},
                    {QStringLiteral("uid"), student.uid},
                    {QStringLiteral("real_name"), student.realName},
                    {QStringLiteral("class_id"), student.classId},
                    {QStringLiteral("class_name"), schoolClass ? schoolClass->name : QString()},
                    {QStringLiteral("grade_id"), schoolClass ? schoolClass->gradeId : 0},
                    {QStringLiteral("grade_name"), grade ? grade->name : QString()},
                    {QStringLiteral("attendance_id"), swipe.bucketId},
                    {QStringLiteral("attendance_name"), d.bucketNames.value(swipe.bucketId)},
                    {QStringLiteral("attendance_result"), int(swipe.result)},
                    {QStringLiteral("swing_date"), swingDate(swipe)},
                    {QStringLiteral("IMEI"), student.imei.toLongLong()},
                    {QStringLiteral("tel"), parentTels(*d.seed, student.uid)}};
    return row;
}

// Takes the row by value and returns the extended copy. The dormitory and room ids go out as
// strings here, unlike in the replies of 4/4 and 4/14, which insert the ids as they are.
QVariantMap withRoom(QVariantMap row, const SeedRoom& room)
{
    row.insert(QStringLiteral("dorm_id"), QString::number(room.domId));
    row.insert(QStringLiteral("dorm_name"), room.domName);
    row.insert(QStringLiteral("room_id"), QString::number(room.id));
    row.insert(QStringLiteral("room_name"), room.name);
    return row;
}

// The total is the number of rows before paging, so with 45 matches every page reports 45, which
// lets the caller work out how many pages there are.
QVariantMap page(const QVariantList& rows, const QVariantMap& context)
{
    return {{QStringLiteral("list"), pageRows(rows, pageOf(context, "pageindex", "pagesize", 20))},
            {QStringLiteral("total"), rows.size()}};
}

// 4/8: the day's swipes of the classes in the bucket (0: every bucket) with the result, in the
// order of the counts' source, a page at a time.
QVariantMap dailyStudents(const QueryData& d, const QVariantMap& request)
{
    const QVariantMap context = contextOf(request);
    const QSet<qint64> classes = idsIn(context, "class_ids");
    const qint64 bucketId = idOf(context, "attendance_id");
    // Unlike the bucket, the result has no value for "all": a missing or unreadable one becomes 0
    // and selects just the swipes whose result is 0.
    const int result = context.value(QStringLiteral("result")).toInt();
    // Only students of the requested classes are entered, so finding a swipe's uid here also
    // proves that its class was asked for. With no class ids the hash stays empty and so does the
    // list.
    QHash<qint64, SeedStudent> students;
    for (const SeedStudent& s : d.seed->students()) {
        if (classes.contains(s.classId)) {
            students.insert(s.uid, s);
        }
    }
    QVariantList rows;
    for (const SeedSwipe& swipe : d.seed->swipesOn(dateIn(context, "date"))) {
        const auto it = students.constFind(swipe.studentUid);
        if (it == students.constEnd() || (bucketId != 0 && swipe.bucketId != bucketId) ||
            int(swipe.result) != result) {
            continue;
        }
        rows.append(studentRow(d, *it, swipe));
    }
    return page(rows, context);
}

// 4/12: the dormitory swipes of the rooms in the bucket. A room is listed whole, as its count
// row counts it (the classes sent along chose the rooms, they do not narrow them), so that a
// count opens as many students.
QVariantMap dormiStudents(const QueryData& d, const QVariantMap& request)
{
    const QVariantMap context = contextOf(request);
    const QSet<qint64> rooms = idsIn(context, "room_ids");
    const qint64 bucketId = idOf(context, "attendance_id");
    const int result = context.value(QStringLiteral("result")).toInt();
    const QDate day = dateIn(context, "date");
    QVariantList rows;
    // The rows follow the dormitory's own order of rooms, then boarders, then swipes, and not the
    // order of the ids in the request. Paging relies on that order being the same from call to
    // call.
    for (const SeedRoom& room : d.dorm().rooms()) {
        if (!rooms.contains(room.id)) {
            continue;
        }
        for (qint64 uid : d.dorm().boardersOf(room.id)) {
            const auto student = d.seed->student(uid);
            if (!student) {
                continue;
            }
            // A student appears once per matching swipe, so with bucket 0 one boarder can fill
            // several rows.
            for (const SeedSwipe& swipe : d.dorm().swipesOf(uid, day)) {
                if ((bucketId == 0 || swipe.bucketId == bucketId) && int(swipe.result) == result) {
                    rows.append(withRoom(studentRow(d, *student, swipe), room));
                }
            }
        }
    }
    return page(rows, context);
}

// 4/5: the student's swipes of the day; "type" 2 asks for the dormitory's.
QVariantMap studentDay(const QueryData& d, const QVariantMap& request)
{
    const QVariantMap context = contextOf(request);
    const qint64 uid = idOf(context, "student_id");
    const QDate day = dateIn(context, "date");
    const auto student = d.seed->student(uid);
    QVariantList rows;
    // Any type other than 2 is answered from the school-day swipes. A student the seed does not
    // know gets an empty list in both cases.
    if (student && context.value(QStringLiteral("type")).toInt() == 2) {
        const auto room = d.dorm().roomOf(uid);
        for (const SeedSwipe& swipe : d.dorm().swipesOf(uid, day)) {
            rows.append(withRoom(studentRow(d, *student, swipe), *room));
        }
    } else if (student) {
        for (const SeedSwipe& swipe : d.seed->swipesOn(day)) {
            if (swipe.studentUid == uid) {
                rows.append(studentRow(d, *student, swipe));
            }
        }
    }
    return {{QStringLiteral("list"), rows}};
}

// 4/4: every student of the school with that exact name; boarders carry their room.
QVariantMap studentsNamed(const QueryData& d, const QVariantMap& request)
{
    const QString name = contextOf(request).value(QStringLiteral("student_name")).toString();
    QVariantList rows;
    for (const SeedStudent& s : d.seed->students()) {
        // An empty name matches nobody. The comparison is exact and case-sensitive, and students
        // who share a name each get a row, told apart by uid and class.
        if (name.isEmpty() || s.realName != name) {
            continue;
        }
        const auto schoolClass = d.seed->schoolClass(s.classId);
        QVariantMap row{
            {QStringLiteral("uid"), s.uid},
            {QStringLiteral("real_name"), s.realName},
            {QStringLiteral("class_id"), s.classId},
            {QStringLiteral("class_name"), schoolClass ? schoolClass->name : QString()}};
        // For a student without a room the key room_id is left out altogether, not sent as 0.
        if (const auto room = d.dorm().roomOf(s.uid)) {
            row.insert(QStringLiteral("room_id"), room->id);
        }
        rows.append(row);
    }
    return {{QStringLiteral("list"), rows}};
}

// 4/14: the rooms where students of the teacher's classes live ("class_ids" empty, type 1).
QVariantMap teacherRooms(const QueryData& d, const QVariantMap& request)
{
    // The teacher comes from the request's uid, not from its context. If that uid is no teacher,
    // the set of classes stays empty and no room matches.
    const auto teacher = d.seed->teacher(uidOf(request));
    QSet<qint64> classes;
    if (teacher) {
        for (qint64 id : teacher->classIds) {
            classes.insert(id);
        }
    }
    QVariantList rows;
    for (const SeedRoom& room : d.dorm().rooms()) {
        bool ours = false;
        for (qint64 uid : d.dorm().boardersOf(room.id)) {
            const auto student = d.seed->student(uid);
            // One matching boarder is enough, and ours stays true after that: a room of four with
            // a single student from the teacher's classes is listed, and listed once. Boarders the
            // seed does not know are passed over.
            ours = ours || (student && classes.contains(student->classId));
        }
        if (ours) {
            rows.append(QVariantMap{{QStringLiteral("id"), room.id},
                                    {QStringLiteral("name"), room.name},
                                    {QStringLiteral("dom_id"), room.domId},
                                    {QStringLiteral("dom_name"), room.domName}});
        }
    }
    return listContext(rows);
}

} // namespace

// Builds the one QueryData that the five handlers share; each lambda holds a shared pointer to it,
// so it lives as long as any of them.
HandlerTable attendanceQueryHandlers(const std::shared_ptr<SeedData>& seed)
{
    auto d = std::make_shared<QueryData>(seed);
    // Set before the lambdas are created, so that no handler can run with the names still empty
    // for want of loading.
    d->bucketNames = bucketNamesOf(SeedFiles::load(QStringLiteral("identity")));
    return {
        {4, 8, [d](const QVariantMap& r) { return dailyStudents(*d, r); }},
        {4, 12, [d](const QVariantMap& r) { return dormiStudents(*d, r); }},
        {4, 5, [d](const QVariantMap& r) { return studentDay(*d, r); }},
        {4, 4, [d](const QVariantMap& r) { return studentsNamed(*d, r); }},
        {4, 14, [d](const QVariantMap& r) { return teacherRooms(*d, r); }},
    };
}

} // namespace sandbox
