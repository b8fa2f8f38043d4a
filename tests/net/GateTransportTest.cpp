// The socket client against the in-process sandbox on loopback: the gate round trip, the
// cache, and every way a server can misbehave, each mapped to its text.
#include "net/GateTransport.h"
#include "net/GateFrames.h"
#include "sandbox/SandboxServer.h"

#include <gtest/gtest.h>

#include <QRandomGenerator>

#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace
{

constexpr char kRequest[] = R"({"command":3,"command2":1,"context":{}})";

class GateTransportTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        GateTransport::resetForTesting();
        GateTransport::setTimeoutsForTesting(5000, 5000);
        ASSERT_TRUE(server.start());
        server.setHandler(3, 1, [](const QVariantMap&) { return QVariantMap{{"res", 1}}; });
        GateTransport::connectorSetGateServer("127.0.0.1", server.gatePort());
    }
    void TearDown() override
    {
        server.stop();
        GateTransport::resetForTesting();
    }
    sandbox::SandboxServer server;
};

// A listening socket on a free loopback port; the port goes to *port.
int listenOnLoopback(quint16* port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    ::listen(fd, 4);
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    *port = ntohs(addr.sin_port);
    return fd;
}

// A listener that resets every connection it accepts, to make writes and reads fail.
class ResettingListener
{
public:
    ResettingListener()
    {
        m_fd = listenOnLoopback(&m_port);
        m_thread = std::thread([this] {
            const int c = ::accept(m_fd, nullptr, nullptr);
            if (c >= 0) {
                // Reset only once the request is flowing: a reset during the handshake would
                // be a connect failure instead.
                char buf[1024];
                (void)::recv(c, buf, sizeof buf, 0);
                linger l{1, 0};
                ::setsockopt(c, SOL_SOCKET, SO_LINGER, &l, sizeof l);
                ::close(c);
            }
        });
    }
    ~ResettingListener()
    {
        ::shutdown(m_fd, SHUT_RDWR);
        m_thread.join();
        ::close(m_fd);
    }
    quint16 port() const { return m_port; }

private:
    int m_fd = -1;
    quint16 m_port = 0;
    std::thread m_thread;
};

// A gate of its own that answers the first query with frame, written in pieces: each piece
// after a pause of pauseMs. It stops writing once the client has gone.
class PiecewiseGate
{
public:
    PiecewiseGate(QByteArray frame, QList<int> cuts, int pauseMs)
        : m_frame(std::move(frame)), m_cuts(std::move(cuts)), m_pauseMs(pauseMs)
    {
        m_fd = listenOnLoopback(&m_port);
        m_thread = std::thread([this] { serve(); });
    }
    ~PiecewiseGate()
    {
        m_stop = true;
        ::shutdown(m_fd, SHUT_RDWR);
        m_thread.join();
        ::close(m_fd);
    }
    quint16 port() const { return m_port; }
    // How many bytes of the frame have gone out so far.
    int sentBytes() const { return m_sent; }

    // The frame cut into one-byte pieces.
    static QList<int> everyByte(const QByteArray& frame)
    {
        QList<int> cuts;
        for (int i = 1; i < frame.size(); ++i) {
            cuts << i;
        }
        return cuts;
    }

private:
    void serve()
    {
        const int c = ::accept(m_fd, nullptr, nullptr);
        if (c < 0) {
            return;
        }
        const int one = 1;
        ::setsockopt(c, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one); // each piece on its own
        char query[7];
        if (::recv(c, query, sizeof query, MSG_WAITALL) == ssize_t(sizeof query)) {
            int from = 0;
            QList<int> ends = m_cuts;
            ends << int(m_frame.size());
            for (int end : ends) {
                if (from > 0) {
                    for (int waited = 0; waited < m_pauseMs && !m_stop; waited += 10) {
                        std::this_thread::sleep_for(std::chrono::milliseconds(10));
                    }
                }
                if (m_stop || ::send(c, m_frame.constData() + from, std::size_t(end - from),
                                     MSG_NOSIGNAL) != ssize_t(end - from)) {
                    break;
                }
                from = end;
                m_sent = end;
            }
        }
        ::close(c);
    }

    QByteArray m_frame;
    QList<int> m_cuts;
    int m_pauseMs;
    int m_fd = -1;
    quint16 m_port = 0;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_sent{0};
    std::thread m_thread;
};

} // namespace

