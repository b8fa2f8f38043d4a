// The request layer end to end against the in-process sandbox: what reaches the reply block,
// the overlays and alerts around it, cancelling, and the logged-in-elsewhere handling, all
// without a window: the presenter and the session are recording fakes.
#include "net/Connector.h"
#include "net/Client.h"
#include "net/GateTransport.h"
#include "net/OpenExchange.h"
#include "platform/Application.h"
#include "platform/Dispatch.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "sandbox/SandboxServer.h"
#include "support/FakeRequestSession.h"
#include "support/RecordedOutcome.h"
#include "support/RecordingPresenter.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QJsonDocument>
#include <QStringList>

#include <atomic>
#include <cmath>
#include <future>
#include <limits>
#include <optional>

// A context as a builder's own reader keeps it.
struct OwnReading {
    // The context text as the reader received it, already unescaped from the outer reply: a
    // context sent as "{\"res\":1}" is kept here as {"res":1}.
    QByteArray text;
};
// Lets an OwnReading travel inside a QVariant through fromValue and value. The macro has to stand
// at global scope, which is why the struct is declared outside the anonymous namespace below.
Q_DECLARE_METATYPE(OwnReading)

using testsupport::FakeRequestSession;
using testsupport::Outcome;
using testsupport::OutcomePtr;
using testsupport::processEventsFor;
using testsupport::RecordingPresenter;
using testsupport::recordInto;
using testsupport::waitUntil;

namespace
{

// Builds the parameter map a caller would pass to Connector. The two command numbers also choose
// the sandbox handler that answers, so request(3, 2) needs a handler set for 3, 2 unless a
// scripted reply or misbehaviour is queued. The context is passed as a map, not as text.
QVariantMap request(int command, int command2, const QVariantMap& context = {})
{
    return {{"command", command}, {"command2", command2}, {"context", context}};
}

// Gives each test a started sandbox, a recording presenter and a fake session, with Connector
// pointed at the sandbox's gate. Client, GateTransport, UserDefaults and the gate address are
// shared by the whole process, so a test that changes one of them relies on SetUp or TearDown, or
// on its own last lines, to put it back.
class ConnectorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The defaults are shared by the tests, and one of them turns this flag off to play a
        // missing network. Setting it here keeps requests in the next test from being refused
        // before they reach the sandbox.
        UserDefaults::standardUserDefaults().setBool(true, "com.isReachabilityKey");
        presenter = RecordingPresenter::install();
        session = FakeRequestSession::install();
        GateTransport::resetForTesting();
        GateTransport::setTimeoutsForTesting(5000, 5000);
        // The start comes before setGateAddress because the gate's port is asked from the running
        // server. A failed assertion here skips the test body, but TearDown still runs.
        ASSERT_TRUE(server.start());
        server.setHandler(3, 1, [](const QVariantMap&) { return QVariantMap{{"res", 1}}; });
        Connector::setGateAddress("127.0.0.1", server.gatePort());
    }

    void TearDown() override
    {
        // The order matters. Stopping the server ends exchanges that still hang, so the wait for
        // the queue does not sit out their time-outs. The short event loop run then lets blocks
        // already posted to the main thread arrive while the fakes are still installed, and only
        // after that are they taken away.
        server.stop();
        Client::shareInstance().operationQueue().waitUntilAllOperationsAreFinished();
        processEventsFor(20);
        RecordingPresenter::uninstall();
        FakeRequestSession::uninstall();
        GateTransport::resetForTesting();
    }

    QStringList alertTexts() const { return presenter->alertTexts(); }

    // Starts one request and returns at once with the record its block will fill. By default there
    // is no overlay and no error alert, so a test that checks either must ask for it. The caller
    // waits until calls becomes 1 before reading the reply or the error.
    OutcomePtr send(const QVariantMap& params, bool useIndicator = false, bool asynchronous = true,
                    bool useErrorAlertView = false)
    {
        auto outcome = std::make_shared<Outcome>();
        Connector::writeDataWithParameter(params, useIndicator, asynchronous, useErrorAlertView,
                                          recordInto(outcome));
        return outcome;
    }

    OutcomePtr sendAndWait(const QVariantMap& params, int timeoutMs = 5000)
    {
        OutcomePtr outcome = send(params);
        // EXPECT is used because the ASSERT macros need a function returning void. After a
        // time-out the empty outcome is therefore still returned, and callers check has_value
        // before they read from it. The comparison with 1 also fails when the block has been
        // called twice by the time it is looked at.
        EXPECT_TRUE(waitUntil([&] { return outcome->calls.load() == 1; }, timeoutMs));
        return outcome;
    }

    // Sends a request whose whole reply body is the given text, not just its context, so malformed
    // replies can be tried too. The text is queued before sending, since the next request to reach
    // the service takes it.
    OutcomePtr replyWithText(const QByteArray& text)
    {
        server.queueReplyText(text);
        return sendAndWait(request(3, 1));
    }

    sandbox::SandboxServer server;
    // The fixture shares ownership of the recorder, so what it recorded can still be read after
    // RecordingPresenter::uninstall.
    std::shared_ptr<RecordingPresenter> presenter;
    std::shared_ptr<FakeRequestSession> session;
};

} // namespace

