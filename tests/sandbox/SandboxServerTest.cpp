// The sandbox held against hand-built bytes: the gate exchange, request frames, scripted
// replies, every misbehaviour as a raw client sees it, bad clients, and stopping.
#include "sandbox/SandboxServer.h"
#include "RawClient.h"
#include "sandbox/RecordWindow.h"
#include "sandbox/SandboxState.h"
#include "support/TestSupport.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <atomic>
#include <functional>
#include <gtest/gtest.h>
#include <mutex>
#include <zlib.h>

using namespace sandboxtest;
using sandbox::Misbehaviour;
using sandbox::SandboxServer;

namespace
{

// A gate query is a bare header: 2 where a request has 1, and a length of zero. The explicit size
// keeps the zero bytes, at which a plain string literal would end.
const QByteArray kGateQuery("\x55\xAA\x02\x00\x00\x00\x00", 7);
const QByteArray kEchoRequest = R"({"command":9,"command2":9,"context":{"name":"张三"}})";
// What the 9/9 handler below answers, with the context nested as JSON text.
const QByteArray kEchoReply = R"({"command":9,"command2":9,"context":"{\"res\":1}"})";

// Each test gets a server object of its own, already started and with a 9/9 handler that answers
// kEchoReply. Tests ask it for its ports rather than assuming any, and may replace the handler.
class SandboxServerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure here keeps the test body from running against a server that never
        // started.
        ASSERT_TRUE(server.start());
        server.setHandler(9, 9, [](const QVariantMap&) { return QVariantMap{{"res", 1}}; });
    }

    // Sends a gate query on an open connection and returns the reply frame that follows the
    // `offset` bytes already received on it.
    static QByteArray askGate(RawClient& client, qsizetype offset)
    {
        client.send(kGateQuery);
        // The client returns all it has received since it connected, so the earlier frames are cut
        // off by offset. The seven header bytes come first, because only they tell how much more
        // to wait for: at offset 0, a body of 40 bytes makes the next read ask for 47.
        const QByteArray start = client.readAtLeast(offset + 7).mid(offset);
        return client.readAtLeast(offset + 7 + qsizetype(announcedLength(start))).mid(offset);
    }

    SandboxServer server;
};

TEST_F(SandboxServerTest, GateNamesTheWorkServerOnEveryQueryOfOneConnection)
{
    RawClient client(server.gatePort());
    ASSERT_TRUE(client.isConnected());
    const QByteArray expected =
        "{\"ip\":\"127.0.0.1\",\"port\":" + QByteArray::number(server.workPort()) + "}";
    QByteArray all;
    for (int i = 0; i < 2; ++i) {
        const QByteArray frame = askGate(client, all.size());
        // The bytes so far are the offset of the next reply; without this the second round would
        // read the first frame again.
        all += frame;
        ASSERT_TRUE(frame.startsWith("\x55\xAA")) << frame.toHex().constData();
        EXPECT_EQ(inflateBody(frame.mid(7)).text, expected);
        EXPECT_EQ(qsizetype(announcedLength(frame)), frame.size() - 7);
    }
    // The flag is only set by a read that meets the end, so this says that neither reply was
    // followed by a close the client saw.
    EXPECT_FALSE(client.peerClosed());
    EXPECT_EQ(server.receivedGateQueries(), QList<QByteArray>({kGateQuery, kGateQuery}));
}

TEST_F(SandboxServerTest, GateUsesScriptedRepliesFirstThenTheAddress)
{
    // The second argument spoils the markers of this reply only. Its length bytes stay right,
    // which askGate needs to find the end of the frame.
    server.queueGateReplyText("{\"ip\":null}", true);
    server.queueGateReplyText("busy");
    RawClient client(server.gatePort());
    QByteArray all;
    QList<QByteArray> frames;
    for (int i = 0; i < 3; ++i) {
        frames.append(askGate(client, all.size()));
        all += frames.last();
    }
    EXPECT_FALSE(frames[0].startsWith("\x55\xAA"));
    EXPECT_EQ(inflateBody(frames[0].mid(7)).text, "{\"ip\":null}");
    EXPECT_TRUE(frames[1].startsWith("\x55\xAA"));
    EXPECT_EQ(inflateBody(frames[1].mid(7)).text, "busy");
    EXPECT_TRUE(inflateBody(frames[2].mid(7)).text.startsWith("{\"ip\":\"127.0.0.1\""));
}

