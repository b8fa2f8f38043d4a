// The homework, exam and timetable requests against the key types the service reads, for a
// teacher and a parent whose identities came from the service with their ids as numbers: the
// user's id still goes out as text, and a day or class the client lacks goes out as null.
#include "sandbox/KeyTypes.h"
#include "session/IdentityServerFixture.h"
#include "study/ExamRequests.h"
#include "study/HomeworkRequests.h"
#include "study/TimetableRequests.h"

#include <QDate>

namespace
{

// The rows of the request table further down hold references to these maps, so the maps have to
// outlive the tests; as namespace constants they do.
const QVariantMap kTeacher{{"uid", 1003}, {"user_type", 0}, {"school_id", 5}, {"uid_child", 0}};
// No class: the exam list and timetable send a null class.
const QVariantMap kParent{{"uid", 2001}, {"user_type", 1}, {"school_id", 5}, {"uid_child", 31}};
// Differs from the parent above only in class_id. The pair therefore runs parent requests once
// with the class absent and once with it present as a number.
const QVariantMap kParentOfAClass{
    {"uid", 2001}, {"user_type", 1}, {"school_id", 5}, {"uid_child", 31}, {"class_id", 12}};

} // namespace

class StudyRequestTypesTest : public IdentityServerFixture
{
};

TEST_F(StudyRequestTypesTest, HomeworkListsAndWritesKeepTheServicesKeyTypes)
{
    // The context builders below take no identity argument, so the session must hold the teacher
    // before the list is built.
    signIn({kTeacher});
    // Each pair is a command2 and the context sent under it. The calls vary which arguments are
    // empty and whether the comma lists have one entry, several or a trailing comma, so that both
    // the filled and the missing form of a key get checked.
    const QList<QPair<int, QVariantMap>> contexts{
        {1, HomeworkRequests::listContext(1, 1, {}, {}, {})},
        {1, HomeworkRequests::listContext(1, 2, {}, "2026-12-11", "3,4")},
        {2, HomeworkRequests::listContext(0, 1, "5", {}, {})},
        {2, HomeworkRequests::listContext(0, 2, "5,6", "2026-12-11", "3")},
        {5, HomeworkRequests::publishContext(false, {}, "作业", "5,", "3,", true,
                                             "2026-12-11 08:00:00", "a.png,")},
        {4, HomeworkRequests::publishContext(true, "88", "作业", "5,", "3", false,
                                             "2026-12-11 08:00:00", {})},
    };
    for (const auto& [command2, context] : contexts) {
        // The check takes the whole request, so each context is wrapped with its command pair
        // first. Comparing with an empty list makes a failure print the faults themselves, and the
        // label, such as 5/2, tells which pair they belong to.
        const QVariantMap request{{"command", 5}, {"command2", command2}, {"context", context}};
        EXPECT_EQ(sandbox::KeyTypes::faults(request), QStringList()) << "5/" << command2;
    }
}

TEST_F(StudyRequestTypesTest, ExamTimetableAndMonthRequestsKeepTheServicesKeyTypes)
{
    // One request to send: the command pair it must go out under, the identity to send it as, and
    // the call. The call receives the identity even where the request function takes none, so that
    // all rows share one signature.
    struct Case {
        int command;
        int command2;
        const QVariantMap& identity;
        std::function<void(const std::shared_ptr<UserIdentity>&)> send;
    };
    // Declared before the table because a row captures it by reference; it must stay alive until
    // the loop has finished.
    ExamEntryModel exam;
    exam.exam_id = 41;
    const Case cases[] = {
        {6, 3, kTeacher,
         [](const auto& id) {
             ExamRequests::requestExamResultsWithUserIdentity(nullptr, id, 0, "2026-12-11", 0, 10,
                                                              {});
         }},
        {6, 1, kParent,
         [](const auto& id) {
             // The same function as in the row above, with 1 instead of 0 as its third argument,
             // is expected under 6/1 instead of 6/3.
             ExamRequests::requestExamResultsWithUserIdentity(nullptr, id, 1, "2026-12-11", 0, 10,
                                                              {});
         }},
        {6, 1, kParentOfAClass,
         [](const auto& id) {
             ExamRequests::requestParentGetStudentExamListWithUserIdentity(nullptr, id, {});
         }},
        {6, 10, kTeacher,
         [&exam](const auto& id) {
             ExamRequests::requestGradeStatisticsWithUserIdentity(nullptr, id, 0, exam, 0, 0, {});
         }},
        {8, 1, kParent,
         [](const auto&) { TimetableRequests::requestTimetableOfScreen(nullptr, {}, {}); }},
        {8, 1, kParentOfAClass,
         [](const auto&) { TimetableRequests::requestWithTimetableWithClassId(nullptr, {}, {}); }},
        {8, 2, kTeacher,
         [](const auto&) { TimetableRequests::requestTimetableOfScreen(nullptr, "12", {}); }},
        {5, 6, kTeacher,
         [](const auto&) {
             HomeworkRequests::netWorkWithDate_Month(nullptr, QDate(2026, 12, 11), "5,6", "3", {});
         }},
        {5, 6, kParentOfAClass,
         [](const auto&) {
             // The teacher's month request again, now with empty lists; the command pair stays
             // 5/6.
             HomeworkRequests::netWorkWithDate_Month(nullptr, QDate(2026, 12, 11), {}, {}, {});
         }},
    };
    for (const Case& c : cases) {
        // The session's identity is read inside the closure, when the request is sent, and not
        // while the table is built. It is thus the one current at that moment.
        expectServiceKeyTypes(c.command, c.command2, c.identity,
                              [&c] { c.send(BaseUser::shareInstance().userIdentity()); });
    }
}