TEST_F(ConnectorTest, ReplyReachesTheBlockOnTheMainQueueWithItsContextParsed)
{
    OutcomePtr outcome = sendAndWait(request(3, 1, {{"page", 1}}));
    ASSERT_TRUE(outcome->reply.has_value());
    EXPECT_FALSE(outcome->error.has_value());
    EXPECT_TRUE(outcome->onMainThread);
    EXPECT_EQ(outcome->reply->value("command").toInt(), 3);
    EXPECT_EQ(outcome->reply->value("context").toMap(), (QVariantMap{{"res", 1}}));

    // Sent as pretty-printed JSON.
    ASSERT_EQ(server.receivedRequests().size(), 1);
    const auto sent = server.receivedRequests().first();
    // The newline and the four spaces are what QJsonDocument's indented form puts before a
    // top-level key. The compact form has neither, so this check fails if the format changes.
    EXPECT_TRUE(sent.text.contains("\n    \"command\": 3"));
    EXPECT_EQ(sent.json.value("context").toMap().value("page").toInt(), 1);
}

TEST_F(ConnectorTest, TokenAndSchoolAreAddedWhenTheSessionHasThem)
{
    sendAndWait(request(3, 1));
    auto withoutSession = server.receivedRequests().last().json;
    EXPECT_FALSE(withoutSession.contains("token"));
    EXPECT_FALSE(withoutSession.contains("school_id"));

    session->setToken(QStringLiteral("tok-1"));
    session->setSchoolId(QVariant(77));
    QVariantMap params = request(3, 1);
    // A token the caller supplies gives way to the session's: the request goes out with tok-1,
    // while the caller's command numbers are kept.
    params.insert("token", "caller's");
    sendAndWait(params);
    auto withSession = server.receivedRequests().last().json;
    EXPECT_EQ(withSession.value("token").toString(), "tok-1");
    EXPECT_EQ(withSession.value("school_id").toInt(), 77);
    EXPECT_EQ(withSession.value("command").toInt(), 3);
}

TEST_F(ConnectorTest, FailuresReachTheBlockAsNetworkErrors)
{
    // One way to fail: script prepares the sandbox for the next request, and code and reason are
    // what the error must then carry. The domain and the user's text are the same in each row, so
    // the loop checks them against constants.
    struct Case {
        const char* name;
        std::function<void()> script;
        int code;
        QString reason;
    };
    // A reply that arrives whole but is not a JSON object gets -6 with its own text as the reason,
    // and that includes a valid JSON array. When the bytes are not UTF-8 there is no text to
    // quote, so the reason stays empty.
    const Case cases[] = {
        {"busy gate", [this] { server.queueGateReplyText("null"); }, -2, "work server busy!"},
        {"wrong markers", [this] { server.queueMisbehaviour(sandbox::Misbehaviour::WrongMarkers); },
         -4, "work server res invalid!"},
        {"corrupt gzip", [this] { server.queueMisbehaviour(sandbox::Misbehaviour::CorruptGzip); },
         -3, "compress error!"},
        {"closed early", [this] { server.queueMisbehaviour(sandbox::Misbehaviour::CloseEarly); },
         -6, "socket disconnect"},
        {"not JSON", [this] { server.queueReplyText("<html>oops</html>"); }, -6,
         "<html>oops</html>"},
        {"JSON array", [this] { server.queueReplyText(R"([{"context":"x"}])"); }, -6,
         R"([{"context":"x"}])"},
        {"not UTF-8", [this] { server.queueReplyText("{\"a\":\"\xff\xfe\"}"); }, -6, QString()},
    };
    for (const Case& c : cases) {
        GateTransport::resetForTesting(); // so that gate scripts are used
        c.script();
        OutcomePtr outcome = sendAndWait(request(3, 1));
        EXPECT_FALSE(outcome->reply.has_value()) << c.name;
        // ASSERT rather than EXPECT, because the lines below dereference the optional.
        ASSERT_TRUE(outcome->error.has_value()) << c.name;
        EXPECT_EQ(outcome->error->domain, "com.network.error") << c.name;
        EXPECT_EQ(outcome->error->code, c.code) << c.name;
        EXPECT_EQ(outcome->error->localizedDescription, testsupport::kUnstableNetworkText)
            << c.name;
        EXPECT_EQ(outcome->error->localizedFailureReason, c.reason) << c.name;
    }
}

TEST_F(ConnectorTest, LargeRepliesParseUpToTheBoundAndAreRefusedBeyondIt)
{
    // A big school's contacts as a handler lists them, about 1 MB of reply text; then about
    // 20 MB of them, past the 16 MiB bound, written out directly (a handler is slow at that).
    QVariantList list;
    // The number in each phone is padded to eight digits, so entry 11999 becomes 138 followed by
    // 00011999. Finding 13800011999 last, together with the count of 12000, shows that the list
    // came through complete and with its end in place.
    for (int i = 0; i < 12000; ++i) {
        list.append(QVariantMap{{"uid", i},
                                {"name", QStringLiteral("家长%1").arg(i)},
                                {"phone", QStringLiteral("138%1").arg(i, 8, 10, QLatin1Char('0'))},
                                {"class", QStringLiteral("三年级二班")}});
    }
    const QVariantMap megabyte{{"list", list}};
    server.setHandler(3, 2, [&](const QVariantMap&) { return megabyte; });
    // The context is JSON inside a JSON string, hence the escaped quotes. The loop stops at the
    // first size of at least 20000000 bytes, clear of the bound of 16777216.
    QByteArray twentyMegabytes = R"({"command":3,"command2":1,"context":"{\"list\":[)";
    for (int i = 0; twentyMegabytes.size() < 20000000; ++i) {
        twentyMegabytes += R"({\"uid\":)" + QByteArray::number(i) + R"(,\"name\":\"家长)" +
                           QByteArray::number(i) + R"(\"},)";
    }
    // Each entry ends with a comma, so an empty object closes the list. The text stays valid JSON,
    // which leaves its length as the reason for the refusal.
    twentyMegabytes += R"({}]}"})";

    // Generous waits: under the sanitizers on a busy machine a megabyte takes seconds.
    GateTransport::setTimeoutsForTesting(5000, 60000);
    OutcomePtr big = sendAndWait(request(3, 2), 30000);
    ASSERT_TRUE(big->reply.has_value());
    EXPECT_FALSE(big->error.has_value());
    const QVariantList received = big->reply->value("context").toMap().value("list").toList();
    ASSERT_EQ(received.size(), 12000);
    EXPECT_EQ(received.last().toMap().value("phone").toString(), "13800011999");

    server.queueReplyText(twentyMegabytes);
    OutcomePtr tooBig = send(request(3, 1));
    ASSERT_TRUE(waitUntil([&] { return tooBig->calls.load() == 1; }, 30000));
    EXPECT_FALSE(tooBig->reply.has_value());
    ASSERT_TRUE(tooBig->error.has_value());
    // A reply with wrong markers gets -4 as well. The reason and the user's text are what tell an
    // oversized reply from a malformed one.
    EXPECT_EQ(tooBig->error->code, -4);
    EXPECT_EQ(tooBig->error->localizedFailureReason, "work server res too large!");
    // Said as it is: waiting for a better network brings the same reply again.
    EXPECT_EQ(tooBig->error->localizedDescription, QStringLiteral("服务返回的数据过大，无法读取!"));

    // A gzip bomb: a small frame inflating past the bound.
    server.queueMisbehaviour(sandbox::Misbehaviour::OverlongGzip);
    OutcomePtr bomb = sendAndWait(request(3, 1), 30000);
    EXPECT_FALSE(bomb->reply.has_value());
    ASSERT_TRUE(bomb->error.has_value());
    EXPECT_EQ(bomb->error->code, -4);
    EXPECT_EQ(bomb->error->localizedFailureReason, "work server res too large!");

    // And the layer goes on answering.
    EXPECT_TRUE(sendAndWait(request(3, 1))->reply.has_value());
}

