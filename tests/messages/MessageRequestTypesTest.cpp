// The notice, contact and message requests against the key types the service reads, for a
// teacher and a parent whose identities came from the service with their ids as numbers (as
// the identity reply gives them): every id the user is named by still goes out as text.
#include "messages/ContactsRequests.h"
#include "messages/ConversationListParamModel.h"
#include "messages/InternalMessageRequests.h"
#include "messages/NoticeRequests.h"
#include "sandbox/KeyTypes.h"
#include "session/IdentityServerFixture.h"
#include "support/TestSupport.h"
#include "write/WriteResult.h"

namespace
{

// The uids are numbers here on purpose, so a request that passes one on unconverted shows up as a
// fault. A user_type of 0 is the teacher and 1 the parent; only the parent has a uid_child other
// than 0.
const QVariantMap kTeacher{{"uid", 1003}, {"user_type", 0}, {"school_id", 5}, {"uid_child", 0}};
const QVariantMap kParent{{"uid", 2001}, {"user_type", 1}, {"school_id", 5}, {"uid_child", 31}};

// Gives a context that was only built, not sent, the outer shape of a request, so that the key
// check can tell by the command pair which one it is.
QVariantMap request(int command, int command2, const QVariantMap& context)
{
    return {{"command", command}, {"command2", command2}, {"context", context}};
}

} // namespace

class MessageRequestTypesTest : public IdentityServerFixture
{
};

TEST_F(MessageRequestTypesTest, TheScreensRequestsKeepTheServicesKeyTypes)
{
    // Everything below runs once per identity, as the builders take the user from the session and
    // not from an argument.
    for (const QVariantMap& identity : {kTeacher, kParent}) {
        signIn({identity});
        SCOPED_TRACE(identity.value("user_type").toInt() == 0 ? "teacher" : "parent");
        // Drops what signing in sent; otherwise the count awaited below would be reached before
        // the notice requests had arrived.
        server.clearRecords();
        // The notice builders' own requests, as the screens send them, reach the service.
        int sent = 0;
        // requestList reports whether it sent anything, so it adds to the count only when it did.
        // requestDetail is counted each time, which makes at most 12 requests from this loop.
        for (int type = 1; type <= 6; ++type) {
            sent += NoticeRequests::requestList(nullptr, type, 17, QStringLiteral("会"),
                                                [](const auto&) {})
                        ? 1
                        : 0;
            NoticeRequests::requestDetail(nullptr, QStringLiteral("5001"), type,
                                          [](const auto&) {});
            ++sent;
        }
        NoticeRequests::deleteNotice(nullptr, true, QStringLiteral("7001"),
                                     [](const WriteResult&) {});
        NoticeRequests::deleteNotice(nullptr, false, QStringLiteral("5001"),
                                     [](const WriteResult&) {});
        NoticeRequests::requestReadStatus(nullptr, QStringLiteral("5001"), 1, [](const auto&) {});
        // The two deletes and the read status.
        sent += 3;
        // Requests arrive asynchronously. Checking the faults before the full count is in would
        // pass over the late ones.
        EXPECT_TRUE(
            testsupport::waitUntil([&] { return int(server.receivedRequests().size()) >= sent; }));
        EXPECT_EQ(server.keyTypeFaults(), QStringList());

        // The publish contexts and the conversation list's parameters, as built.
        const QList<QVariantMap> requests{
            request(10, 4,
                    NoticeRequests::publishContext(false, {}, "正文", "1,2,", {}, true,
                                                   "2026-12-11 08:00:00", "a.png,b.png,", true,
                                                   "标题")),
            request(10, 5,
                    NoticeRequests::publishContext(true, "7001", "正文", " ", "3", false,
                                                   "2026-12-11 08:00:00", {}, false, "标题")),
            request(12, 1, ConversationListParamModel().toDictionary())};
        // These contexts never reach the server, so they are checked directly. They are built
        // inside the identity loop because the conversation list's parameters depend on who is
        // signed in.
        for (const QVariantMap& r : requests) {
            EXPECT_EQ(sandbox::KeyTypes::faults(r), QStringList())
                << r.value("command").toInt() << "/" << r.value("command2").toInt();
        }
    }
}

TEST_F(MessageRequestTypesTest, TheContactRequestsKeepTheServicesKeyTypes)
{
    struct Case {
        int command2;
        // Refers to one of the two constants above, which outlive this table.
        const QVariantMap& identity;
        std::function<void(const std::shared_ptr<UserIdentity>&)> send;
    };
    const Case cases[] = {
        {1, kParent,
         [](const auto& id) {
             ContactsRequests::requestParentGetTeachersContactsWithUserIdentity(nullptr, id, 1000,
                                                                                0, {});
         }},
        {2, kTeacher,
         [](const auto& id) {
             ContactsRequests::requestTeacherGetParentsContactsWithUserIdentity(
                 nullptr, id, qint64(12), 10000, 0, 3, {});
         }},
        {3, kTeacher,
         [](const auto& id) {
             ContactsRequests::requestTeacherGetTeachersContactsWithUserIdentity(nullptr, id, 10000,
                                                                                 0, {});
         }},
    };
    for (const Case& c : cases) {
        // The identity is fetched inside the callback, when the helper runs it, and not while the
        // table is being built.
        expectServiceKeyTypes(11, c.command2, c.identity,
                              [&c] { c.send(BaseUser::shareInstance().userIdentity()); });
        // The identities hold numeric uids, so a string here proves the conversion. If no request
        // was recorded, value(0) is an empty map, the type is unknown and the check fails without
        // a crash.
        EXPECT_EQ(contextsOf(11, c.command2).value(0).value("uid").typeId(), QMetaType::QString);
    }
}
