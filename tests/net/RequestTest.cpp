// The reply plumbing above Connector against the in-process sandbox: a reply reaches the block
// of a live owner, never the block of an owner that has gone, and failures reach the block too.
// Also the numbering that drops superseded replies.
#include "net/Request.h"
#include "net/Client.h"
#include "net/Connector.h"
#include "net/GateTransport.h"
#include "net/RequestSerial.h"
#include "platform/UserDefaults.h"
#include "sandbox/SandboxServer.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QObject>

#include <memory>

using testsupport::processEventsFor;
using testsupport::waitUntil;

namespace
{

struct Seen {
    int calls = 0;
    Reply reply;
};

ReplyBlock recordInto(const std::shared_ptr<Seen>& seen)
{
    return [seen](const Reply& reply) {
        seen->reply = reply;
        ++seen->calls;
    };
}

// No overlay and no alert: the tie is what is under test, not the presenters.
RequestOptions quiet()
{
    RequestOptions options;
    options.useIndicator = false;
    options.useErrorAlertView = false;
    return options;
}

class RequestTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        UserDefaults::standardUserDefaults().setBool(true, "com.isReachabilityKey");
        GateTransport::resetForTesting();
        GateTransport::setTimeoutsForTesting(5000, 5000);
        ASSERT_TRUE(server.start());
        server.setHandler(3, 1, [](const QVariantMap& request) {
            return QVariantMap{{"res", request.value("context").toMap().value("n").toInt()}};
        });
        Connector::setGateAddress("127.0.0.1", server.gatePort());
    }

    void TearDown() override
    {
        server.stop();
        Client::shareInstance().operationQueue().waitUntilAllOperationsAreFinished();
        processEventsFor(20);
        GateTransport::resetForTesting();
    }

    // Every request sent so far has been answered and its reply delivered (or dropped).
    void settle()
    {
        Client::shareInstance().operationQueue().waitUntilAllOperationsAreFinished();
        processEventsFor(50);
    }

    sandbox::SandboxServer server;
};

} // namespace

TEST_F(RequestTest, ReplyReachesALiveOwnerOrNoOwnerButNotAGoneOne)
{
    auto live = std::make_unique<QObject>();
    auto gone = std::make_unique<QObject>();
    auto toLive = std::make_shared<Seen>();
    auto toGone = std::make_shared<Seen>();
    auto unowned = std::make_shared<Seen>();

    Request::send(live.get(), Request::make(3, 1, {{"n", 1}}), quiet(), recordInto(toLive));
    Request::send(gone.get(), Request::make(3, 1, {{"n", 2}}), quiet(), recordInto(toGone));
    Request::send(nullptr, Request::make(3, 1, {{"n", 3}}), quiet(), recordInto(unowned));
    gone.reset();

    ASSERT_TRUE(waitUntil([&] { return toLive->calls == 1 && unowned->calls == 1; }));
    settle();
    EXPECT_EQ(server.receivedRequests().size(), 3); // the gone owner's request still went out
    EXPECT_EQ(toGone->calls, 0);
    EXPECT_EQ(toLive->calls, 1);
    EXPECT_FALSE(toLive->reply.failed());
    EXPECT_EQ(toLive->reply.res().toInt(), 1);
    EXPECT_EQ(unowned->reply.res().toInt(), 3);
}

TEST_F(RequestTest, FailureReachesTheOwnersBlockAsAnError)
{
    QObject owner;
    auto seen = std::make_shared<Seen>();
    server.queueMisbehaviour(sandbox::Misbehaviour::CloseEarly);
    Request::send(&owner, Request::make(3, 1, {{"n", 1}}), quiet(), recordInto(seen));

    ASSERT_TRUE(waitUntil([&] { return seen->calls == 1; }));
    EXPECT_TRUE(seen->reply.failed());
    EXPECT_FALSE(seen->reply.reply.has_value());
    EXPECT_EQ(seen->reply.error->domain, "com.network.error");
    EXPECT_FALSE(seen->reply.res().isValid());
}

// A screen sends before it builds what its block touches: the refusal of a request made while
// the network is down must wait for the event loop, and an owner gone by then hears nothing.
TEST_F(RequestTest, NoNetworkAnswersOnTheEventLoopNeverInsideSend)
{
    UserDefaults::standardUserDefaults().setBool(false, "com.isReachabilityKey");
    QObject owner;
    auto gone = std::make_unique<QObject>();
    auto seen = std::make_shared<Seen>();
    auto toGone = std::make_shared<Seen>();
    Request::send(&owner, Request::make(3, 1, {{"n", 1}}), quiet(), recordInto(seen));
    Request::send(gone.get(), Request::make(3, 1, {{"n", 2}}), quiet(), recordInto(toGone));
    EXPECT_EQ(seen->calls, 0);
    gone.reset();

    ASSERT_TRUE(waitUntil([&] { return seen->calls == 1; }));
    settle();
    EXPECT_EQ(seen->calls, 1);
    EXPECT_EQ(toGone->calls, 0);
    ASSERT_TRUE(seen->reply.failed());
    EXPECT_EQ(seen->reply.error->domain, "com.connection");
    EXPECT_TRUE(server.receivedRequests().isEmpty());
}

TEST_F(RequestTest, ParametersThatAreNotJSONAreAnsweredLaterWithoutBeingSent)
{
    QObject owner;
    auto seen = std::make_shared<Seen>();
    Request::send(&owner, Request::make(3, 1, {{"when", QDateTime::currentDateTime()}}), quiet(),
                  recordInto(seen));
    EXPECT_EQ(seen->calls, 0);
    ASSERT_TRUE(waitUntil([&] { return seen->calls == 1; }));
    ASSERT_TRUE(seen->reply.failed());
    EXPECT_EQ(*seen->reply.error, Request::invalidParametersError());
    settle();
    EXPECT_TRUE(server.receivedRequests().isEmpty());
}

TEST_F(RequestTest, TieDropsABuildersBlockOnceItsOwnerHasGone)
{
    int calls = 0;
    auto owner = std::make_unique<QObject>();
    std::function<void(const Result<int>&)> tied =
        Request::tie(owner.get(), std::function<void(const Result<int>&)>(
                                      [&](const Result<int>& r) { calls += r.value.value_or(0); }));
    tied({2, std::nullopt});
    owner.reset();
    tied({5, std::nullopt});
    EXPECT_EQ(calls, 2);
}

TEST(RequestSerialTest, OnlyTheLatestTicketOfASerialIsCurrent)
{
    RequestSerial pages;
    RequestSerial other;
    EXPECT_FALSE(pages.isCurrent(RequestSerial::Ticket{}));

    const auto first = pages.next();
    EXPECT_TRUE(pages.isCurrent(first));
    const auto second = pages.next();
    EXPECT_FALSE(pages.isCurrent(first)); // superseded: its reply is dropped
    EXPECT_TRUE(pages.isCurrent(second));

    // Another kind of request numbers on its own and supersedes nothing here.
    other.next();
    other.next();
    EXPECT_TRUE(pages.isCurrent(second));
    pages.next();
    EXPECT_FALSE(pages.isCurrent(second));
    EXPECT_FALSE(pages.isCurrent(first));
}