TEST_F(ConnectorTest, ErrorAlertOnlyWhenAlertsAreOnAndOverlaysAllGo)
{
    server.queueMisbehaviour(sandbox::Misbehaviour::CloseEarly);
    OutcomePtr quiet = send(request(3, 1), true, true, false);
    ASSERT_TRUE(waitUntil([&] { return quiet->calls.load() == 1; }));
    // An alert that must not appear cannot be waited for, so the events run a little longer to
    // give a late one the chance to show up and fail the check.
    processEventsFor(50);
    EXPECT_TRUE(alertTexts().isEmpty());
    EXPECT_EQ(presenter->indicatorCount(), 0);

    server.queueGateReplyText("null");
    // Without the reset the layer could go on with what the gate told it for the request before,
    // and the queued gate reply would not be asked for.
    GateTransport::resetForTesting();
    auto loud = std::make_shared<Outcome>();
    // The short form with just parameters and a block turns both overlay and error alert on,
    // unlike the send helper above.
    Connector::writeDataWithParameter(request(3, 1), recordInto(loud));
    ASSERT_TRUE(waitUntil([&] { return loud->calls.load() == 1; }));
    EXPECT_EQ(loud->error->code, -2);
    EXPECT_TRUE(waitUntil(
        [this] { return alertTexts() == QStringList{testsupport::kUnstableNetworkText}; }));
    EXPECT_TRUE(waitUntil([this] { return presenter->indicatorCount() == 0; }));
}

