// The attendance and leave request builder against an in-process service: what each pair
// sends, what the caller gets back, and that a request it cannot build is not sent.
#include "attendance/AttendanceRequests.h"
#include "attendance/leave/LeaveWriteRequests.h"
#include "session/IdentityServerFixture.h"
#include "session/TeacherSelectionRequests.h"
#include "session/UnreadClearRequests.h"
#include "support/Lookup.h"

#include <atomic>

using testsupport::waitUntil;

namespace
{

// The teacher also carries a non-zero uid_child, so the leave test can tell a request that sends 0
// for a teacher (16/1) from one that passes the identity's 9 through (18/14).
const QVariantMap kTeacher{{"uid", "1003"}, {"user_type", 0}, {"school_id", 5}, {"uid_child", 9}};
const QVariantMap kParent{{"uid", "2001"}, {"user_type", 1}, {"school_id", 5}, {"uid_child", 31}};

// Takes the id as text. The grade_type_id given here is what a count row is expected to pick up
// from its class, since the service rows built by countRow have none.
std::shared_ptr<DetailClassModel> schoolClass(const QString& id, const QString& name, int gradeType)
{
    return DetailClassModel::fromDictionary({{"class_id", id},
                                             {"class_name", name},
                                             {"grade_name", "一年级"},
                                             {"grade_type_id", gradeType}});
}

std::shared_ptr<TimeBucketModel> bucket(int id)
{
    return TimeBucketModel::fromDictionary({{"id", id}, {"type", 0}});
}

// One row of a 4/7 reply. class_id is text here, and grade_type_id is left out, so a result that
// has one must have got it from the class chosen by the user.
QVariantMap countRow(int classId, const QString& className)
{
    return {{"class_id", QString::number(classId)},
            {"class_name", className},
            {"grade_name", "一年级"},
            {"grade_id", "1"},
            {"be_late", 2}};
}

} // namespace

class AttendanceRequestTest : public IdentityServerFixture
{
protected:
    // Waits for one of the two blocks; true when it was the success block.
    template <class Send> bool outcome(Send send)
    {
        // Two counters rather than one flag, so that a request that calls both blocks, or one
        // block twice, is told from a request that answers once.
        std::atomic<int> ok{0};
        std::atomic<int> failed{0};
        // The success block comes first and the failure block second. A test that ignores the
        // second one sees a failed request as a wait that runs out, and outcome then returns
        // false.
        send([&] { ++ok; }, [&] { ++failed; });
        EXPECT_TRUE(waitUntil([&] { return ok + failed > 0; }));
        // Both blocks refer to the counters of this call. Events keep running a little longer so
        // that a surplus second answer is counted while the counters still exist.
        testsupport::processEventsFor(50);
        EXPECT_EQ(ok + failed, 1);
        return ok == 1;
    }
};