TEST_F(GateTransportTest, FirstRequestAsksTheGateLaterOnesGoStraightToTheWorkServer)
{
    const QByteArray first = GateTransport::connectorSendPacket(kRequest);
    EXPECT_TRUE(first.contains(R"("command":3)")) << first.constData();
    ASSERT_EQ(server.receivedGateQueries().size(), 1);
    EXPECT_EQ(server.receivedGateQueries().first().toHex(), "55aa0200000000");
    EXPECT_EQ(gateframes::cachedWorkAddress(), "127.0.0.1");
    EXPECT_EQ(gateframes::cachedWorkPort(), server.workPort());

    ASSERT_EQ(server.receivedRequests().size(), 1);
    const QByteArray frame = server.receivedRequests().first().frame;
    EXPECT_EQ(frame.left(3).toHex(), "55aa01");
    const quint32 length = (quint8(frame[3]) << 24) | (quint8(frame[4]) << 16) |
                           (quint8(frame[5]) << 8) | quint8(frame[6]);
    EXPECT_EQ(qsizetype(length), frame.size() - 7);
    EXPECT_EQ(server.receivedRequests().first().text, kRequest);

    EXPECT_EQ(GateTransport::connectorSendPacket(kRequest), first);
    EXPECT_EQ(server.receivedGateQueries().size(), 1);
    EXPECT_EQ(server.receivedRequests().size(), 2);
}

TEST_F(GateTransportTest, TheFirstGateAddressSetWins)
{
    GateTransport::connectorSetGateServer("192.0.2.1", 1);
    EXPECT_EQ(gateframes::gateServerHost(), "127.0.0.1");
    EXPECT_EQ(gateframes::gateServerPort(), server.gatePort());
}

TEST_F(GateTransportTest, WorkServerMisbehaviourGivesItsText)
{
    struct Case {
        sandbox::Misbehaviour misbehaviour;
        const char* text;
    };
    const Case cases[] = {
        {sandbox::Misbehaviour::CloseEarly, "socket disconnect"},
        {sandbox::Misbehaviour::WrongMarkers, "work server res invalid!"},
        {sandbox::Misbehaviour::ZeroLength, "work server res invalid!"},
        {sandbox::Misbehaviour::OversizedLength, "work server res too large!"},
        {sandbox::Misbehaviour::CorruptGzip, "compress error!"},
    };
    for (const Case& c : cases) {
        server.queueMisbehaviour(c.misbehaviour);
        EXPECT_EQ(GateTransport::connectorSendPacket(kRequest), c.text) << c.text;
    }
    GateTransport::setTimeoutsForTesting(5000, 300);
    server.queueMisbehaviour(sandbox::Misbehaviour::Stall);
    EXPECT_EQ(GateTransport::connectorSendPacket(kRequest), "work server res out time!");
}

// Each silence of the peer is short, but the whole answer takes longer than the reply wait:
// the exchange ends there rather than whenever the peer is done.
TEST_F(GateTransportTest, AnAnswerDrippedSlowerThanTheReplyWaitTimesOut)
{
    const QByteArray normal = GateTransport::connectorSendPacket(kRequest);
    ASSERT_GT(normal.size(), 40); // a frame that drips for well over a second
    GateTransport::setTimeoutsForTesting(5000, 500);
    server.queueMisbehaviour(sandbox::Misbehaviour::Drip);
    EXPECT_EQ(GateTransport::connectorSendPacket(kRequest), "work server res out time!");
}

TEST_F(GateTransportTest, PiecesTruncationAndOverlongBodies)
{
    const QByteArray normal = GateTransport::connectorSendPacket(kRequest);

    server.queueMisbehaviour(sandbox::Misbehaviour::SplitReply);
    EXPECT_EQ(GateTransport::connectorSendPacket(kRequest), normal);

    server.queueMisbehaviour(sandbox::Misbehaviour::TruncatedGzip);
    const QByteArray truncated = GateTransport::connectorSendPacket(kRequest);
    EXPECT_LT(truncated.size(), normal.size());
    EXPECT_TRUE(normal.startsWith(truncated));

    // A small body inflating past the bound is refused, not cut.
    server.queueMisbehaviour(sandbox::Misbehaviour::OverlongGzip);
    EXPECT_EQ(GateTransport::connectorSendPacket(kRequest), "work server res too large!");
}

TEST_F(GateTransportTest, GateRepliesThatNameNoUsableAddressAreBusyAndLeaveTheCacheEmpty)
{
    const QByteArray texts[] = {
        "null",
        R"({"ip":null,"port":1})",
        R"({"ip":"","port":1})",
        R"({"port":1,"ip":"127.0.0.1"})",
        R"({"ip":"127.0.0.1","port":-1})",
        R"({"ip":"127.0.0.1","port":70000})",
        R"({"ip":"127.0.0.1","port":1)",
        "{\"ip\":\"" + QByteArray(300, '7') + "\",\"port\":1}",
    };
    for (const QByteArray& text : texts) {
        server.queueGateReplyText(text);
        EXPECT_EQ(GateTransport::connectorSendPacket(kRequest), "work server busy!")
            << text.constData();
        EXPECT_TRUE(gateframes::cachedWorkAddress().isEmpty());
    }
    EXPECT_TRUE(server.receivedRequests().isEmpty());
}