TEST_F(ConnectorTest, AFailedRequestReachesItsBlockAndThePresenterWithoutAWindow)
{
    ASSERT_FALSE(QCoreApplication::instance()->inherits("QGuiApplication"));
    struct Case {
        const char* name;
        std::function<void()> script;
        int code;
    };
    // The row that stops the server must stay last. Nothing starts it again within the test, and
    // the request after the loop counts on it being gone. Because the gate address is asked anew
    // in each round, the stopped service shows as code 0, no gate, and not as -1, no work server.
    const Case cases[] = {
        {"peer closes early",
         [this] { server.queueMisbehaviour(sandbox::Misbehaviour::CloseEarly); }, -6},
        {"no service at all", [this] { server.stop(); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        presenter->removeAll();
        GateTransport::resetForTesting();
        c.script();
        auto outcome = std::make_shared<Outcome>();
        Connector::writeDataWithParameter(request(3, 1), recordInto(outcome));
        ASSERT_TRUE(waitUntil([&] { return outcome->calls.load() == 1; }, 10000));
        EXPECT_FALSE(outcome->reply.has_value());
        ASSERT_TRUE(outcome->error.has_value());
        EXPECT_EQ(outcome->error->domain, "com.network.error");
        EXPECT_EQ(outcome->error->code, c.code);
        // The alert may come after the block has been called, so it is waited for separately.
        // Exactly one is expected: a second alert for the same failure would break the comparison.
        ASSERT_TRUE(waitUntil([this] { return presenter->alerts().size() == 1; }));
        const RecordingPresenter::Alert alert = presenter->alerts().first();
        EXPECT_EQ(alert.message, testsupport::kUnstableNetworkText);
        EXPECT_EQ(alert.buttons(), QStringList{"确定"});
        EXPECT_EQ(presenter->indicatorTitles().size(), 1);
        EXPECT_TRUE(waitUntil([this] { return presenter->indicatorCount() == 0; }));
        // Restart the presenter's record for the next case.
        presenter = RecordingPresenter::install();
    }

    // With nothing installed the failure still reaches the block, and nothing is shown.
    RecordingPresenter::uninstall();
    auto outcome = std::make_shared<Outcome>();
    Connector::writeDataWithParameter(request(3, 1), recordInto(outcome));
    ASSERT_TRUE(waitUntil([&] { return outcome->calls.load() == 1; }, 10000));
    ASSERT_TRUE(outcome->error.has_value());
    processEventsFor(50);
    // The recorder was installed afresh at the end of the last round, so an empty list means that
    // this failure did not reach it.
    EXPECT_TRUE(presenter->alerts().isEmpty());
}

TEST_F(ConnectorTest, ContextHandling)
{
    struct Case {
        const char* name;
        QVariantMap reply;
        QVariant expectedContext;
    };
    // Nested deeper than the parser accepts, so that well-formed brackets still count as text that
    // cannot be parsed.
    QByteArray deep(5000, '[');
    deep.append(QByteArray(5000, ']'));
    // There are three outcomes. Text that parses as an object or array is replaced by its value,
    // and text that does not parse is kept as it came. A context that is null, or not text at all,
    // becomes an empty map; even a ready map loses its content, so {"a": 1} comes out empty.
    const Case cases[] = {
        {"object text", {{"context", R"({"res":1})"}}, QVariantMap{{"res", 1}}},
        {"array text", {{"context", "[1,2]"}}, QVariantList{1, 2}},
        {"null text", {{"context", "null"}}, QVariantMap()},
        {"number", {{"context", 5}}, QVariantMap()},
        {"JSON null", {{"context", QVariant::fromValue(nullptr)}}, QVariantMap()},
        {"map already", {{"context", QVariantMap{{"a", 1}}}}, QVariantMap()},
        {"not JSON", {{"context", "res=1"}}, QString("res=1")},
        {"too deep", {{"context", QString::fromLatin1(deep)}}, QString::fromLatin1(deep)},
    };
    for (const Case& c : cases) {
        QVariantMap reply = c.reply;
        reply.insert("command", 3);
        const QVariantMap out = Connector::dealWithInternalContext(reply);
        EXPECT_EQ(out.value("context"), c.expectedContext) << c.name;
        EXPECT_EQ(out.value("command").toInt(), 3) << c.name;
    }
    // A reply without a context comes back unchanged: no empty context is added to it.
    const QVariantMap noContext{{"command", 3}};
    EXPECT_EQ(Connector::dealWithInternalContext(noContext), noContext);
}

TEST_F(ConnectorTest, RepliesWithOddContextsEndToEnd)
{
    // When the context is itself an object with a command, the block is called once with neither
    // reply nor error. Code that uses Connector must not take a missing error as proof of a reply.
    OutcomePtr nested = replyWithText(R"({"command":3,"command2":1,"context":"{\"command\":9}"})");
    EXPECT_FALSE(nested->reply.has_value());
    EXPECT_FALSE(nested->error.has_value());

    OutcomePtr nullContext = replyWithText(R"({"command":3,"command2":1,"context":"null"})");
    ASSERT_TRUE(nullContext->reply.has_value());
    EXPECT_EQ(nullContext->reply->value("context"), QVariant(QVariantMap()));

    QByteArray deep(3000, '[');
    deep.append(QByteArray(3000, ']'));
    // The context cannot be parsed, so it reaches the block as text of 3000 opening and 3000
    // closing brackets, 6000 characters. The same brackets sent as the whole reply, further down,
    // are an error instead: only a context may stay unparsed.
    OutcomePtr deepContext =
        replyWithText(R"({"command":3,"command2":1,"context":")" + deep + "\"}");
    ASSERT_TRUE(deepContext->reply.has_value());
    EXPECT_EQ(deepContext->reply->value("context").toString().size(), 6000);

    OutcomePtr deepReply = replyWithText(deep);
    ASSERT_TRUE(deepReply->error.has_value());
    EXPECT_EQ(deepReply->error->code, -6);
}

TEST_F(ConnectorTest, AContextReaderReadsOffTheMainThreadAndItsReplyIsHandledAsAnObjects)
{
    // The presenter closes its alerts by itself after this delay. The session is given up once the
    // logged-in-elsewhere notice closes, so without it the last wait of this test would not end.
    presenter->setAutoDismissDelay(100);
    session->setToken(QStringLiteral("tok"));
    // Atomic because the reader counts on a worker thread while the test reads the number on the
    // main thread.
    std::atomic<int> readOnMain{0};
    // Takes the contexts that name "res", leaves the others to the generic parse.
    const ContextReader reader = [&readOnMain](const QByteArray& text) -> std::optional<QVariant> {
        readOnMain += isMainThread() ? 1 : 0;
        // Returning nullopt declines the text, and the generic parse takes over: the context
        // {"ok":1} below arrives as an ordinary map.
        if (!text.contains("res")) {
            return std::nullopt;
        }
        return QVariant::fromValue(OwnReading{text});
    };
    const auto sendRead = [&](const QByteArray& text, int command) {
        server.queueReplyText(text);
        auto outcome = std::make_shared<Outcome>();
        Connector::writeDataWithParameter(request(command, 1), false, true, true,
                                          recordInto(outcome), reader);
        EXPECT_TRUE(waitUntil([&] { return outcome->calls.load() == 1; }));
        return outcome;
    };

    OutcomePtr taken = sendRead(R"({"command":3,"command2":1,"context":"{\"res\":1}"})", 3);
    ASSERT_TRUE(taken->reply.has_value());
    EXPECT_TRUE(taken->onMainThread);
    EXPECT_EQ(taken->reply->value("context").value<OwnReading>().text, R"({"res":1})");

    OutcomePtr declined = sendRead(R"({"command":3,"command2":1,"context":"{\"ok\":1}"})", 3);
    ASSERT_TRUE(declined->reply.has_value());
    EXPECT_EQ(declined->reply->value("context"), QVariant(QVariantMap{{"ok", 1}}));
    EXPECT_EQ(readOnMain.load(), 0);

    // The reply's own "logged in elsewhere" still counts when a reader took its context.
    OutcomePtr elsewhere = sendRead(R"({"command":1,"command2":1,"context":"{\"res\":0}"})", 1);
    ASSERT_TRUE(elsewhere->reply.has_value());
    EXPECT_TRUE(waitUntil([this] { return alertTexts() == QStringList{"你的账号在别处上线！"}; }));
    EXPECT_TRUE(waitUntil([&] { return session->sessionLostCount() == 1; }));
}

TEST_F(ConnectorTest, NetErrorCodesByText)
{
    // The code is chosen by the exact text, and text outside the known messages, the empty one
    // included, falls to -6. Code 0 stands for a real failure here, so a zero code must not be
    // read as success.
    const std::pair<const char*, int> table[] = {
        {"Can not connect the gate server!", 0},
        {"Can not connect the work server!", -1},
        {"work server busy!", -2},
        {"compress error!", -3},
        {"work server res invalid!", -4},
        {"work server res out time!", -5},
        {"socket error", -6},
        {"socket disconnect", -6},
        {"", -6},
    };
    for (const auto& [text, code] : table) {
        const Error e = Connector::netErrorWithResponse(text);
        EXPECT_EQ(e.code, code) << text;
        EXPECT_EQ(e.domain, "com.network.error");
        EXPECT_EQ(e.localizedFailureReason, QString::fromUtf8(text));
    }
}

TEST_F(ConnectorTest, LoggedInElsewhereClearsTheSessionAfterTheNotice)
{
    // Long enough for the token check right after the reply to find the notice still open, and
    // short enough for the test to see it close.
    presenter->setAutoDismissDelay(100);
    session->setToken(QStringLiteral("tok"));
    QObject receiver;
    std::vector<QString> posted;
    for (const char* name :
         {"lumapost.popToRootRequested", "unRegisterDeviceForPUSHNotificationKey"}) {
        NotificationCenter::defaultCenter().addObserver(
            name, &receiver, [&posted](const Notification& n) { posted.push_back(n.name); });
    }
    server.queueReplyText(R"({"command":1,"command2":1,"context":"{\"res\":0}"})");
    OutcomePtr outcome = send(request(1, 1), false, true, true);
    ASSERT_TRUE(waitUntil([&] { return outcome->calls.load() == 1; }));
    // Being logged in elsewhere is no failure to the caller: the block gets the reply as usual,
    // and the notice and the clearing of the session follow on their own.
    ASSERT_TRUE(outcome->reply.has_value());
    EXPECT_FALSE(outcome->error.has_value());
    EXPECT_EQ(session->token(), "tok"); // not before the notice closes
    EXPECT_TRUE(waitUntil([this] { return alertTexts() == QStringList{"你的账号在别处上线！"}; }));
    // Both notifications are awaited before the order is checked: first the return to the root
    // screen, then the push unregistration. By the time the second is seen the token is already
    // cleared.
    ASSERT_TRUE(waitUntil([&] { return posted.size() == 2; }));
    EXPECT_EQ(posted[0], "lumapost.popToRootRequested");
    EXPECT_EQ(posted[1], "unRegisterDeviceForPUSHNotificationKey");
    EXPECT_TRUE(session->token().isEmpty());
    EXPECT_EQ(session->sessionLostCount(), 1);
}

TEST_F(ConnectorTest, NoNetworkRefusesLaterWithAnAlertEvenWithoutAlerts)
{
    UserDefaults::standardUserDefaults().setBool(false, "com.isReachabilityKey");
    auto outcome = std::make_shared<Outcome>();
    Connector::writeDataAndDonotUseErrorAlertViewWithParameter(request(3, 1), recordInto(outcome));
    EXPECT_EQ(outcome->calls.load(), 0); // never inside the call
    ASSERT_TRUE(waitUntil([&] { return outcome->calls.load() == 1; }));
    EXPECT_FALSE(outcome->reply.has_value());
    ASSERT_TRUE(outcome->error.has_value());
    // The whole error is compared, since this refusal has its own domain, com.connection, and its
    // own text. The alert nevertheless shows the general unstable-network text, not the error's
    // description.
    EXPECT_EQ(*outcome->error, (Error{"com.connection", -1, "无网络！", QString()}));
    EXPECT_TRUE(waitUntil(
        [this] { return alertTexts() == QStringList{testsupport::kUnstableNetworkText}; }));
    EXPECT_EQ(presenter->indicatorCount(), 0);
    // An empty queue and no received request show that the refusal happens before anything is
    // queued or sent.
    EXPECT_EQ(Client::shareInstance().operationQueue().operationCount(), 0);
    EXPECT_TRUE(server.receivedRequests().isEmpty());
}

TEST_F(ConnectorTest, ParametersThatAreNotJSONAreDroppedSilently)
{
    // Each row hides one value JSON cannot express inside the context: a date, a byte array within
    // a list, not-a-number and infinity. The check therefore has to descend into nested maps and
    // lists.
    const QVariantMap invalid[] = {
        request(3, 1, {{"when", QDateTime::currentDateTime()}}),
        request(3, 1, {{"list", QVariantList{1, QVariant::fromValue(QByteArray("x"))}}}),
        request(3, 1, {{"nan", std::numeric_limits<double>::quiet_NaN()}}),
        request(3, 1, {{"inf", std::numeric_limits<double>::infinity()}}),
    };
    std::vector<OutcomePtr> outcomes;
    for (const QVariantMap& params : invalid) {
        EXPECT_FALSE(Connector::isValidJSONObject(params));
        // Sent with the overlay on, so the count of zero below also shows that a dropped request
        // leaves no overlay behind. Its block is not called either, so a caller waiting for an
        // answer would wait for good.
        outcomes.push_back(send(params, true));
    }
    processEventsFor(100);
    for (const OutcomePtr& o : outcomes) {
        EXPECT_EQ(o->calls.load(), 0);
    }
    EXPECT_EQ(presenter->indicatorCount(), 0);
    EXPECT_TRUE(server.receivedRequests().isEmpty());

    // What must pass: a null, a list of strings, a fraction, a boolean and 1099511627776, an
    // integer that does not fit in 32 bits.
    EXPECT_TRUE(Connector::isValidJSONObject({{"a", QVariant()},
                                              {"b", QStringList{"x"}},
                                              {"c", 1.5},
                                              {"d", true},
                                              {"e", qint64(1) << 40}}));
}

TEST_F(ConnectorTest, CancelAllRequestDeliversNothingAndClearsEverything)
{
    // Long enough that no stalled exchange times out before the cancel, however slow the machine.
    GateTransport::setTimeoutsForTesting(10000, 10000);
    // More requests than the queue runs at once: some are in their exchange, the rest wait.
    const int running = Client::shareInstance().operationQueue().maxConcurrentOperationCount();
    const int total = running + 3;
    // One stall for each request, so that whichever ones reach the service hang there and none can
    // finish before the cancel.
    for (int i = 0; i < total; ++i) {
        server.queueMisbehaviour(sandbox::Misbehaviour::Stall);
    }
    std::vector<OutcomePtr> outcomes;
    for (int i = 0; i < total; ++i) {
        outcomes.push_back(send(request(3, 1), true));
    }
    ASSERT_TRUE(waitUntil([&] { return !server.receivedRequests().isEmpty(); }));
    // Overlays and the list of used operations cover waiting requests too, not just running ones.
    // If the queue ran 6 at once, total would be 9 and both counts would have to reach 9.
    ASSERT_TRUE(waitUntil([&] { return presenter->indicatorCount() == total; }));
    EXPECT_EQ(Client::shareInstance().usedOperations().size(), total);

    Connector::cancelAllRequest();
    EXPECT_TRUE(Client::shareInstance().usedOperations().isEmpty());
    EXPECT_TRUE(waitUntil([this] { return presenter->indicatorCount() == 0; }));
    // Counted before the server stops and compared with the queue's limit at the end. A waiting
    // request that still started after the cancel could push it above that limit.
    const int reached = int(server.receivedRequests().size());
    server.stop(); // the running exchanges end now, and must still deliver nothing
    ASSERT_TRUE(
        waitUntil([] { return Client::shareInstance().operationQueue().operationCount() == 0; }));
    processEventsFor(50);
    for (const OutcomePtr& o : outcomes) {
        EXPECT_EQ(o->calls.load(), 0);
    }
    // Those that waited in the queue never ran.
    EXPECT_LE(reached, running);
}

TEST_F(ConnectorTest, EachOverlayRequestTakesAwayOnlyItsOwnOverlay)
{
    std::promise<void> release;
    // A shared future can be copied, which the handler needs because it is stored and called as a
    // function object; a plain future can only be moved.
    std::shared_future<void> released = release.get_future().share();
    server.setHandler(3, 2, [released](const QVariantMap&) {
        released.wait_for(std::chrono::seconds(60)); // held until the test lets it go
        return QVariantMap{{"res", 2}};
    });
    OutcomePtr slow = send(request(3, 2), true);
    // The slow request must have arrived before the fast one is sent, so that it is certainly held
    // when the fast one ends. The overlay count then falls from two to one, and the one left is
    // the slow request's.
    ASSERT_TRUE(waitUntil([&] { return server.receivedRequests().size() == 1; }));
    OutcomePtr fast = send(request(3, 1), true);
    ASSERT_TRUE(waitUntil([&] { return fast->calls.load() == 1; }));
    processEventsFor(20);
    EXPECT_EQ(presenter->indicatorCount(), 1);
    release.set_value();
    ASSERT_TRUE(waitUntil([&] { return slow->calls.load() == 1; }));
    EXPECT_TRUE(waitUntil([this] { return presenter->indicatorCount() == 0; }));
}

// However few processors the machine has, a service silent on several exchanges does not hold
// the next request behind them: on two cores a queue of two would wait out the silent ones.
TEST_F(ConnectorTest, SilentExchangesDoNotHoldTheNextRequest)
{
    // Far longer than the test should take, so the next request cannot be answered merely because
    // a silent one timed out and gave up its worker.
    GateTransport::setTimeoutsForTesting(60000, 60000);
    // With seven exchanges held, the next request is answered only if the queue runs at least
    // eight at once.
    constexpr int silent = 7;
    // Held by their handler rather than by queued misbehaviours, which go to whichever request
    // the service reaches first: on a busy machine the next request could take the last one.
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    server.setHandler(3, 2, [released](const QVariantMap&) {
        released.wait_for(std::chrono::seconds(60));
        return QVariantMap{{"res", 2}};
    });
    std::vector<OutcomePtr> stalled;
    for (int i = 0; i < silent; ++i) {
        stalled.push_back(send(request(3, 2)));
    }
    ASSERT_TRUE(waitUntil([&] { return server.receivedRequests().size() == silent; }));
    OutcomePtr next = send(request(3, 1));
    ASSERT_TRUE(waitUntil([&] { return next->calls.load() == 1; }));
    EXPECT_TRUE(next->reply.has_value());
    for (const OutcomePtr& o : stalled) {
        EXPECT_EQ(o->calls.load(), 0);
    }
    release.set_value();
    server.stop();
}

// Writes the service holds past their reply wait: each sender hears the time-out as before, while
// the connections wait on without a worker of the queue (more writes than workers, and the next
// request is still answered), and each late answer still ends its exchange as answered. A held
// write whose connection outlives the keeping bound ends unanswered.
TEST_F(ConnectorTest, AWriteHeldPastItsReplyWaitIsAnsweredLateWithoutHoldingAWorker)
{
    // The second value is the reply wait, kept short because the ten requests do not all run
    // together. If eight ran at once, there would be two rounds of 1500, about 3 seconds, well
    // within the 30000 allowed below.
    GateTransport::setTimeoutsForTesting(5000, 1500);
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    server.setHandler(3, 2, [released](const QVariantMap&) {
        released.wait_for(std::chrono::seconds(60));
        return QVariantMap{{"res", 1}};
    });
    constexpr int held = 10; // more than the queue runs at once
    std::vector<OutcomePtr> outcomes;
    QList<std::shared_ptr<OpenExchange>> exchanges;
    {
        // The scope collects the exchanges of requests sent while it is open, so the sends stand
        // inside it and the list is copied out before it closes. An exchange is listed from the
        // moment of sending: all ten are there although some still wait for a worker.
        OpenExchange::Scope writes;
        for (int i = 0; i < held; ++i) {
            outcomes.push_back(send(request(3, 2)));
        }
        exchanges = writes.exchanges();
    }
    ASSERT_EQ(exchanges.size(), held);
    ASSERT_TRUE(waitUntil(
        [&] {
            return std::all_of(outcomes.cbegin(), outcomes.cend(),
                               [](const OutcomePtr& o) { return o->calls.load() == 1; });
        },
        30000));
    for (int i = 0; i < held; ++i) {
        EXPECT_EQ(outcomes[i]->error.value_or(Error{}).code, -5) << "the time-out, as before";
        EXPECT_EQ(exchanges[i]->state(), OpenExchange::State::Kept);
    }
    // All ten connections are still open at this point. A prompt reply shows that a kept exchange
    // has handed its worker back to the queue.
    OutcomePtr next = send(request(3, 1));
    ASSERT_TRUE(waitUntil([&] { return next->calls.load() == 1; }));
    EXPECT_TRUE(next->reply.has_value());

    release.set_value();
    ASSERT_TRUE(waitUntil([&] {
        return std::all_of(exchanges.cbegin(), exchanges.cend(), [](const auto& e) {
            return e->state() == OpenExchange::State::Answered;
        });
    }));
    EXPECT_TRUE(waitUntil([] { return Client::shareInstance().lateReplies().keptCount() == 0; }));
    for (const OutcomePtr& o : outcomes) {
        EXPECT_EQ(o->calls.load(), 1) << "the late answer is no second call of the block";
    }

    // After the reply wait of 1500 the connection is kept for another 300, so the stalled write
    // should end as Unanswered after about 1.8 seconds. The line at the end of the test changes
    // this bound again, because Client is shared with the tests that follow.
    Client::shareInstance().lateReplies().setKeepForTesting(300);
    server.queueMisbehaviour(sandbox::Misbehaviour::Stall);
    std::shared_ptr<OpenExchange> silent;
    {
        OpenExchange::Scope writes;
        send(request(3, 2));
        // value(0) yields a null pointer if nothing was collected, which the assertion below
        // reports, where indexing an empty list would be undefined.
        silent = writes.exchanges().value(0);
    }
    ASSERT_TRUE(silent);
    EXPECT_TRUE(waitUntil([&] { return silent->state() == OpenExchange::State::Unanswered; }));
    // The final state alone does not tell whether the exchange was kept for a while first, so that
    // is asked separately.
    EXPECT_TRUE(silent->wasKept());
    Client::shareInstance().lateReplies().setKeepForTesting(0);
}

// A write whose sender tells a lost answer itself gets no alert of the layer's when its reply
// wait runs out; any other request's time-out still shows one. A write sent as part of another
// (under the other's scope) is followed by both senders, and told by the one that tells it.
TEST_F(ConnectorTest, ALostAnswerIsToldOnceWhereTheSenderTellsIt)
{
    struct Case {
        const char* name;
        // Empty means there is no outer scope at all, which differs from an outer scope that
        // leaves the telling to the layer.
        std::optional<bool> outerTells; // a write this one is part of
        bool senderTells;
        int layerAlerts;
    };
    const Case cases[] = {
        {"the sender tells it", std::nullopt, true, 0},
        {"the layer tells it", std::nullopt, false, 1},
        {"the write it is part of tells it", true, false, 0},
    };
    GateTransport::setTimeoutsForTesting(5000, 800);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        presenter->removeAll();
        server.queueMisbehaviour(sandbox::Misbehaviour::Stall);
        OutcomePtr outcome;
        std::optional<OpenExchange::Scope> outer;
        if (c.outerTells) {
            // The outer scope is opened before the inner one, so that the request is sent under
            // both and is listed by both.
            outer.emplace(*c.outerTells);
        }
        {
            OpenExchange::Scope write(c.senderTells);
            outcome = send(request(3, 2), false, true, true);
            ASSERT_EQ(write.exchanges().size(), 1);
            if (outer) {
                EXPECT_EQ(outer->exchanges(), write.exchanges());
            }
        }
        // Both scopes are closed before the wait for the time-out begins. Who tells of the lost
        // answer must therefore be settled when the request is sent, not looked up from a scope
        // that is still open.
        outer.reset();
        ASSERT_TRUE(waitUntil([&] { return outcome->calls.load() == 1; }));
        processEventsFor(50);
        EXPECT_EQ(alertTexts().size(), c.layerAlerts);
    }
}

