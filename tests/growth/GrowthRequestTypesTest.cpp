// The growth-record and activity requests against the key types the service reads, for a
// teacher and a parent whose identities came from the service with their ids as numbers: the
// user's id still goes out as text, record ids as the service reads each pair's.
#include "growth/activity/ActivityRequests.h"
#include "growth/record/GrowthRecordRequests.h"
#include "session/IdentityServerFixture.h"

namespace
{

const QVariantMap kTeacher{{"uid", 1003}, {"user_type", 0}, {"school_id", 5}, {"uid_child", 0}};
const QVariantMap kParent{{"uid", 2001}, {"user_type", 1}, {"school_id", 5}, {"uid_child", 31}};

const auto kIgnore = [](auto&&...) {};

} // namespace

class GrowthRequestTypesTest : public IdentityServerFixture
{
};

TEST_F(GrowthRequestTypesTest, EveryRequestSendsTheKeyTypesTheServiceReads)
{
    using Growth = GrowthRecordRequests;
    struct Case {
        int command;
        int command2;
        std::function<void()> send;
    };
    const Case cases[] = {
        {18, 5,
         [] {
             Growth::list(nullptr, {0, 0, 10, "31,32"}, kIgnore);
         }},
        {18, 5,
         [] {
             Growth::list(nullptr, {1, 2, 10, {}}, kIgnore);
         }},
        {18, 5,
         [] {
             Growth::list(nullptr, {3, 0, 10, {}}, kIgnore);
         }},
        {18, 11, [] { Growth::unreadCount(nullptr, kIgnore); }},
        {18, 10, [] { Growth::record(nullptr, "77", kIgnore); }},
        {18, 2, [] { Growth::comments(nullptr, "77", kIgnore); }},
        {18, 12, [] { Growth::unreadList(nullptr, kIgnore); }},
        {18, 13, [] { Growth::markRead(nullptr, "9", kIgnore); }},
        {18, 7, [] { Growth::like("77", kIgnore); }},
        {18, 9, [] { Growth::unlike("77", kIgnore); }},
        {18, 1, [] { Growth::comment("77", "好", kIgnore); }},
        {18, 6, [] { Growth::deleteRecord("77", kIgnore); }},
        {18, 3, [] { Growth::deleteComment("12", kIgnore); }},
        {9, 1, [] { ActivityRequests::requestList(nullptr, 0, kIgnore); }},
        {9, 12, [] { ActivityRequests::requestLiked(nullptr, 4, kIgnore); }},
        {9, 13, [] { ActivityRequests::like(nullptr, 4, false, kIgnore); }},
        {9, 10, [] { ActivityRequests::like(nullptr, 4, true, kIgnore); }},
        {9, 8, [] { ActivityRequests::comment(nullptr, 4, "好", kIgnore); }},
    };
    for (const QVariantMap& identity : {kTeacher, kParent}) {
        for (const Case& c : cases) {
            expectServiceKeyTypes(c.command, c.command2, identity, c.send);
        }
    }
}
