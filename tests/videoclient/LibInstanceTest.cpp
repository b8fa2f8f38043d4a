#include "videoclient/LibInstance.h"
#include "videoclient/LibLoginAnswer.h"

#include "sandbox/VideoPlatformServer.h"

#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <thread>

namespace
{

// Waits for what the session's threads do; the cap is only for a run that has gone wrong, so it
// leaves a slow or busy machine ample room.
bool waitUntil(const std::function<bool()>& condition, int timeoutMs = 30000)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < deadline) {
        if (condition()) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return condition();
}

struct Session {
    LibInstance* instance = Lib_InitLibInstance();
    ~Session() { Lib_FreeLibInstance(instance); }

    int login(const sandbox::VideoPlatformServer& server, std::string user = "12",
              std::string password = "12", int tickMs = 20)
    {
        // Short steps so that a heartbeat round takes a fraction of a second.
        instance->timings.tickMs = tickMs;
        instance->timings.ticksPerRound = 2;
        instance->timings.heartbeatEveryMs = 50;
        instance->timings.heartbeatAnswerMs = 100;
        instance->timings.receiveWaitMs = 100;
        return Lib_RequestLogin(instance, "127.0.0.1", server.port(), user.data(), password.data());
    }
};

TEST(LibInstanceTest, LoginAnswersTheServersCode)
{
    sandbox::VideoPlatformServer server;
    ASSERT_TRUE(server.start());

    Session accepted;
    EXPECT_EQ(accepted.login(server), 0);
    EXPECT_STREQ(Lib_DomainId(accepted.instance), "1001");
    EXPECT_STREQ(Lib_AreaId(accepted.instance), "3205");
    EXPECT_EQ(accepted.login(server), -11);

    // A second session beside the first keeps its own name: the first one's stays.
    Session refused;
    EXPECT_EQ(refused.login(server, "99", "12"), 401);
    EXPECT_FALSE(Lib_IsLoggedIn(refused.instance));
    EXPECT_TRUE(Lib_IsLoggedIn(accepted.instance));
    EXPECT_STREQ(accepted.instance->params.user, "12");

    // Names longer than the protocol's field are refused, not cut.
    Session tooLong;
    EXPECT_EQ(tooLong.login(server, std::string(30, '1')), -1);
}

TEST(LibInstanceTest, ClosedPortAndUnknownHostFail)
{
    sandbox::VideoPlatformServer server;
    ASSERT_TRUE(server.start());
    const quint16 port = server.port();
    server.stop();
    Session session;
    char user[] = "12";
    char password[] = "12";
    EXPECT_EQ(Lib_RequestLogin(session.instance, "127.0.0.1", port, user, password), -1);
    EXPECT_EQ(Lib_RequestLogin(session.instance, "NULL", port, user, password), -1);
    EXPECT_EQ(session.instance->connection, nullptr);
}

TEST(LibInstanceTest, HeartbeatsKeepTheSessionAndFourFailuresReconnect)
{
    sandbox::VideoPlatformServer server;
    ASSERT_TRUE(server.start());
    Session session;
    ASSERT_EQ(session.login(server), 0);
    EXPECT_TRUE(waitUntil([&] { return server.heartbeats() >= 3; }));
    EXPECT_EQ(server.logins(), 1);

    server.setAnswerHeartbeats(false);
    // Four unanswered heartbeats: logout, close, and a new login on a new connection.
    EXPECT_TRUE(waitUntil([&] { return server.logins() >= 2; }));
    // The logout comes on the old connection, which the server may read after the new login.
    EXPECT_TRUE(waitUntil([&] { return server.logouts() >= 1; }));
    server.setAnswerHeartbeats(true);
    EXPECT_TRUE(waitUntil([&] { return Lib_IsLoggedIn(session.instance); }));
}

TEST(LibInstanceTest, AServerThatDropsTheConnectionIsLoggedInAgain)
{
    sandbox::VideoPlatformServer server;
    ASSERT_TRUE(server.start());
    Session session;
    ASSERT_EQ(session.login(server), 0);
    server.dropConnections();
    EXPECT_TRUE(waitUntil([&] { return server.logins() >= 2; }));
    EXPECT_TRUE(waitUntil([&] { return Lib_IsLoggedIn(session.instance); }));
}

TEST(LibInstanceTest, EndingTheSessionLogsOutAndStopsItsThreads)
{
    sandbox::VideoPlatformServer server;
    ASSERT_TRUE(server.start());
    {
        Session session;
        // Steps of an hour: the threads sleep through the whole test, so only a stop that wakes
        // them can return here.
        ASSERT_EQ(session.login(server, "12", "12", 3600 * 1000), 0);
        Lib_FreeLibInstance(session.instance);
        session.instance = nullptr;
    }
    EXPECT_TRUE(waitUntil([&] { return server.logouts() == 1; }));
}

TEST(LibInstanceTest, ALoginOnALostSessionEndsItsThreadsAndStartsItsOwn)
{
    auto server = std::make_unique<sandbox::VideoPlatformServer>();
    ASSERT_TRUE(server->start());
    const quint16 port = server->port();
    Session session;
    ASSERT_EQ(session.login(*server), 0);
    // The server goes away: the session is lost, and its threads keep trying to log in again.
    server.reset();
    ASSERT_TRUE(waitUntil([&] { return !Lib_IsLoggedIn(session.instance); }));
    char user[] = "12";
    char password[] = "12";
    EXPECT_EQ(Lib_RequestLogin(session.instance, "127.0.0.1", port, user, password), -1);

    sandbox::VideoPlatformServer again;
    ASSERT_TRUE(again.start(port));
    EXPECT_EQ(Lib_RequestLogin(session.instance, "127.0.0.1", port, user, password), 0);
    EXPECT_TRUE(Lib_IsLoggedIn(session.instance));
    // The new threads keep the new session.
    EXPECT_TRUE(waitUntil([&] { return again.heartbeats() >= 2; }));
    EXPECT_EQ(again.logins(), 1);
}

TEST(LibInstanceTest, LoginAnswersAreReadFromTheirXml)
{
    const struct {
        const char* body;
        int result;
        const char* domain;
    } cases[] = {
        {"<M><result code=\"0\"/><DomainID>d1 extra</DomainID><AreaID>a1</AreaID></M>", 0, "d1"},
        {"<M><result code=\"00\"/></M>", 0, ""},
        {"<M><result code=\"7\"/></M>", 7, ""},
        {"<M><result code=\"0\"/><DomainID>d1</DomainID></M>", -1, "d1"},
        {"<M><result/></M>", -1, ""},
        {"not xml", -1, ""},
        {"", -1, ""},
    };
    for (const auto& c : cases) {
        LibLoginAnswer answer;
        EXPECT_EQ(Lib_ReadLoginAnswer(c.body, &answer), c.result) << c.body;
        EXPECT_STREQ(answer.domainId, c.domain) << c.body;
    }
}

TEST(LibInstanceTest, TimeoutsStayWithinTheirRange)
{
    LibInstance instance;
    const struct {
        std::int64_t given;
        std::int64_t kept;
    } cases[] = {{20000, 10000}, {15000, 15000}, {4999, 5000}, {7000, 7000}};
    for (const auto& c : cases) {
        Lib_SetTimeout(&instance, c.given);
        EXPECT_EQ(instance.replyTimeoutMs, c.kept) << c.given;
    }
}

} // namespace