// Back from a screen whose load hangs, and the screen opened again: the first load's end,
// when its exchange finally stops, must not take the new load's overlay away.
TEST_F(ConnectorTest, ACancelledRequestsEndLeavesALaterRequestsOverlay)
{
    std::promise<void> releaseFirst;
    std::promise<void> releaseSecond;
    std::shared_future<void> first = releaseFirst.get_future().share();
    std::shared_future<void> second = releaseSecond.get_future().share();
    // The two loads use different command numbers, so each has its own handler and can be let go
    // on its own.
    server.setHandler(3, 2, [first](const QVariantMap&) {
        first.wait_for(std::chrono::seconds(10));
        return QVariantMap{{"res", 2}};
    });
    server.setHandler(3, 3, [second](const QVariantMap&) {
        second.wait_for(std::chrono::seconds(10));
        return QVariantMap{{"res", 3}};
    });
    OutcomePtr cancelled = send(request(3, 2), true);
    ASSERT_TRUE(waitUntil([&] { return server.receivedRequests().size() == 1; }));
    Connector::cancelAllRequest();
    ASSERT_TRUE(waitUntil([this] { return presenter->indicatorCount() == 0; }));

    OutcomePtr again = send(request(3, 3), true);
    ASSERT_TRUE(waitUntil([&] { return server.receivedRequests().size() == 2; }));
    ASSERT_TRUE(waitUntil([this] { return presenter->indicatorCount() == 1; }));
    releaseFirst.set_value();
    // A cancelled request still counts in the queue until its exchange stops. Waiting for the
    // count to fall from two to one makes sure the first load has really ended, since before that
    // the overlay check would prove nothing.
    ASSERT_TRUE(
        waitUntil([] { return Client::shareInstance().operationQueue().operationCount() == 1; }));
    processEventsFor(50);
    EXPECT_EQ(presenter->indicatorCount(), 1) << "the new request still waits under its overlay";
    EXPECT_EQ(cancelled->calls.load(), 0);

    releaseSecond.set_value();
    ASSERT_TRUE(waitUntil([&] { return again->calls.load() == 1; }));
    EXPECT_TRUE(waitUntil([this] { return presenter->indicatorCount() == 0; }));
}

