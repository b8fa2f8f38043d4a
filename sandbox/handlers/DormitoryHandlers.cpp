/*
 * Answers dormitory requests by joining three things: rooms with their boarders and swipes from
 * the dormitory seed, students and classes from SeedData, and building keepers from a file of
 * their own. One DormData is filled when the table is built, then shared by the handlers, which
 * only read it. Room queries walk the rooms, pick those wanted by id or by the classes living
 * there, and then either count or list the boarders' swipes for a day and bucket.
 */
#include "sandbox/handlers/DormitoryHandlers.h"

#include "sandbox/SeedData.h"
#include "sandbox/SeedFiles.h"
#include "sandbox/handlers/LazyDormitory.h"
#include "sandbox/handlers/RequestHelpers.h"
#include "sandbox/handlers/SwipeFields.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QSet>
#include <algorithm>

namespace sandbox
{

namespace
{

struct Keeper {
    qint64 uid = 0;
    QString realName;
    qint64 tel = 0;
};

// bucketNames and the keepers are filled by dormitoryHandlers before a handler can see the object,
// and the handlers receive it as const.
struct DormData {
    explicit DormData(std::shared_ptr<SeedData> s) : seed(s), dormitory(s) {}

    std::shared_ptr<SeedData> seed;
    BucketNames bucketNames;
    QHash<qint64, Keeper> keepers;
    // Stands in for buildings without a keeper of their own. If the file lists none, it keeps its
    // defaults: uid 0, no name and number 0.
    Keeper firstKeeper;