TEST_F(SandboxServerTest, GateClosesOnAnythingButTheQuery)
{
    RawClient client(server.gatePort());
    // Differs from the gate query in the third byte alone, so it is the kind of frame that is
    // refused, not its shape.
    const QByteArray notAQuery("\x55\xAA\x01\x00\x00\x00\x00", 7);
    client.send(notAQuery);
    EXPECT_TRUE(client.readUntilClosed().isEmpty());
    EXPECT_TRUE(client.peerClosed());
    // A refused frame is recorded all the same, so a test can see what a client sent to the gate.
    EXPECT_EQ(server.receivedGateQueries(), QList<QByteArray>({notAQuery}));
}

TEST_F(SandboxServerTest, HandBuiltRequestIsRecordedAndAnsweredByItsHandler)
{
    QVariantMap seen;
    server.setHandler(9, 9, [&seen](const QVariantMap& request) {
        seen = request;
        return QVariantMap{{"res", 1}};
    });
    const QByteArray frame = exchange(server.workPort(), kEchoRequest);
    EXPECT_EQ(replyText(frame), kEchoReply);
    // The handler gets the context as a parsed map, although the reply carries its context as JSON
    // text.
    EXPECT_EQ(seen.value("context").toMap().value("name").toString(), QStringLiteral("张三"));

    const auto records = server.receivedRequests();
    ASSERT_EQ(records.size(), 1);
    // gzipText gives the same bytes for the same text, so the frame can be built again here and
    // compared whole.
    EXPECT_EQ(records[0].frame, requestFrame(kEchoRequest));
    EXPECT_EQ(records[0].text, kEchoRequest);
    EXPECT_EQ(records[0].json.value("command").toInt(), 9);
}

TEST_F(SandboxServerTest, TheReplyObserverHearsEachWrittenReplyAfterItsHandler)
{
    // The handler and the observer may run on other threads than the test, hence the atomic count
    // and the lock around the list.
    std::atomic<int> handled{0};
    QList<QPair<int, int>> heard; // the request's command, and how many handlers had run then
    std::mutex guard;
    server.setHandler(9, 9, [&handled](const QVariantMap&) {
        ++handled;
        return QVariantMap{{"res", 1}};
    });
    server.setHandler(9, 8, [](const QVariantMap&) { return SandboxServer::noReply(); });
    server.setReplyObserver([&](const QVariantMap& request) {
        std::lock_guard lock(guard);
        heard.append({request.value("command2").toInt(), handled.load()});
    });
    EXPECT_EQ(replyText(exchange(server.workPort(), kEchoRequest)), kEchoReply);
    // A dropped request and a misbehaving reply are no replies written.
    EXPECT_TRUE(exchange(server.workPort(), R"({"command":9,"command2":8})").isEmpty());
    server.queueMisbehaviour(Misbehaviour::CloseEarly);
    EXPECT_TRUE(exchange(server.workPort(), kEchoRequest).isEmpty());
    server.queueReplyText("scripted");
    EXPECT_EQ(replyText(exchange(server.workPort(), kEchoRequest)), "scripted");
    // An empty observer ends the listening, so the request that follows is answered but not heard.
    server.setReplyObserver({});
    EXPECT_EQ(replyText(exchange(server.workPort(), kEchoRequest)), kEchoReply);

    // The misbehaviour ran the handler for its normal text; the scripted reply did not.
    std::lock_guard lock(guard);
    // The first request is heard after one handler run. CloseEarly makes it two, unheard; the
    // scripted reply is heard with the count still at two. The last request raises it to three,
    // after the observer has gone.
    EXPECT_EQ(heard, (QList<QPair<int, int>>{{9, 1}, {9, 2}}));
}