TEST_F(ConnectorTest, MemoryWarningEmptiesTheListButRequestsStillDeliver)
{
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    server.setHandler(3, 2, [released](const QVariantMap&) {
        released.wait_for(std::chrono::seconds(60)); // held until the test lets it go
        return QVariantMap{{"res", 2}};
    });
    OutcomePtr outcome = send(request(3, 2));
    ASSERT_TRUE(waitUntil([&] { return server.receivedRequests().size() == 1; }));
    EXPECT_EQ(Client::shareInstance().usedOperations().size(), 1);
    // The warning clears the list of used operations while the request is still held by its
    // handler. The reply that arrives afterwards shows that delivery does not depend on the list.
    Application::sharedApplication().simulateMemoryWarning();
    EXPECT_TRUE(waitUntil([] { return Client::shareInstance().usedOperations().isEmpty(); }));
    release.set_value();
    ASSERT_TRUE(waitUntil([&] { return outcome->calls.load() == 1; }));
    EXPECT_TRUE(outcome->reply.has_value());
}

TEST_F(ConnectorTest, SynchronousRequestAnswersOnAWorkerThread)
{
    auto outcome = std::make_shared<Outcome>();
    Connector::writeDataSynchronousWithParameter(request(3, 1), recordInto(outcome));
    ASSERT_TRUE(waitUntil([&] { return outcome->calls.load() == 1; }));
    // The block of a synchronous request runs on the worker thread, so a caller that touches the
    // interface from it has to change to the main thread first.
    EXPECT_FALSE(outcome->onMainThread);
    EXPECT_TRUE(outcome->reply.has_value());
    EXPECT_TRUE(waitUntil([this] { return presenter->indicatorCount() == 0; }));
}

