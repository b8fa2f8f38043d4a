#include "videoclient/LibConnection.h"
#include "videoclient/LibInstance.h"
#include "videoclient/LibMessage.h"

#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace
{

// A connection whose socket is one end of a socket pair; the test writes the server's bytes
// into the other end.
struct PairedConnection {
    LibConnection connection;
    int peer = -1;

    PairedConnection()
    {
        int fds[2];
        EXPECT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, fds), 0);
        connection.socket = fds[0];
        peer = fds[1];
    }
    ~PairedConnection()
    {
        Lib_CloseSocket(&connection);
        if (peer >= 0) {
            ::close(peer);
        }
    }
    void send(const std::string& bytes) const
    {
        ASSERT_EQ(::write(peer, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    }
    std::string read(std::size_t capacity, int timeoutMs, int* result)
    {
        std::vector<char> buffer(capacity + 1);
        *result = Lib_ReadMessage(&connection, buffer.data(), capacity, timeoutMs);
        return std::string(buffer.data());
    }
};

std::string headerOfLength(std::size_t length)
{
    const std::string start = "HTTP/1.1 200 OK\r\nX:";
    const std::string end = "\r\n\r\n";
    return start + std::string(length - start.size() - end.size(), 'x') + end;
}

TEST(LibConnectionTest, HeaderLimitIsExactly1023Bytes)
{
    PairedConnection fits;
    fits.send(headerOfLength(1023));
    int result = 0;
    fits.read(4096, 1000, &result);
    EXPECT_EQ(result, 1023);

    PairedConnection tooLong;
    tooLong.send(headerOfLength(1024));
    tooLong.read(4096, 1000, &result);
    EXPECT_EQ(result, 0);
}

TEST(LibConnectionTest, BodiesAreReadByContentLengthAndOversizedOnesAreDiscarded)
{
    PairedConnection peer;
    const std::string small = "HTTP/1.1 200 OK\r\nContent-Length:4\r\nSeq:1\r\n\r\nabcd";
    const std::string big =
        "HTTP/1.1 200 OK\r\nContent-Length:300\r\nSeq:2\r\n\r\n" + std::string(300, 'b');
    const std::string none = "HTTP/1.1 200 OK\r\nSeq:3\r\n\r\n";
    peer.send(small + big + none);
    int result = 0;
    EXPECT_EQ(peer.read(200, 1000, &result), small);
    EXPECT_EQ(result, static_cast<int>(small.size()));
    // Too large for a 200-byte buffer: the header alone, and the body does not linger as the
    // next message's header.
    const std::string bigHeader = big.substr(0, big.size() - 300);
    EXPECT_EQ(peer.read(200, 1000, &result), bigHeader);
    EXPECT_EQ(result, static_cast<int>(bigHeader.size()));
    EXPECT_EQ(peer.read(200, 1000, &result), none);
}

TEST(LibConnectionTest, SilenceCutBodiesAndClosesAreTold)
{
    PairedConnection silent;
    int result = -5;
    silent.read(200, 50, &result);
    EXPECT_EQ(result, 0);

    // A body that stops coming: nothing is taken.
    PairedConnection cut;
    cut.send("HTTP/1.1 200 OK\r\nContent-Length:10\r\n\r\nabc");
    cut.read(200, 200, &result);
    EXPECT_EQ(result, 0);

    // A header that trickles a byte at a time cannot hold the reader past its deadline. A
    // reader whose time started again with every byte would read on until the header limit,
    // so the trickle goes on for as long as the read does, and the read must end before the
    // limit's worth has come. The writer paces its bytes by the clock: a busy machine only
    // makes it send fewer.
    PairedConnection trickle;
    std::atomic<bool> readOver{false};
    std::atomic<std::size_t> written{0};
    std::thread writer([&] {
        while (written < 2 * kLibHeaderMax && !readOver) {
            if (::write(trickle.peer, "x", 1) == 1) {
                ++written;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    });
    trickle.read(4096, 200, &result);
    const std::size_t writtenByTheEnd = written;
    readOver = true;
    writer.join();
    EXPECT_EQ(result, 0);
    EXPECT_LT(writtenByTheEnd, kLibHeaderMax) << "the read ended on its deadline, not the limit";

    PairedConnection closed;
    closed.send("HTTP/1.1");
    ::close(closed.peer);
    closed.peer = -1;
    closed.read(200, 1000, &result);
    EXPECT_EQ(result, -1);
}

TEST(LibConnectionTest, NamesResolveAndBadOnesAreRefused)
{
    char out[128];
    EXPECT_EQ(Lib_ResolveHost("127.0.0.1", out, sizeof out), 0);
    EXPECT_STREQ(out, "127.0.0.1");
    EXPECT_EQ(Lib_ResolveHost("localhost", out, sizeof out), 0);
    EXPECT_STREQ(out, "127.0.0.1");
    EXPECT_EQ(Lib_ResolveHost("", out, sizeof out), -1);
    EXPECT_EQ(Lib_ResolveHost("NULL", out, sizeof out), -1);
    EXPECT_EQ(Lib_ConnectWithTimeout(nullptr, 100), -8);
}

TEST(LibConnectionTest, AWaitKeepsLookingWhileOnlyOtherRepliesAreQueued)
{
    LibInstance instance;
    Lib_QueueReply(&instance, "HTTP/1.1 200 OK\r\nCommand:Heart\r\nSeq:1\r\n\r\n");
    Lib_QueueReply(&instance, "GET /Heart? HTTP/1.0\r\nSeq:2\r\n\r\n"); // not a response
    std::thread late([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        Lib_QueueReply(&instance, "HTTP/1.1 200 OK\r\nCommand:Heart\r\nSeq:2\r\n\r\nok");
    });
    auto out = std::make_unique<LibMessage>();
    EXPECT_EQ(Lib_WaitReply(&instance, 2, "Heart", out.get(), 2000), 0);
    late.join();
    EXPECT_STREQ(out->body, "ok");
    // The other reply stays queued for its own waiter; a wait for nothing ends at its time-out.
    EXPECT_EQ(Lib_WaitReply(&instance, 1, "Heart", nullptr, 0), 0);
    EXPECT_EQ(Lib_WaitReply(&instance, 3, "Heart", nullptr, 30), -1);
}

TEST(LibConnectionTest, AFloodOfRepliesKeepsOnlyTheNewestAndNoneOutlivesItsTime)
{
    LibInstance instance;
    const auto heart = [](int seq) {
        return "HTTP/1.1 200 OK\r\nCommand:Heart\r\nSeq:" + std::to_string(seq) + "\r\n\r\n";
    };
    for (int seq = 1; seq <= 1000; ++seq) {
        Lib_QueueReply(&instance, heart(seq).c_str());
    }
    EXPECT_EQ(instance.replies.size(), kLibMaxQueuedReplies);
    EXPECT_EQ(Lib_WaitReply(&instance, 1000, "Heart", nullptr, 0), 0);
    EXPECT_EQ(Lib_WaitReply(&instance, 1, "Heart", nullptr, 0), -1);

    // Replies past their lifetime make way as soon as the next one comes.
    instance.timings.replyLifetimeMs = 0;
    Lib_QueueReply(&instance, heart(1001).c_str());
    ASSERT_EQ(instance.replies.size(), 1U);
    EXPECT_EQ(instance.replies.front().message->seq, 1001);
}
} // namespace