// Empty bucket and class arguments make the builder fall back on the shared selections, so those
// are filled first. The reply is then cut down to the chosen classes, completed from them and
// sorted.
TEST_F(AttendanceRequestTest, DailyCountsSendTheHoldersClassesAndKeepOnlyChosenRowsSorted)
{
    signIn({kTeacher});
    TeacherSharedSelections& info = TeacherSharedSelections::shareInstance();
    // A group with a name but no classes. It must add nothing to class_ids, neither an id nor a
    // stray comma.
    auto all = GradeGroupModel::fromDictionary({{"group_name", "全部年级"}});
    auto first = std::make_shared<GradeGroupModel>();
    // Class 10 stands before class 2 here and in the reply. The request keeps this order, while
    // the rows handed back must have it reversed.
    first->setGroup({schoolClass("10", "10班", 1), schoolClass("2", "2班", 1)});
    info.setTPermissionGradeOriginal(TeacherSharedSelections::GradeList{all, first});
    info.setTPermissionTimeIV(TeacherSharedSelections::TimeList{bucket(0), bucket(3)});
    // The service answers with class 77 too, which is not among the chosen classes. Of the three
    // rows two must remain.
    server.setHandler(4, 7, [](const QVariantMap&) {
        return sandbox::SandboxServer::listContext(
            {countRow(10, "10班"), countRow(77, "77班"), countRow(2, "2班")});
    });

    QVariantList rows;
    EXPECT_TRUE(outcome([&](auto ok, auto) {
        AttendanceRequests::requestDailyAttendanceResult("2026-12-11", {}, {},
                                                         [&rows, ok](const QVariantList& r) {
                                                             // The rows are stored before ok() is called, because
                                                             // ok() is what ends the wait and the checks below
                                                             // read them straight after.
                                                             rows = r;
                                                             ok();
                                                         },
                                                         {});
    }));
    // value(0) gives an empty map when nothing was sent, so the checks below fail instead of
    // reading past the end of the list.
    const QVariantMap sent = contextsOf(4, 7).value(0);
    // Each id is followed by a comma, the last one included: 10 and 2 become "10,2,".
    EXPECT_EQ(sent.value("class_ids").toString(), "10,2,");
    // The type is checked apart from the value, since toInt() would also accept the text "0".
    EXPECT_EQ(sent.value("attendance_id").typeId(), QMetaType::LongLong);
    EXPECT_EQ(testsupport::entry(sent, "attendance_id").toInt(), 0);
    EXPECT_EQ(sent.value("uid").toString(), "1003");
    EXPECT_EQ(sent.value("ids_type").toInt(), 2);
    ASSERT_EQ(rows.size(), 2);
    // Sorting goes by the number and not by plain text, which would put "10班" ahead of "2班".
    EXPECT_EQ(rows.at(0).toMap().value("class_name").toString(), "2班");
    EXPECT_EQ(rows.at(0).toMap().value("class_id").toInt(), 2);
    // The reply had no grade_type_id, so this 1 comes from the matching class in the selections.
    EXPECT_EQ(rows.at(1).toMap().value("grade_type_id").toInt(), 1);
}

// Both requests return five groups indexed by result code, but they read the code from different
// fields of a student: 4/18 from attendance_result and 4/19 from result.
TEST_F(AttendanceRequestTest, OneClassOrRoomComesBackInFiveResultGroups)
{
    signIn({kTeacher});
    // The two fields differ in the first two students, which shows which one was read. By
    // attendance_result they fall in group 1, by result in group 0; the third student is in group
    // 4 either way.
    const QVariantList students{QVariantMap{{"attendance_result", 1}, {"result", 0}},
                                QVariantMap{{"attendance_result", 1}, {"result", 0}},
                                QVariantMap{{"attendance_result", 4}, {"result", 4}}};
    for (int pair : {18, 19}) {
        server.setHandler(4, pair, [students](const QVariantMap&) {
            return QVariantMap{{"list", students}};
        });
    }
    // Two classes, because the requests differ in which one they send: 4/18 takes the last, 13,
    // and 4/19 the first, 12.
    const TeacherSharedSelections::ClassList classes{schoolClass("12", "2班", 1),
                                                     schoolClass("13", "3班", 1)};
    AttendanceRequests::StateList daily;
    EXPECT_TRUE(outcome([&](auto ok, auto) {
        AttendanceRequests::requestAttendanceResult(
            "2026-12-11", {bucket(0)}, classes, 0,
            [&daily, ok](const AttendanceRequests::StateList& s) {
                daily = s;
                ok();
            },
            {});
    }));
    // Later lines index into the list with at(), so the test has to stop here if the groups are
    // not all there.
    ASSERT_EQ(daily.size(), 5);
    EXPECT_EQ(daily.at(1).stateArrays.size(), 2);
    EXPECT_EQ(daily.at(4).stateArrays.size(), 1);
    const QVariantMap sent18 = contextsOf(4, 18).value(0);
    // Comparing whole variants keeps the type in the check; toString() would give "0" for a number
    // as well.
    EXPECT_EQ(sent18.value("attendance_id"), QVariant(QString("0"))); // text, not a number
    EXPECT_EQ(sent18.value("class_id").toString(), "13");             // the last class
    EXPECT_EQ(sent18.value("pagesize").toInt(), 500);

    AttendanceRequests::StateList rooms;
    EXPECT_TRUE(outcome([&](auto ok, auto) {
        AttendanceRequests::requestSingleDormitoryAttendanceResultRoomId(
            "7", classes, "2026-12-11", {bucket(4)},
            [&rooms, ok](const AttendanceRequests::StateList& s) {
                rooms = s;
                ok();
            },
            {});
    }));
    EXPECT_EQ(rooms.at(0).stateArrays.size(), 2);
    const QVariantMap sent19 = contextsOf(4, 19).value(0);
    EXPECT_EQ(sent19.value("class_ids").toString(), "12"); // the first class, bare
    EXPECT_EQ(sent19.value("attendance_id").toInt(), 4);
}