TEST_F(SandboxServerTest, UnknownCommandPairGetsNoHandlerReply)
{
    const QJsonObject reply =
        QJsonDocument::fromJson(
            replyText(exchange(server.workPort(), R"({"command":77,"command2":1})")))
            .object();
    EXPECT_EQ(reply.value("command").toInt(), 77);
    EXPECT_EQ(reply.value("command2").toInt(), 1);
    ASSERT_TRUE(reply.value("context").isString());
    // The context is JSON text inside the reply's JSON, so it has to be parsed a second time.
    const QJsonObject context =
        QJsonDocument::fromJson(reply.value("context").toString().toUtf8()).object();
    EXPECT_EQ(context.toVariantMap(), (QVariantMap{{"res", -1}, {"message", "no handler"}}));
}

TEST_F(SandboxServerTest, ScriptedRepliesAnswerInQueueOrderBeforeHandlers)
{
    server.queueReplyText("first");
    // Texts and misbehaviours wait in one queue, and each answers one request; the third request
    // finds it empty and reaches the handler.
    server.queueMisbehaviour(Misbehaviour::CloseEarly);
    EXPECT_EQ(replyText(exchange(server.workPort(), kEchoRequest)), "first");
    EXPECT_TRUE(exchange(server.workPort(), kEchoRequest).isEmpty());
    EXPECT_EQ(replyText(exchange(server.workPort(), kEchoRequest)), kEchoReply);
    // The request that was closed on early counts too: recording does not depend on a reply being
    // written.
    EXPECT_EQ(server.receivedRequests().size(), 3);
}

