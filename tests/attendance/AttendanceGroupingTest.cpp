// Grouping of count rows by class, grade and building, the room buildings, the five result
// groups and the deep copies the screens make through keyed archives.
#include "attendance/AttendanceRequests.h"
#include "attendance/BuildingCountsModel.h"
#include "attendance/GroupCountsModel.h"
#include "platform/Archive.h"
#include "session/SelectionMarks.h"

#include <gtest/gtest.h>

namespace
{

// The name takes the id modulo 100, so class 12 reads "12班". Normal defaults to 10 and leave is
// fixed at 2, which lets the expected sums count rows: three merged rows show as 30 and 6.
QVariantMap classRow(int classId, int gradeId, const QString& grade, int type, int late,
                     int normal = 10)
{
    return {{"class_id", classId},   {"class_name", QString("%1班").arg(classId % 100)},
            {"grade_id", gradeId},   {"grade_name", grade},
            {"grade_type_id", type}, {"be_late", late},
            {"normal", normal},      {"leave_early", 1},
            {"ask_for_leave", 2},    {"missing_card", 0}};
}

// The building id is a QVariant so that a case can pass a text, a number or nothing. Normal is
// fixed at 4 and leave at 1, so two rooms of one building add up to 8 and 2.
QVariantMap roomRow(const QVariant& dormId, int roomId, int late)
{
    return {{"dorm_id", dormId}, {"room_id", roomId}, {"room_name", QString::number(roomId)},
            {"be_late", late},   {"normal", 4},       {"ask_for_leave", 1}};
}

// "name(late/normal/leave):class late,class late | ..." of a grouped result.
QString shape(const QVariantList& groups, const char* unitKey)
{
    // Flattening the nested maps to one line lets a single comparison cover order, names, sums and
    // units. A missing key comes out as empty text instead of failing here, and an empty result
    // gives "".
    QStringList parts;
    for (const QVariant& g : groups) {
        const QVariantMap group = g.toMap();
        QStringList units;
        for (const QVariant& u : group.value("group").toList()) {
            units << QString("%1 %2").arg(u.toMap().value(unitKey).toString(),
                                          u.toMap().value("be_late").toString());
        }
        parts << QString("%1(%2/%3/%4):%5")
                     .arg(group.value("group_name").toString(), group.value("sumlater").toString(),
                          group.value("sumNormal").toString(),
                          group.value("sumAskForLeave").toString(), units.join(','));
    }
    return parts.join(" | ");
}

} // namespace