// Each case leaves out something the request needs. The builder must then report NothingToAsk
// itself, without going to the service.
TEST_F(AttendanceRequestTest, RequestsWithoutABucketOrClassAreNotSentAndFail)
{
    signIn({kTeacher});
    using FailureBlock = AttendanceRequests::FailureBlock;
    const TeacherSharedSelections::ClassList classes{schoolClass("12", "2班", 1)};
    struct Case {
        const char* name;
        // Takes just the failure block; the success blocks in the cases are empty because none of
        // these requests may succeed.
        std::function<void(FailureBlock)> send;
    };
    const QList<Case> cases = {
        {"4/7 with no buckets anywhere",
         [](FailureBlock f) {
             // Empty arguments fall back on the shared selections, so this case also depends on
             // those holding no buckets. The day "d" is no real date, which does not matter as
             // nothing is sent.
             AttendanceRequests::requestDailyAttendanceResult("d", {}, {}, {}, std::move(f));
         }},
        {"4/11 with no buckets anywhere",
         [](FailureBlock f) {
             AttendanceRequests::requestDontChooseDormitoryAttendance({}, "d", {}, {},
                                                                      std::move(f));
         }},
        {"4/10 with no bucket",
         [classes](FailureBlock f) {
             AttendanceRequests::requestChooseDormitoryAttendance(classes, {}, "d", {}, {},
                                                                  std::move(f));
         }},
        {"4/18 with no class",
         [](FailureBlock f) {
             // This case and the next split the two needs of 4/18: here a bucket without a class,
             // then a class without a bucket.
             AttendanceRequests::requestAttendanceResult("d", {bucket(1)}, {}, 0, {}, std::move(f));
         }},
        {"4/18 with no bucket",
         [classes](FailureBlock f) {
             AttendanceRequests::requestAttendanceResult("d", {}, classes, 0, {}, std::move(f));
         }},
        {"4/19 with no class",
         [](FailureBlock f) {
             AttendanceRequests::requestSingleDormitoryAttendanceResultRoomId(
                 "1", {}, "d", {bucket(1)}, {}, std::move(f));
         }},
        {"4/5 with no student",
         [](FailureBlock f) { AttendanceRequests::requestStudentList({}, "d", {}, std::move(f)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts empty for every case, so an error left by the case before cannot pass for this
        // one's.
        std::optional<Error> error;
        c.send([&error](const Error& e) { error = e; });
        // There is no wait between the send and this check: the failure block has to run before
        // the call returns.
        ASSERT_TRUE(error.has_value());
        EXPECT_EQ(error->code, AttendanceRequests::NothingToAsk);
    }
    // A request sent by mistake would reach the server a little later, so it is given time to
    // arrive before the list is found empty.
    testsupport::processEventsFor(50);
    EXPECT_TRUE(server.receivedRequests().isEmpty());
}

// The search takes two requests: 4/4 for the students and 4/14 for the rooms, joined where a
// student's room_id equals a room's id. The result is two parallel lists, students first and room
// texts second.
TEST_F(AttendanceRequestTest, NameSearchPairsStudentsWithRoomsAndFailsWhenTheRoomsDoNot)
{
    signIn({kTeacher});
    server.setHandler(4, 4, [](const QVariantMap&) {
        return QVariantMap{
            {"list", QVariantList{QVariantMap{{"real_name", "甲"}, {"room_id", 7}},
                                  QVariantMap{{"real_name", "乙"}, {"room_id", 8}}}}};
    });
    // Only room 7 is listed. The student in room 8 finds no match and is left out, so one of the
    // two students remains.
    server.setHandler(4, 14, [](const QVariantMap&) {
        return sandbox::SandboxServer::listContext(
            {QVariantMap{{"id", 7}, {"dom_name", "3"}, {"name", "201"}}});
    });
    QVariantList found;
    EXPECT_TRUE(outcome([&](auto ok, auto) {
        AttendanceRequests::requestStudenName("甲",
                                              [&found, ok](const QVariantList& l) {
                                                  found = l;
                                                  ok();
                                              },
                                              {});
    }));
    ASSERT_EQ(found.size(), 2);
    EXPECT_EQ(found.at(0).toList().size(), 1);
    // The text is built from the building's dom_name "3" and the room's name "201".
    EXPECT_EQ(found.at(1).toList().value(0).toString(), "3栋 201号");
    EXPECT_FALSE(server.receivedRequests().isEmpty());
    EXPECT_TRUE(contextsOf(4, 4).value(0).contains("student_name"));

    // The rooms' reply is not JSON: the search failed, it did not find nobody.
    server.queueReplyText(R"({"command":4,"command2":4,"context":"{\"list\":[{\"room_id\":7}]}"})");
    // Queued replies are used up in order and before the handlers above. The first one answers the
    // student query, so this one meets the room query that follows it.
    server.queueReplyText("not json");
    EXPECT_FALSE(outcome([&](auto ok, auto failed) {
        AttendanceRequests::requestStudenName(
            "甲", [ok](const QVariantList&) { ok(); }, [failed](const Error&) { failed(); });
    }));
}

TEST_F(AttendanceRequestTest, LeavePagesAndCountClearingSendTheIdentity)
{
    // One leave note under the key the builder reads the list from. The same reply serves both
    // identities, so what differs between the two rounds is the request.
    server.setHandler(16, 1, [](const QVariantMap&) {
        return QVariantMap{{"getAskLeaveListEntityResultReturn",
                            QVariantList{QVariantMap{{"id", 5}, {"status", 1}, {"remark", "病"}}}}};
    });
    server.setHandler(18, 14, [](const QVariantMap&) { return QVariantMap{{"res", 1}}; });
    for (const QVariantMap& identity : {kTeacher, kParent}) {
        signIn({identity});
        // Drops the requests of the previous round, so that value(0) below is the one sent for
        // this identity.
        server.clearRecords();
        AttendanceRequests::LeaveList notes;
        EXPECT_TRUE(outcome([&](auto ok, auto) {
            AttendanceRequests::requestAskForLeaveStatus(
                0, {}, 2,
                [&notes, ok](const AttendanceRequests::LeaveList& n) {
                    notes = n;
                    ok();
                },
                {});
        }));
        ASSERT_EQ(notes.size(), 1);
        EXPECT_EQ(notes.at(0).id, 5);
        EXPECT_EQ(notes.at(0).remark, "病");
        const QVariantMap page = contextsOf(16, 1).value(0);
        const bool parent = identity == kParent;
        // A teacher's leave page sends 0 although the identity holds 9; a parent's sends the
        // child's 31.
        EXPECT_EQ(page.value("uid_child").toInt(), parent ? 31 : 0);
        EXPECT_EQ(page.value("uid").toString(), identity.value("uid").toString());
        // The page number passed in goes out as it is, together with a fixed size of 20.
        EXPECT_EQ(page.value("index").toInt(), 2);
        EXPECT_EQ(page.value("size").toInt(), 20);

        EXPECT_TRUE(outcome([&](auto ok, auto failed) {
            UnreadClearRequests::requestRemoveNotiTipsNumber(
                nullptr, 6, [ok, failed](const Result<bool>& cleared) {
                    // A result without a value and a value of false both count as failed, so
                    // outcome is true only when the service's reply was read as cleared.
                    cleared.value.value_or(false) ? ok() : failed();
                });
        }));
        const QVariantMap clear = contextsOf(18, 14).value(0);
        EXPECT_EQ(clear.value("uid_child").toInt(), parent ? 31 : 9); // unchanged
        EXPECT_EQ(clear.value("message_type_id").toInt(), 6);
    }
}

// Every request of the builder against the key types the service reads: a builder that sends
// a key with the wrong type (an id as a number where the service reads text, say) is refused
// by the sandbox as by the service, and fails here.
TEST_F(AttendanceRequestTest, EveryRequestSendsTheKeyTypesTheServiceReads)
{
    // The lambdas in the table hold these values by reference, so they are declared ahead of it
    // and must live until the loop has run the last case.
    const auto classes = TeacherSharedSelections::ClassList{schoolClass("10", "10班", 1)};
    const auto buckets = TeacherSharedSelections::TimeList{bucket(3)};
    const auto rooms = AttendanceRequests::RoomList{
        TeacherRoomModel::fromDictionary({{"id", 1101}, {"dom_id", 1}})};
    const QString day = QStringLiteral("2026-12-11");
    // Each row names the command pair expected, the identity to sign in with and the call that
    // sends it. The callbacks are left empty because the request is checked here, not the answer.
    // A new request needs its own row to be covered.
    const RequestCase cases[] = {
        {4, 6, kTeacher, [] { TeacherSelectionRequests::netWorkRequestTimeBucket(0, {}, {}); }},
        {4, 7, kTeacher,
         [&] { AttendanceRequests::requestDailyAttendanceResult(day, buckets, classes, {}, {}); }},
        {4, 14, kTeacher,
         [] { AttendanceRequests::requestPermissionsAllDormitorySuccess({}, {}); }},
        {4, 9, kTeacher,
         [&] { AttendanceRequests::requestClassPermissionsAllDormitory(classes, {}, {}); }},
        {4, 11, kTeacher,
         [&] {
             AttendanceRequests::requestDontChooseDormitoryAttendance(classes, day, buckets, {},
                                                                      {});
         }},
        {4, 10, kTeacher,
         [&] {
             AttendanceRequests::requestChooseDormitoryAttendance(classes, rooms, day, buckets, {},
                                                                  {});
         }},
        {4, 18, kTeacher,
         [&] { AttendanceRequests::requestAttendanceResult(day, buckets, classes, 2, {}, {}); }},
        {4, 19, kTeacher,
         [&] {
             // The room id is passed as text here, unlike the numeric id of the room model above.
             AttendanceRequests::requestSingleDormitoryAttendanceResultRoomId("1101", classes, day,
                                                                              buckets, {}, {});
         }},
        {4, 5, kTeacher,
         [&] {
             // The student's uid is a number in this map, so the builder has to turn it into
             // whatever type the service reads.
             AttendanceRequests::requestStudentList({QVariantMap{{"uid", 2001}}}, day, {}, {});
         }},
        {4, 4, kTeacher, [] { AttendanceRequests::requestStudenName("张", {}, {}); }},
        {16, 1, kTeacher, [] { AttendanceRequests::requestAskForLeaveStatus(0, {}, 0, {}, {}); }},
        {16, 1, kParent, [] { AttendanceRequests::requestAskForLeaveStatus(-1, {}, 0, {}, {}); }},
        {18, 14, kTeacher, [] { UnreadClearRequests::requestRemoveNotiTipsNumber(nullptr, 12); }},
        {4, 3, kParent, [&] { AttendanceRequests::requestParentMonth(nullptr, 0, "2026-12", {}); }},
        {4, 1, kParent, [&] { AttendanceRequests::requestParentDayLog(nullptr, 0, day, {}); }},
        {4, 2, kParent, [&] { AttendanceRequests::requestParentDayLog(nullptr, 2, day, {}); }},
        {4, 15, kParent, [&] { AttendanceRequests::requestChildRoom(nullptr, {}); }},
        {16, 2, kTeacher, [&] { LeaveWriteRequests::decide(nullptr, 7, 1, {}); }},
        {16, 5, kTeacher, [&] { AttendanceRequests::requestClassStudents(nullptr, "10", {}); }},
        {16, 6, kTeacher, [&] { AttendanceRequests::requestLeaveDetail(nullptr, 7, {}); }},
        {16, 7, kParent, [&] { LeaveWriteRequests::deleteNote(nullptr, 7, {}); }},
    };
    for (const RequestCase& c : cases) {
        expectServiceKeyTypes(c.command, c.command2, c.identity, c.send);
    }
}