TEST_F(ConnectorTest, SixtyFourRequestsAtOnceAllComplete)
{
    std::vector<OutcomePtr> outcomes;
    for (int i = 0; i < 64; ++i) {
        outcomes.push_back(send(request(3, 1, {{"i", i}})));
    }
    ASSERT_TRUE(waitUntil(
        [&] {
            return std::all_of(outcomes.begin(), outcomes.end(),
                               [](const OutcomePtr& o) { return o->calls.load() == 1; });
        },
        20000));
    for (const OutcomePtr& o : outcomes) {
        // The streamed message is evaluated only when the check fails, which is exactly when there
        // is an error to read.
        EXPECT_FALSE(o->error.has_value()) << o->error->localizedFailureReason.toStdString();
        ASSERT_TRUE(o->reply.has_value());
        EXPECT_EQ(o->reply->value("context").toMap().value("res").toInt(), 1);
    }
    // Only a lower bound, since requests that start together may each ask the gate before an
    // answer to share is there.
    EXPECT_EQ(server.receivedGateQueries().size() >= 1, true);
    EXPECT_TRUE(waitUntil([] { return Client::shareInstance().usedOperations().isEmpty(); }));
}

TEST(ConnectorDigestTest, MD5EncodeDropsTheFirstFourHexDigits)
{
    // The full MD5 of abc is 900150983cd24fb0d6963f7d28e17f72. Without its first four digits,
    // 9001, 28 of the 32 remain, and the empty input gives the same length.
    EXPECT_EQ(Connector::MD5Encode("abc"), "50983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(Connector::MD5Encode("").size(), 28);
}

TEST(ConnectorGateAddressTest, SetAddressOverridesEnvironmentAndDefault)
{
    // The address is kept for the whole process and is not put back here. The fixture above sets
    // its own address in SetUp, so its tests do not depend on the order in which they run.
    Connector::setGateAddress("10.0.0.9", 4242);
    EXPECT_EQ(Connector::gateHost(), "10.0.0.9");
    EXPECT_EQ(Connector::gatePort(), 4242);
}