TEST(AttendanceGrouping, ClassRowsMergeByClassAndGroupByGradeWhereverTheyStand)
{
    struct Case {
        const char* name;
        QVariantList rows;
        QString expected;
    };
    // In the first case the late counts 1 and 2 merge to 3, two rows of 10 normal give 20 and two
    // of 2 leave give 4. In the fourth, class 11 stands first and last: 1 + 3 makes 4, and with
    // the 2 of class 12 the grade reaches 6 over three rows.
    const QList<Case> cases = {
        {"one class in two buckets becomes one row",
         {classRow(12, 1, "一年级", 1, 1), classRow(12, 1, "一年级", 1, 2)},
         "小一年级(3/20/4):12 3"},
        {"the prefix is always added; type 4 gives no name",
         {classRow(21, 2, "初一", 2, 0), classRow(41, 4, "特", 4, 5)},
         "初初一(0/10/2):21 0 | (5/10/2):41 5"},
        {"sorted rows",
         {classRow(11, 1, "一年级", 1, 1), classRow(12, 1, "一年级", 1, 2),
          classRow(21, 2, "二年级", 1, 4)},
         "小一年级(3/20/4):11 1,12 2 | 小二年级(4/10/2):21 4"},
        {"rows of one class and one grade apart: the same groups, each row once",
         {classRow(11, 1, "一年级", 1, 1), classRow(21, 2, "二年级", 1, 4),
          classRow(12, 1, "一年级", 1, 2), classRow(11, 1, "一年级", 1, 3)},
         "小一年级(6/30/6):11 4,12 2 | 小二年级(4/10/2):21 4"},
        {"no rows", {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // This copy holds the rows as they stood before the call, so the second check shows that
        // merging adds up in rows of its own and leaves the caller's list alone.
        const QVariantList input = c.rows;
        EXPECT_EQ(shape(SelectionMarks::orderClassGrouping(c.rows), "class_id"), c.expected);
        EXPECT_EQ(c.rows, input);
    }
}

TEST(AttendanceGrouping, RoomRowsGroupByBuildingWhereverTheyStand)
{
    struct Case {
        const char* name;
        QVariantList rows;
        QString expected;
    };
    // The group name is the building id followed by "栋", whether the id arrives as text or as a
    // number. In the last case the late count 7 of the row without a building must not turn up in
    // the sum of building 3, which stays 1.
    const QList<Case> cases = {
        {"adjacent",
         {roomRow("1", 101, 1), roomRow("1", 102, 2), roomRow("2", 201, 0)},
         "1栋(3/8/2):101 1,102 2 | 2栋(0/4/1):201 0"},
        {"apart: each building once, each room once",
         {roomRow("1", 101, 1), roomRow("2", 201, 0), roomRow("1", 102, 2)},
         "1栋(3/8/2):101 1,102 2 | 2栋(0/4/1):201 0"},
        {"a row without building joins none",
         {roomRow(QVariant(), 9, 7), roomRow(3, 301, 1)},
         "3栋(1/4/1):301 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(shape(SelectionMarks::orderDormitoryGrouping(c.rows), "room_id"), c.expected);
    }
}

TEST(AttendanceGrouping, TraversingLeavesOutTheAllGradesGroupOnlyWhenThereAreOthers)
{
    const auto grade = [](const QString& name, QVariantList classes) {
        return GradeGroupModel::fromDictionary({{"group", classes}, {"group_name", name}});
    };
    const QVariantMap c11{{"class_id", "11"}};
    const QVariantMap c21{{"class_id", "21"}};
    const auto ids = [](const TeacherSharedSelections::ClassList& classes) {
        QStringList out;
        for (const auto& c : classes) {
            out << c->class_id();
        }
        return out.join(',');
    };
    // An empty list gives no classes. A lone all-grades group still has to give its class 11,
    // since there is no other grade to take it from.
    EXPECT_EQ(ids(SelectionMarks::traversingArray({})), "");
    EXPECT_EQ(ids(SelectionMarks::traversingArray({grade("全部年级", {c11})})), "11");
    EXPECT_EQ(ids(SelectionMarks::traversingArray(
                  {grade("全部年级", {}), grade("一年级", {c11}), grade("二年级", {c21})})),
              "11,21");
}

TEST(AttendanceGrouping, RoomsSortIntoBuildingsByBuildingThenRoom)
{
    const auto room = [](int dom, int id, const QString& domName) {
        return QVariantMap{
            {"dom_id", dom}, {"id", id}, {"name", QString::number(id)}, {"dom_name", domName}};
    };
    // The rooms arrive out of order on purpose. Sorting by dom_id puts buildings 1, 2 and 4 in
    // that order, and inside building 2 room 3 moves ahead of room 5.
    const auto buildings = AttendanceRequests::buildingsFrom(
        {room(2, 5, "B"), room(1, 7, "A"), room(2, 3, "B"), room(4, 9, "A")});
    // The size is asserted because the lines below index up to 2, which would be out of range on a
    // shorter list.
    ASSERT_EQ(buildings.size(), 3);
    EXPECT_EQ(buildings.at(0)->groupName, "A栋");
    EXPECT_EQ(buildings.at(0)->groupAllDromi, 1);
    EXPECT_EQ(buildings.at(1)->groupAllDromi, 2);
    EXPECT_EQ(buildings.at(1)->group.at(0)->id, 3);
    EXPECT_EQ(buildings.at(1)->group.at(1)->id, 5);
    // Same name, another building: a group of its own.
    EXPECT_EQ(buildings.at(2)->groupName, "A栋");
    EXPECT_TRUE(AttendanceRequests::buildingsFrom({}).isEmpty());
}

TEST(AttendanceGrouping, FiveResultGroupsSplitOnTheFieldOfTheirList)
{
    // Each row carries both fields with different values, so reading the wrong field for a list
    // changes the group sizes.
    const QVariantList rows{QVariantMap{{"attendance_result", 1}, {"result", 4}},
                            QVariantMap{{"attendance_result", 1}, {"result", 0}},
                            QVariantMap{{"attendance_result", 4}, {"result", 0}},
                            QVariantMap{{"attendance_result", 7}, {"result", 9}}};
    // Besides collecting the sizes, this checks that each group's state equals its position, so
    // the lists compared below can be read by state number.
    const auto sizes = [](const AttendanceRequests::StateList& states) {
        QList<qsizetype> out;
        for (int i = 0; i < states.size(); ++i) {
            EXPECT_EQ(states.at(i).state, i);
            out << states.at(i).stateArrays.size();
        }
        return out;
    };
    // With false the rows split on attendance_result: 1, 1, 4 and 7 give two rows in group 1 and
    // one in group 4. With true they split on result: 4, 0, 0 and 9 give two in group 0 and one in
    // group 4. The values 7 and 9 fit no group and their rows are left out.
    EXPECT_EQ(sizes(AttendanceRequests::statesFrom(rows, false)),
              (QList<qsizetype>{0, 2, 0, 0, 1}));
    EXPECT_EQ(sizes(AttendanceRequests::statesFrom(rows, true)), (QList<qsizetype>{2, 0, 0, 0, 1}));
}

TEST(AttendanceGrouping, ArchivedCopiesKeepEveryField)
{
    const auto grades = SelectionMarks::orderClassGrouping({classRow(12, 1, "一年级", 1, 3)});
    GroupCountsModel group = GroupCountsModel::fromDictionary(grades.at(0).toMap());
    // Setting the flag before encoding lets the isOpen() check below show that the view state
    // travels with the counts.
    group.open = true;
    // Comparing the two encoded forms covers what the encoder writes. A field the encoder forgot
    // would be absent on both sides and still compare equal, which is why ask_for_leave is also
    // read from the copy itself.
    const auto copy = GroupCountsModel::initWithCoder(
        Archive::decode(Archive::encode(group.encodeWithCoder())).value());
    EXPECT_EQ(copy.encodeWithCoder(), group.encodeWithCoder());
    EXPECT_EQ(copy.group.at(0).ask_for_leave, 2);
    EXPECT_TRUE(copy.isOpen());

    const auto rooms = SelectionMarks::orderDormitoryGrouping({roomRow("1", 101, 1)});
    const auto building = BuildingCountsModel::fromDictionary(rooms.at(0).toMap());
    const auto buildingCopy = BuildingCountsModel::initWithCoder(
        Archive::decode(Archive::encode(building.encodeWithCoder())).value());
    EXPECT_EQ(buildingCopy.group.at(0).ask_for_leave, 1);
    EXPECT_EQ(buildingCopy.encodeWithCoder(), building.encodeWithCoder());

    auto bucket = TimeBucketModel::fromDictionary(
        {{"id", 3}, {"name", "放学"}, {"type", 0}, {"time_end", "1730"}, {"pass_io", 1}});
    bucket->setChoose(true);
    const auto bucketCopy = TimeBucketModel::initWithCoder(
        Archive::decode(Archive::encode(bucket->encodeWithCoder())).value());
    EXPECT_EQ(bucketCopy->encodeWithCoder(), bucket->encodeWithCoder());

    const auto dorms = AttendanceRequests::buildingsFrom(
        {QVariantMap{{"dom_id", 1}, {"id", 7}, {"name", "7"}, {"dom_name", "A"}}});
    // The tick is set on a room inside the building, so the comparison also covers the state of
    // nested objects.
    dorms.at(0)->group.at(0)->choose = true;
    const auto dormCopy = TeacherBuildingModel::initWithCoder(
        Archive::decode(Archive::encode(dorms.at(0)->encodeWithCoder())).value());
    EXPECT_EQ(dormCopy->encodeWithCoder(), dorms.at(0)->encodeWithCoder());
    // The group holds pointers, so this compares identity: the copy has room objects of its own,
    // and ticking one there leaves the source room as it was.
    EXPECT_NE(dormCopy->group.at(0), dorms.at(0)->group.at(0));
}