    const SeedDormitory& dorm() const { return dormitory.get(); }
    Keeper keeperOf(qint64 domId) const { return keepers.value(domId, firstKeeper); }

private:
    LazyDormitory dormitory;
};

QVariantMap roomFields(const SeedRoom& room)
{
    return {{QStringLiteral("id"), room.id},
            {QStringLiteral("name"), room.name},
            {QStringLiteral("dom_id"), room.domId},
            {QStringLiteral("dom_name"), room.domName}};
}

// One boarder from one of the classes is enough, so the search stops at the first. Boarders the
// seed does not know as students are passed over.
bool holdsClass(const DormData& d, const SeedRoom& room, const QSet<qint64>& classes)
{
    for (qint64 uid : d.dorm().boardersOf(room.id)) {
        const auto student = d.seed->student(uid);
        if (student && classes.contains(student->classId)) {
            return true;
        }
    }
    return false;
}

// Rooms in reply order: by room number across buildings, so that one building's rooms are not
// next to each other; the client groups them.
QList<SeedRoom> interleaved(QList<SeedRoom> rooms)
{
    // Names are compared as numbers, so 99 comes before 101, and a name that is no number counts
    // as 0 and comes first. Equal numbers go by building: 101 of building 1, 101 of building 2,
    // then 102 of building 1. The sort works on the by-value copy, leaving the seed's list as it
    // was.
    std::stable_sort(rooms.begin(), rooms.end(), [](const SeedRoom& a, const SeedRoom& b) {
        return a.name.toInt() != b.name.toInt() ? a.name.toInt() < b.name.toInt()
                                                : a.domId < b.domId;
    });
    return rooms;
}

// 4/9: the rooms where students of the classes live.
QVariantMap classRooms(const DormData& d, const QVariantMap& request)
{
    // Without class ids the set is empty, no room matches and the reply is an empty list.
    const QSet<qint64> classes = idsIn(contextOf(request), "class_ids");
    QVariantList rows;
    for (const SeedRoom& room : interleaved(d.dorm().rooms())) {
        if (holdsClass(d, room, classes)) {
            rows.append(roomFields(room));
        }
    }
    return listContext(rows);
}

// The count row of a room: all its boarders in the bucket (0: all). A room is counted whole,
// as its list of students (4/19) shows it, so that its row and its list agree.
QVariantMap countRow(const DormData& d, const SeedRoom& room, const QDate& day, qint64 bucketId)
{
    QVariantMap row{{QStringLiteral("dorm_id"), QString::number(room.domId)},
                    {QStringLiteral("room_id"), room.id},
                    {QStringLiteral("room_name"), room.name}};
    // The counters are set to 0 first so that a room without swipes still has these keys in its
    // row.
    for (const char* key : kCountKeys) {
        row.insert(QLatin1String(key), 0);
    }
    for (qint64 uid : d.dorm().boardersOf(room.id)) {
        // Swipes are counted, not people: with bucket 0, a boarder with swipes in three buckets
        // adds three to the row, spread over the results they had.
        for (const SeedSwipe& swipe : d.dorm().swipesOf(uid, day)) {
            if (bucketId == 0 || swipe.bucketId == bucketId) {
                const QString key = QLatin1String(countKey(swipe.result));
                row.insert(key, row.value(key).toInt() + 1);
            }
        }
    }
    return row;
}

// 4/10: counts of the chosen rooms.
QVariantMap chosenRoomCounts(const DormData& d, const QVariantMap& request)
{
    const QVariantMap context = contextOf(request);
    const QSet<qint64> rooms = idsIn(context, "room_ids");
    QVariantList rows;
    // Walking the known rooms instead of the requested ids keeps the reply order, ignores unknown
    // ids and gives a room one row even if it was named twice.
    for (const SeedRoom& room : interleaved(d.dorm().rooms())) {
        if (rooms.contains(room.id)) {
            rows.append(countRow(d, room, dateIn(context, "date"), idOf(context, "attendance_id")));
        }
    }
    return listContext(rows);
}

// 4/11: counts of every room where students of the classes live.
QVariantMap classRoomCounts(const DormData& d, const QVariantMap& request)
{
    const QVariantMap context = contextOf(request);
    const QSet<qint64> classes = idsIn(context, "class_ids");
    QVariantList rows;
    for (const SeedRoom& room : interleaved(d.dorm().rooms())) {
        // The classes only select the room. Its counts then cover the other classes' boarders too,
        // as countRow takes no class.
        if (holdsClass(d, room, classes)) {
            rows.append(countRow(d, room, dateIn(context, "date"), idOf(context, "attendance_id")));
        }
    }
    return listContext(rows);
}

// The swipe's result is sent under two keys with the same value, and dorm_id is text while room_id
// is a number. A class that cannot be found leaves class_name empty.
QVariantMap studentRow(const DormData& d, const SeedStudent& student, const SeedRoom& room,
                       const SeedSwipe& swipe)
{
    const auto schoolClass = d.seed->schoolClass(student.classId);
    return {{QStringLiteral("student_uid"), student.uid},
            {QStringLiteral("real_name"), student.realName},
            {QStringLiteral("class_id"), student.classId},
            {QStringLiteral("class_name"), schoolClass ? schoolClass->name : QString()},
            {QStringLiteral("dorm_id"), QString::number(room.domId)},
            {QStringLiteral("room_id"), room.id},
            {QStringLiteral("room_name"), room.name},
            {QStringLiteral("attendance_id"), swipe.bucketId},
            {QStringLiteral("attendance_name"), d.bucketNames.value(swipe.bucketId)},
            {QStringLiteral("swing_date"), swingDate(swipe)},
            {QStringLiteral("attendance_result"), int(swipe.result)},
            {QStringLiteral("result"), int(swipe.result)},
            {QStringLiteral("IMEI"), student.imei.toLongLong()},
            {QStringLiteral("tel"), parentTels(*d.seed, student.uid)}};
}

// The dormitory swipes of the day in the bucket of the students chosen by keep().
template <class Keep>
QVariantMap studentsWhere(const DormData& d, const QVariantMap& context, Keep keep)
{
    // Date and bucket are read once from the context; keep() decides only on room and student, so
    // a new kind of list needs just another predicate.
    const QDate day = dateIn(context, "date");
    const qint64 bucketId = idOf(context, "attendance_id");
    QVariantList list;
    for (const SeedRoom& room : d.dorm().rooms()) {
        for (qint64 uid : d.dorm().boardersOf(room.id)) {
            const auto student = d.seed->student(uid);
            // The null test must come before keep(), which is given the dereferenced student.
            if (!student || !keep(room, *student)) {
                continue;
            }
            // A row stands for one swipe. A boarder without a swipe in the bucket that day is
            // absent, and one with several appears several times, so count is the number of rows
            // and not of students.
            for (const SeedSwipe& swipe : d.dorm().swipesOf(uid, day)) {
                if (bucketId == 0 || swipe.bucketId == bucketId) {
                    list.append(studentRow(d, *student, room, swipe));
                }
            }
        }
    }
    return {{QStringLiteral("list"), list}, {QStringLiteral("count"), list.size()}};
}

// 4/19: the boarders of one room. The class named with it does not narrow the room: the
// teacher chose the room itself.
QVariantMap roomStudents(const DormData& d, const QVariantMap& request)
{
    const QVariantMap context = contextOf(request);
    const qint64 roomId = idOf(context, "room_id");
    // A room id that matches nothing leaves the list empty and count at 0.
    return studentsWhere(d, context, [roomId](const SeedRoom& room, const SeedStudent&) {
        return room.id == roomId;
    });
}

// 4/15: the child's room and its building's keeper; an empty context for a day student.
QVariantMap childRoom(const DormData& d, const QVariantMap& request)
{
    const auto room = d.dorm().roomOf(idOf(contextOf(request), "student_id"));
    if (!room) {
        return {};
    }
    // keeperOf falls back to the first keeper listed, so a building missing from the keepers' file
    // still names a contact.
    const Keeper keeper = d.keeperOf(room->domId);
    return {{QStringLiteral("dom_id"), room->domId}, {QStringLiteral("dom_name"), room->domName},
            {QStringLiteral("room_id"), room->id},   {QStringLiteral("room_name"), room->name},
            {QStringLiteral("uid"), keeper.uid},     {QStringLiteral("real_name"), keeper.realName},
            {QStringLiteral("tel"), keeper.tel}};
}

// 4/2: the child's dormitory swipes of one day. Its keys are capitalised.
QVariantMap childDayLog(const DormData& d, const QVariantMap& request)
{
    // The context keys here are "StudentID" and "Date"; the lower-case names of the other pairs
    // would not be found, as map keys are case-sensitive.
    const QVariantMap context = contextOf(request);
    return dayLogReply(d.dorm().swipesOf(idOf(context, "StudentID"), dateIn(context, "Date")),
                       d.bucketNames);
}

} // namespace

HandlerTable dormitoryHandlers(const std::shared_ptr<SeedData>& seed)
{
    // The object stays non-const until the loop below is done, then each lambda takes a share of
    // it, which keeps it alive with the table.
    auto d = std::make_shared<DormData>(seed);
    d->bucketNames = bucketNamesOf(SeedFiles::load(QStringLiteral("identity")));
    const QJsonArray keepers = SeedFiles::load(QStringLiteral("dormitory_keepers"))
                                   .value(QLatin1String("keepers"))
                                   .toArray();
    for (const QJsonValue& v : keepers) {
        const QJsonObject row = v.toObject();
        const Keeper keeper{row.value(QLatin1String("uid")).toInteger(),
                            row.value(QLatin1String("real_name")).toString(),
                            row.value(QLatin1String("tel")).toInteger()};
        // This test must run before the insert, as the hash is empty only for the first row. If a
        // building is listed twice, its later row replaces the earlier one, while firstKeeper
        // remains the first row of the file.
        if (d->keepers.isEmpty()) {
            d->firstKeeper = keeper;
        }
        d->keepers.insert(row.value(QLatin1String("dom_id")).toInteger(), keeper);
    }
    return {
        {4, 9, [d](const QVariantMap& r) { return classRooms(*d, r); }},
        {4, 10, [d](const QVariantMap& r) { return chosenRoomCounts(*d, r); }},
        {4, 11, [d](const QVariantMap& r) { return classRoomCounts(*d, r); }},
        {4, 19, [d](const QVariantMap& r) { return roomStudents(*d, r); }},
        {4, 15, [d](const QVariantMap& r) { return childRoom(*d, r); }},
        {4, 2, [d](const QVariantMap& r) { return childDayLog(*d, r); }},
    };
}

} // namespace sandbox
