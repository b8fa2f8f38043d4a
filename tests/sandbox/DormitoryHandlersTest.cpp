// The dormitory pairs answer from one generated dormitory: the counts of a room agree with its
// students, and the rooms of a building are not always next to each other in a reply.
#include "sandbox/handlers/DormitoryHandlers.h"
#include "sandbox/SandboxServer.h"
#include "sandbox/SeedData.h"
#include "sandbox/handlers/AttendanceQueryHandlers.h"

#include <QSet>
#include <gtest/gtest.h>

namespace
{

// Calls the sandbox handlers directly, with no server or socket, and holds the replies of
// different pairs against each other. The fixture builds two handler tables over one shared seed,
// which is why a count from one pair can be compared with a list from another. Each test sends a
// context through call(), and most of them take a room or student id out of one reply to form the
// next request. Dates come from the seed's last school day.
class DormitoryHandlersTest : public ::testing::Test
{
protected:
    // Searches the dormitory table first and then the attendance one, and the first entry for
    // 4/command2 answers. A reply that holds the list key is reduced to that list, and any other
    // comes back as the whole map, so the caller picks toList() or toMap() to suit the pair. With
    // no handler the test is marked failed and an invalid QVariant returned, which converts to an
    // empty list or map.
    QVariant call(int command2, const QVariantMap& context) const
    {
        for (const sandbox::HandlerEntry& entry : table + queries) {
            if (entry.command == 4 && entry.command2 == command2) {
                const QVariantMap reply = entry.handler({{QStringLiteral("context"), context}});
                const QString listKey =
                    QString::fromLatin1(sandbox::SandboxServer::kListContextKey);
                return reply.contains(listKey) ? reply.value(listKey) : QVariant(reply);
            }
        }
        ADD_FAILURE() << "no handler for 4/" << command2;
        return {};
    }

    // Each id is stored with a comma on both sides so that the duplicate check matches whole ids:
    // ",10," is not found in ",101,". Two classes give ",101,,201,", with an empty piece between
    // them.
    QString allClassIds() const
    {
        QString ids;
        for (const sandbox::SeedStudent& s : seed->students()) {
            if (!ids.contains(QStringLiteral(",%1,").arg(s.classId))) {
                ids += QStringLiteral(",%1,").arg(s.classId);
            }
        }
        return ids;
    }

