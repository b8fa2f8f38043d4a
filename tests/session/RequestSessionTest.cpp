// The shared session as the request layer sees it: its token and the chosen identity's school
// go out with every request, and a logged-in-elsewhere reply logs out after the notice.
#include "IdentityServerFixture.h"

#include "platform/NotificationCenter.h"

#include <atomic>

using testsupport::processEventsFor;
using testsupport::waitUntil;

namespace
{

class RequestSessionTest : public IdentityServerFixture
{
protected:
    // Sends command pair 3/1 without overlay or alert and waits for its answer.
    std::optional<QVariantMap> send()
    {
        std::optional<QVariantMap> reply;
        std::atomic<bool> done{false};
        Connector::writeDataWithParameter(
            {{"command", 3}, {"command2", 1}, {"context", QVariantMap()}}, false, true, true,
            [&](std::optional<QVariantMap> r, std::optional<Error>) {
                reply = std::move(r);
                done = true;
            });
        EXPECT_TRUE(waitUntil([&] { return done.load(); }));
        return reply;
    }
};

TEST_F(RequestSessionTest, TokenAndSchoolOfTheChosenIdentityGoOut)
{
    server.setHandler(3, 1, [](const QVariantMap&) { return QVariantMap{{"res", 1}}; });
    send();
    const QVariantMap anonymous = server.receivedRequests().last().json;
    EXPECT_FALSE(anonymous.contains("token"));
    EXPECT_FALSE(anonymous.contains("school_id"));

    signIn({{{"uid", "1003"}, {"user_type", 0}, {"school_id", 77}},
            {{"uid", "1003"}, {"user_type", 1}, {"school_id", 78}}},
           1);
    send();
    const QVariantMap signedIn = server.receivedRequests().last().json;
    EXPECT_EQ(signedIn.value("token").toString(), "token");
    EXPECT_EQ(signedIn.value("school_id").toInt(), 78);
}

TEST_F(RequestSessionTest, LoggedInElsewhereLogsOutAfterTheNotice)
{
    signIn({{{"uid", "1003"}, {"user_type", 0}, {"school_id", 77}}});
    presenter->setAutoDismissDelay(100);
    QObject receiver;
    std::vector<QString> posted;
    NotificationCenter::defaultCenter().addObserver(
        "lumapost.popToRootRequested", &receiver,
        [&posted](const Notification& n) { posted.push_back(n.name); });
    server.queueReplyText(R"({"command":1,"command2":1,"context":"{\"res\":0}"})");
    ASSERT_TRUE(send().has_value());
    EXPECT_EQ(BaseUser::shareInstance().tokenText(), "token"); // not before the notice closes
    EXPECT_TRUE(waitUntil([this] { return alertTexts() == QStringList{"你的账号在别处上线！"}; }));
    ASSERT_TRUE(waitUntil([&] { return posted.size() == 1; }));
    EXPECT_TRUE(BaseUser::shareInstance().tokenText().isEmpty());
    EXPECT_EQ(BaseUser::shareInstance().userIdentity(), nullptr);
    // The identities stay for the next login.
    ASSERT_TRUE(BaseUser::shareInstance().userIndentityArr().has_value());
    EXPECT_EQ(BaseUser::shareInstance().userIndentityArr()->size(), 1);
    processEventsFor(20);
}

} // namespace