TEST_F(GateTransportTest, WrongGateMarkersAreRetriedOnTheSameConnectionAtMostThreeTimes)
{
    server.queueGateReplyText(R"({"ip":"127.0.0.1","port":1})", true);
    const QByteArray good =
        QByteArray(R"({"ip":"127.0.0.1","port":)") + QByteArray::number(server.workPort()) + "}";
    server.queueGateReplyText(good);
    EXPECT_TRUE(GateTransport::connectorSendPacket(kRequest).contains(R"("command":3)"));
    EXPECT_EQ(server.receivedGateQueries().size(), 2);

    GateTransport::resetForTesting();
    GateTransport::setTimeoutsForTesting(5000, 5000);
    GateTransport::connectorSetGateServer("127.0.0.1", server.gatePort());
    server.clearRecords();
    for (int i = 0; i < 4; ++i) {
        server.queueGateReplyText(good, true);
    }
    EXPECT_EQ(GateTransport::connectorSendPacket(kRequest), "work server busy!");
    EXPECT_EQ(server.receivedGateQueries().size(), 3);
}

TEST_F(GateTransportTest, UnreachableServers)
{
    // Once the work server is cached, its loss is not healed by asking the gate again.
    ASSERT_FALSE(GateTransport::connectorSendPacket(kRequest).isEmpty());
    server.stop();
    EXPECT_EQ(GateTransport::connectorSendPacket(kRequest), "Can not connect the work server!");
    EXPECT_EQ(GateTransport::connectorSendPacket(kRequest), "Can not connect the work server!");

    GateTransport::resetForTesting();
    GateTransport::connectorSetGateServer("127.0.0.1", server.gatePort()); // nothing listens now
    EXPECT_EQ(GateTransport::connectorSendPacket(kRequest), "Can not connect the gate server!");
}

TEST_F(GateTransportTest, APeerThatResetsTheConnectionGivesSocketErrorNotASignal)
{
    ResettingListener peer;
    server.queueGateReplyText(R"({"ip":"127.0.0.1","port":)" + QByteArray::number(peer.port()) +
                              "}");
    // Incompressible, so the frame is large and some of it meets the reset.
    QByteArray noise(250000, Qt::Uninitialized);
    QRandomGenerator rng(7);
    for (char& c : noise) {
        c = char(rng.bounded(256));
    }
    EXPECT_EQ(gateframes::SendPacket(noise), "socket error");
}

TEST_F(GateTransportTest, ARequestThatDoesNotCompressIntoTheAreaIsACompressError)
{
    QByteArray noise(300000, Qt::Uninitialized);
    QRandomGenerator rng(9);
    for (char& c : noise) {
        c = char(rng.bounded(256));
    }
    EXPECT_EQ(gateframes::SendPacket(noise), "compress error!");
}

// The gate's reply may reach the client in several reads; the login must not fail for it. A
// gate that drips its reply slower than the gate wait is given up at that wait, as a silent one.
TEST_F(GateTransportTest, AGateReplyInPiecesIsReadWholeWithinTheGateWait)
{
    const QByteArray frame = gateframes::buildRequestFrame(
        R"({"ip":"127.0.0.1","port":)" + QByteArray::number(server.workPort()) + "}", 2);
    ASSERT_GT(frame.size(), 20);
    const struct {
        const char* name;
        QList<int> cuts;
    } cases[] = {
        {"inside the header", {3}},
        {"inside the body", {12}},
        {"header, body and trailer apart", {7, int(frame.size()) - 4}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GateTransport::resetForTesting();
        GateTransport::setTimeoutsForTesting(5000, 5000);
        PiecewiseGate gate(frame, c.cuts, 200);
        GateTransport::connectorSetGateServer("127.0.0.1", gate.port());
        EXPECT_TRUE(GateTransport::connectorSendPacket(kRequest).contains(R"("command":3)"));
        EXPECT_EQ(gateframes::cachedWorkAddress(), "127.0.0.1");
        EXPECT_EQ(gateframes::cachedWorkPort(), server.workPort());
    }

    // A byte a second: the whole reply would take most of a minute; the gate wait is 600 ms.
    GateTransport::resetForTesting();
    GateTransport::setTimeoutsForTesting(600, 5000);
    PiecewiseGate dripping(frame, PiecewiseGate::everyByte(frame), 1000);
    GateTransport::connectorSetGateServer("127.0.0.1", dripping.port());
    EXPECT_EQ(GateTransport::connectorSendPacket(kRequest), "Can not connect the gate server!");
    // The gate paces its bytes by the clock, so a busy machine only slows it further: a client
    // that waited for the reply to be whole would return after the gate had sent it all.
    EXPECT_LT(dripping.sentBytes(), frame.size()) << "given up before the whole reply was in";
    EXPECT_TRUE(gateframes::cachedWorkAddress().isEmpty());
}
