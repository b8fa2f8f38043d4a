// The log-in, identity, unread-count and teacher summary requests against the key types the
// service reads, for identities that came from the service with their ids as numbers: the
// identity's uid still goes out as text, the counts and flags as numbers.
#include "app/home/UnreadCountRequests.h"
#include "app/login/LoginRequests.h"
#include "app/settings/SettingsRequests.h"
#include "app/summary/TeacherSummaryRequests.h"
#include "common/CrashReportRequests.h"
#include "session/IdentityServerFixture.h"

namespace
{

const QVariantMap kTeacher{{"uid", 1003}, {"user_type", 0}, {"school_id", 5}, {"uid_child", 0}};
const QVariantMap kParent{{"uid", 2001}, {"user_type", 1}, {"school_id", 5}, {"uid_child", 31}};

const auto kIgnore = [](auto&&...) {};

std::shared_ptr<UserIdentity> current()
{
    return BaseUser::shareInstance().userIdentity();
}

} // namespace

class AppRequestTypesTest : public IdentityServerFixture
{
};

TEST_F(AppRequestTypesTest, EveryRequestSendsTheKeyTypesTheServiceReads)
{
    using Summary = TeacherSummaryRequests;
    const RequestCase cases[] = {
        {3, 1, kTeacher, [] { LoginRequests::login(nullptr, "13800000000", "pw", 3, kIgnore); }},
        {3, 5, kTeacher,
         [] { LoginRequests::requestAuthCode(nullptr, "13800000000", 1, kIgnore); }},
        {3, 6, kTeacher,
         [] { LoginRequests::checkAuthCode(nullptr, "13800000000", 0, "1234", kIgnore); }},
        {3, 30, kTeacher,
         [] { LoginRequests::registerAccount(nullptr, "13800000000", "pw", kIgnore); }},
        {3, 7, kTeacher, [] { LoginRequests::changePassword(nullptr, 1003, "pw", 1, kIgnore); }},
        {1, 4, kTeacher,
         [] {
             CrashReportRequests::sendReport(nullptr, "设备", "6.0", "1.0", "原因-()", kIgnore);
         }},
        // The log-in reply's "res" goes back as it came, a number.
        {3, 2, kTeacher, [] { LoginRequests::requestBaseInfo(nullptr, qint64(1003), kIgnore); }},
        {3, 3, kTeacher, [] { LoginRequests::requestIdentities(nullptr, qint64(1003), kIgnore); }},
        {3, 11, kTeacher,
         [] {
             SettingsRequests::saveUserName(nullptr, BaseUser::shareInstance().resText(), "新名",
                                            kIgnore);
         }},
        {3, 34, kParent, [] { LoginRequests::chooseIdentity(*current()); }},
        {3, 34, kTeacher, [] { LoginRequests::chooseIdentity(*current()); }},
        {7, 48, kParent,
         [] { UnreadCountRequests::getNotReadGroupCountWithBlock(nullptr, kIgnore); }},
        {18, 14, kParent,
         [] { UnreadCountRequests::deleteUnReadMessageWithMessageType(nullptr, 4, kIgnore); }},
        {4, 17, kTeacher,
         [] { Summary::requestLastAttendanceWithType(nullptr, current(), 2, kIgnore); }},
        {3, 31, kTeacher,
         [] { Summary::requestLatestMessageWithType(nullptr, current(), 1, kIgnore); }},
        {5, 9, kTeacher, [] { Summary::requestTeacherHomeworkWithBlock(nullptr, kIgnore); }},
    };
    for (const RequestCase& c : cases) {
        expectServiceKeyTypes(c.command, c.command2, c.identity, c.send);
    }
}