TEST_F(SandboxServerTest, EachMisbehaviourIsSeenByARawClient)
{
    // The check gets the client besides the bytes because a split reply can be told from a whole
    // one only by the number of reads.
    struct Case {
        Misbehaviour m;
        const char* name;
        std::function<void(const QByteArray& bytes, const RawClient& client)> check;
    };
    const auto body = [](const QByteArray& bytes) { return bytes.mid(7); };
    const auto lengthMatches = [](const QByteArray& bytes) {
        return bytes.size() >= 7 && qsizetype(announcedLength(bytes)) == bytes.size() - 7;
    };
    const QList<Case> cases = {
        {Misbehaviour::CloseEarly, "CloseEarly",
         [](const QByteArray& bytes, const RawClient&) { EXPECT_TRUE(bytes.isEmpty()); }},
        {Misbehaviour::WrongMarkers, "WrongMarkers",
         [&](const QByteArray& bytes, const RawClient&) {
             EXPECT_FALSE(bytes.startsWith("\x55\xAA"));
             // Only the markers are wrong: length and body still hold, so a client that ignored
             // the markers would read a normal reply.
             EXPECT_TRUE(lengthMatches(bytes));
             EXPECT_EQ(inflateBody(body(bytes)).text, kEchoReply);
         }},
        {Misbehaviour::ZeroLength, "ZeroLength",
         [](const QByteArray& bytes, const RawClient&) {
             EXPECT_EQ(bytes, QByteArray("\x55\xAA\x01\x00\x00\x00\x00", 7));
         }},
        {Misbehaviour::OversizedLength, "OversizedLength",
         [](const QByteArray& bytes, const RawClient&) {
             EXPECT_TRUE(bytes.startsWith("\x55\xAA"));
             EXPECT_GT(announcedLength(bytes), 16u * 1024 * 1024);
             EXPECT_GT(bytes.size(), 7);
             // Fewer bytes follow than the header announces, so a client that trusted the length
             // would wait for a body that never becomes whole.
             EXPECT_LT(bytes.size() - 7, qsizetype(announcedLength(bytes)));
         }},
        {Misbehaviour::SplitReply, "SplitReply",
         [](const QByteArray& bytes, const RawClient& client) {
             EXPECT_EQ(replyText(bytes), kEchoReply);
             // TCP may join pieces sent back to back, so the reply has to arrive with gaps for
             // three reads to bring data.
             EXPECT_GE(client.readsWithData(), 3);
         }},
        {Misbehaviour::TruncatedGzip, "TruncatedGzip",
         [&](const QByteArray& bytes, const RawClient&) {
             EXPECT_TRUE(lengthMatches(bytes));
             const Inflated in = inflateBody(body(bytes));
             // Neither whole nor corrupt: the input just ran out. What did unpack is a beginning
             // of the normal text, possibly an empty one.
             EXPECT_NE(in.zlibResult, Z_STREAM_END);
             EXPECT_NE(in.zlibResult, Z_DATA_ERROR);
             EXPECT_TRUE(kEchoReply.startsWith(in.text));
         }},
        {Misbehaviour::CorruptGzip, "CorruptGzip",
         [&](const QByteArray& bytes, const RawClient&) {
             EXPECT_TRUE(lengthMatches(bytes));
             EXPECT_GT(bytes.size(), 7);
             // The announced length is right, so only unpacking the body shows the damage.
             EXPECT_EQ(inflateBody(body(bytes)).zlibResult, Z_DATA_ERROR);
         }},
        {Misbehaviour::OverlongGzip, "OverlongGzip",
         [&](const QByteArray& bytes, const RawClient&) {
             const QByteArray text = replyText(bytes);
             // The frame is well formed and its text starts as the normal reply does; only the
             // unpacked size, above 16 MiB, gives it away.
             EXPECT_GT(text.size(), 16 * 1024 * 1024);
             EXPECT_TRUE(text.startsWith(kEchoReply));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Queued before the request is sent and used up by it, so each case meets its own
        // misbehaviour on a fresh connection.
        server.queueMisbehaviour(c.m);
        RawClient client(server.workPort());
        client.send(requestFrame(kEchoRequest));
        const QByteArray bytes = client.readUntilClosed();
        // Without this, a server that sent nothing and kept the connection open would pass the
        // CloseEarly check once the read timed out.
        EXPECT_TRUE(client.peerClosed());
        c.check(bytes, client);
    }
    EXPECT_EQ(server.receivedRequests().size(), cases.size());
}

TEST_F(SandboxServerTest, BadClientsAreDroppedAndTheServerKeepsAnswering)
{
    struct Case {
        const char* name;
        QByteArray bytes;
        bool halfClose; // the client stops sending before the frame is whole
    };
    // The length bytes 01 00 00 01 make 16777217, one more than 16 MiB. The last case announces
    // its four bytes correctly, so it fails only when the body is unpacked.
    const QList<Case> cases = {
        {"not a frame", "GET / HTTP/1.1\r\n\r\n", false},
        {"length above 16 MB", QByteArray("\x55\xAA\x01\x01\x00\x00\x01", 7), false},
        {"gate query on the work port", kGateQuery, false},
        {"body cut short", requestFrame(kEchoRequest).left(20), true},
        {"header cut short", "\x55\xAA\x01", true},
        {"body not gzip", QByteArray("\x55\xAA\x01\x00\x00\x00\x04", 7) + "abcd", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RawClient client(server.workPort());
        client.send(c.bytes);
        // The short frames are right as far as they go, so the end of input is what shows they
        // will not be completed. The other cases must be dropped while the client could still
        // send.
        if (c.halfClose) {
            client.closeWrite();
        }
        EXPECT_TRUE(client.readUntilClosed().isEmpty());
        EXPECT_TRUE(client.peerClosed());
    }
    EXPECT_EQ(replyText(exchange(server.workPort(), kEchoRequest)), kEchoReply);
    // Only whole frames are recorded: the non-gzip one (with no text) and the good one.
    const auto records = server.receivedRequests();
    ASSERT_EQ(records.size(), 2);
    EXPECT_TRUE(records[0].text.isEmpty());
    EXPECT_EQ(records[1].text, kEchoRequest);
}

TEST_F(SandboxServerTest, StopEndsStallsAndIdleConnectionsPromptly)
{
    server.queueMisbehaviour(Misbehaviour::Stall);
    RawClient stalled(server.workPort());
    stalled.send(requestFrame(kEchoRequest));
    RawClient idleGate(server.gatePort());
    RawClient halfRequest(server.workPort());
    // Ten bytes are the whole header and three bytes of the body, so the server is left waiting
    // for the rest.
    halfRequest.send(requestFrame(kEchoRequest).left(10));
    // The stop must meet a request already taken in; without the wait it could come before the
    // stall had begun.
    ASSERT_TRUE(testsupport::waitUntil([&] { return server.receivedRequests().size() == 1; }));
    EXPECT_TRUE(stalled.readAtLeast(1, 100).isEmpty());
    EXPECT_FALSE(stalled.peerClosed());

    // Left alone the stall would hold the stop for ever, so a stop that returns has ended it;
    // the idle connections wait on the same stop signal as the stall, and are closed with it.
    server.stop();
    for (RawClient* client : {&stalled, &idleGate, &halfRequest}) {
        // The bytes do not matter here; the read is what lets the client notice the close.
        client->readUntilClosed(10000);
        EXPECT_TRUE(client->peerClosed());
    }
    EXPECT_FALSE(RawClient(server.workPort()).isConnected());
    // A stopped server can start again.
    ASSERT_TRUE(server.start());
    // The handler set before the stop still answers, and the stall was used up by the first
    // request. The port is asked for again after the new start.
    EXPECT_EQ(replyText(exchange(server.workPort(), kEchoRequest)), kEchoReply);
}

TEST(SandboxServerStart, RefusesAPortThatIsTaken)
{
    SandboxServer first;
    ASSERT_TRUE(first.start());
    SandboxServer second;
    // The gate port comes first and the work port second; each is tried alone, so a clash on
    // either one must fail the start.
    EXPECT_FALSE(second.start(first.gatePort(), 0));
    EXPECT_FALSE(second.start(0, first.workPort()));
    // A failed start leaves the object usable: the same server starts once it is not given a taken
    // port.
    EXPECT_TRUE(second.start());
}

TEST_F(SandboxServerTest, KeysOfTheWrongTypeAreRefusedAsTheServiceRefusesThem)
{
    int answered = 0;
    server.setHandler(4, 6, [&answered](const QVariantMap&) {
        ++answered;
        return SandboxServer::listContext({});
    });
    // Unpacks the frame, then parses the context text within the reply, as a client would.
    const auto contextOf = [](const QByteArray& frame) {
        const QJsonObject reply = QJsonDocument::fromJson(replyText(frame)).object();
        return QJsonDocument::fromJson(reply.value("context").toString().toUtf8())
            .object()
            .toVariantMap();
    };
    const QVariantMap refused = contextOf(exchange(
        server.workPort(), R"({"command":4,"command2":6,"context":{"uid":1001,"school_id":1}})"));
    EXPECT_EQ(refused.value("res").toInt(), -1);
    EXPECT_EQ(answered, 0);
    // Only uid is named: school_id may be a number, so the expected type belongs to the key and
    // not to the whole context.
    EXPECT_EQ(server.keyTypeFaults(), QStringList{"4/6 uid: a number where text belongs"});

    // The right types, and pairs without rules, reach their handlers.
    server.clearRecords();
    exchange(server.workPort(),
             R"({"command":4,"command2":6,"context":{"uid":"1001","school_id":1}})");
    EXPECT_EQ(answered, 1);
    // A null is a value the client lacks, read as a missing key, not a wrong type.
    exchange(server.workPort(), R"({"command":4,"command2":6,"context":{"uid":null}})");
    EXPECT_EQ(answered, 2);
    EXPECT_EQ(replyText(exchange(server.workPort(), kEchoRequest)), kEchoReply);
    EXPECT_TRUE(server.keyTypeFaults().isEmpty());
}

TEST(SandboxStateTest, KeepsABoundedWindowOfTheLatestRecords)
{
    sandbox::SandboxState state;
    // Writes 100 records more than the window holds, numbered from 0. The oldest 100 drop out, so
    // the first one left is number 100 and the last is the window size plus 99.
    for (int i = 0; i < sandbox::kRecordWindow + 100; ++i) {
        state.recordRequest({QByteArray(), QByteArray::number(i), {}});
        state.recordGateQuery(QByteArray::number(i));
    }
    const auto requests = state.requests();
    ASSERT_EQ(requests.size(), sandbox::kRecordWindow);
    EXPECT_EQ(requests.first().text, QByteArray::number(100));
    EXPECT_EQ(requests.last().text, QByteArray::number(sandbox::kRecordWindow + 99));
    // Gate queries have a full window of their own; they do not share the space of the requests
    // recorded in the same loop.
    EXPECT_EQ(state.gateQueries().size(), sandbox::kRecordWindow);
}

} // namespace