    // Every swipe of today has happened, whatever the hour the test runs at.
    std::shared_ptr<sandbox::SeedData> seed =
        std::make_shared<sandbox::SeedData>(QDate::currentDate());
    // Members are initialised in the order they are declared, so the seed must stay above the
    // tables and the day that read it.
    sandbox::HandlerTable table = sandbox::dormitoryHandlers(seed);
    sandbox::HandlerTable queries = sandbox::attendanceQueryHandlers(seed);
    // The seed must have at least one school day, as last() may not be called on an empty list.
    QString day = seed->schoolDays().last().toString(QStringLiteral("yyyy-MM-dd"));
};

// Asks 4/9 for the rooms of all classes and keeps the building ids twice: a set for how many there
// are, a list for the order they came in.
TEST_F(DormitoryHandlersTest, BuildingsAndRoomsAreEnoughAndInterleaved)
{
    const QVariantList rooms =
        call(9, {{QStringLiteral("class_ids"), allClassIds()}, {QStringLiteral("type"), 0}})
            .toList();
    QSet<QString> buildings;
    QStringList order;
    for (const QVariant& room : rooms) {
        const QString building = room.toMap().value(QStringLiteral("dom_id")).toString();
        buildings.insert(building);
        order.append(building);
    }
    EXPECT_GE(rooms.size(), 30);
    EXPECT_GE(buildings.size(), 3);
    // Some building's rooms come back apart, so the client must group them itself: there are
    // more runs of one building than buildings.
    int runs = 0;
    // A run starts at the first room and wherever the building differs from the one before: A, A,
    // B, A has three runs but two buildings. A fully grouped reply would give equal numbers and
    // fail the check below.
    for (qsizetype i = 0; i < order.size(); ++i) {
        runs += i == 0 || order.at(i) != order.at(i - 1) ? 1 : 0;
    }
    EXPECT_GT(runs, buildings.size());
}

// Follows one room through three pairs: its row among all rooms from 4/11, the same row asked by
// room id from 4/10, and its students from 4/19, whose results are tallied against the row.
TEST_F(DormitoryHandlersTest, RoomCountsAgreeWithTheRoomsStudents)
{
    const QVariantList counts = call(11, {{QStringLiteral("class_ids"), allClassIds()},
                                          {QStringLiteral("date"), day},
                                          {QStringLiteral("attendance_id"), 0}})
                                    .toList();
    // first() needs a row, so an empty reply has to end the test here.
    ASSERT_FALSE(counts.isEmpty());
    const QVariantMap first = counts.first().toMap();
    const QString roomId = first.value(QStringLiteral("room_id")).toString();
    // 4/10 on that room alone gives the same row.
    const QVariantList chosen = call(10, {{QStringLiteral("room_ids"), roomId + QLatin1Char(',')},
                                          {QStringLiteral("class_ids"), QString()},
                                          {QStringLiteral("date"), day},
                                          {QStringLiteral("attendance_id"), 0}})
                                    .toList();
    ASSERT_EQ(chosen.size(), 1);
    // Whole maps are compared, so a field that only one of the two pairs fills in also fails.
    EXPECT_EQ(chosen.first().toMap(), first);

    const QVariantList students = call(19, {{QStringLiteral("room_id"), roomId},
                                            {QStringLiteral("date"), day},
                                            {QStringLiteral("attendance_id"), 0}})
                                      .toMap()
                                      .value(QStringLiteral("list"))
                                      .toList();
    // The index is the student's result code, which must lie between 0 and 4. A row without a
    // result converts to 0 and is counted as normal.
    int byResult[5] = {};
    for (const QVariant& row : students) {
        ++byResult[row.toMap().value(QStringLiteral("result")).toInt()];
    }
    EXPECT_EQ(byResult[0], first.value(QStringLiteral("normal")).toInt());
    EXPECT_EQ(byResult[1], first.value(QStringLiteral("be_late")).toInt());
    EXPECT_EQ(byResult[2], first.value(QStringLiteral("leave_early")).toInt());
    EXPECT_EQ(byResult[3], first.value(QStringLiteral("ask_for_leave")).toInt());
    EXPECT_EQ(byResult[4], first.value(QStringLiteral("missing_card")).toInt());
}

// A teacher's rooms hold boarders of other classes too: every count of a room, asked for the
// teacher's classes, opens a list of as many students.
TEST_F(DormitoryHandlersTest, EachCountOfATeachersRoomsOpensAsManyStudents)
{
    // The same class ids go into the count request and the list requests; otherwise the two sides
    // would describe different sets of students.
    const QString classIds = QStringLiteral("101,201,");
    const QVariantList counts = call(11, {{QStringLiteral("class_ids"), classIds},
                                          {QStringLiteral("date"), day},
                                          {QStringLiteral("attendance_id"), 0}})
                                    .toList();
    ASSERT_FALSE(counts.isEmpty());
    // The position of a key is the result code sent to 4/12: index 3 reads "ask_for_leave" and
    // asks for result 3.
    const char* keys[] = {"normal", "be_late", "leave_early", "ask_for_leave", "missing_card"};
    int checked = 0;
    for (const QVariant& row : counts) {
        for (int result = 0; result < 5; ++result) {
            const int count = row.toMap().value(QLatin1String(keys[result])).toInt();
            if (count == 0) {
                continue;
            }
            const QString roomId = row.toMap().value(QStringLiteral("room_id")).toString();
            // The page size is set well above a room's expected count so that page 0 can hold the
            // full list; a smaller page would make the size differ from the count.
            const QVariantMap page = call(12, {{QStringLiteral("room_ids"), roomId + ','},
                                               {QStringLiteral("class_ids"), classIds},
                                               {QStringLiteral("result"), result},
                                               {QStringLiteral("date"), day},
                                               {QStringLiteral("attendance_id"), 0},
                                               {QStringLiteral("pagesize"), 100},
                                               {QStringLiteral("pageindex"), 0}})
                                         .toMap();
            EXPECT_EQ(page.value(QStringLiteral("list")).toList().size(), count)
                << "room " << roomId.toStdString() << ", result " << result;
            ++checked;
        }
    }
    // Zero counts are skipped, so without this the test would pass even if no list had been
    // opened.
    EXPECT_GT(checked, 0);
}

// Takes the first student listed in room 1101 and looks that student up in two other pairs: 4/15
// for the room's name and the keeper, 4/2 for the day's log.
TEST_F(DormitoryHandlersTest, ABoardersRoomKeeperAndDayLog)
{
    const QVariantMap room = call(19, {{QStringLiteral("room_id"), 1101},
                                       {QStringLiteral("date"), day},
                                       {QStringLiteral("attendance_id"), 0}})
                                 .toMap();
    const QVariantList students = room.value(QStringLiteral("list")).toList();
    ASSERT_FALSE(students.isEmpty());
    const qint64 boarder =
        students.first().toMap().value(QStringLiteral("student_uid")).toLongLong();

    const QVariantMap place = call(15, {{QStringLiteral("student_id"), boarder}}).toMap();
    EXPECT_EQ(place.value(QStringLiteral("room_name")).toString(), QStringLiteral("101"));
    EXPECT_FALSE(place.value(QStringLiteral("real_name")).toString().isEmpty());

    // This pair's keys are spelled StudentID and Date, unlike student_id and date in the others,
    // and map lookups are case-sensitive.
    const QVariantList log =
        call(2, {{QStringLiteral("StudentID"), boarder}, {QStringLiteral("Date"), day}})
            .toMap()
            .value(QStringLiteral("AttendanceLogEntityResultList"))
            .toList();
    EXPECT_EQ(log.size(), 2); // one swipe per dormitory bucket
}

} // namespace
