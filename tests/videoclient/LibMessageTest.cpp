/*
 * Checks the client's text protocol in both directions: sequence numbers made from clock time, raw
 * text parsed into a LibMessage, and outgoing frames built into a caller's buffer. Text the parser
 * passes over is recognised by kind 0 with seq 0 and empty strings. A built RESPONSE frame is also
 * fed back to the parser, so the two sides must agree on the layout.
 */
#include "videoclient/LibMessage.h"

#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace
{

std::unique_ptr<LibMessage> parsed(const std::string& text)
{
    auto message = std::make_unique<LibMessage>();
    Lib_ParseMessage(text.c_str(), message.get());
    return message;
}

TEST(LibMessageTest, SeqComesFromTheTimeOfDay)
{
    EXPECT_EQ(Lib_MakeSeqAt(0, 0, 0, 0), 1000000000);
    // The digits are a leading 1, then hour, minute, second and milliseconds: 9:05:07.042 gives 1
    // 09 05 07 042. The 1 keeps ten digits even at midnight, and the largest value still fits a
    // 32-bit int.
    EXPECT_EQ(Lib_MakeSeqAt(9, 5, 7, 42), 1090507042);
    EXPECT_EQ(Lib_MakeSeqAt(23, 59, 59, 999), 1235959999);
    const int now = Lib_MakeSeq();
    EXPECT_GE(now, 1000000000);
    EXPECT_LE(now, 1235959999);
}

TEST(LibMessageTest, ResponsesAreParsedAndEverythingElseIsPassedOver)
{
    // A space after the colon is skipped for Seq but kept in Command, and a missing Seq reads as
    // 0.
    const struct {
        const char* text;
        int kind;
        int seq;
        const char* command;
        const char* body;
    } cases[] = {
        {"HTTP/1.1 200 OK\r\nCommand:Heart\r\nSeq:12\r\n\r\n", 2, 12, "Heart", ""},
        {"HTTP/1.1 200 OK\r\nCommand:Heart\r\nSeq: 12\r\n\r\n", 2, 12, "Heart", ""},
        {"HTTP/1.1 200 OK\r\nCommand: Heart\r\n\r\n<a/>", 2, 0, " Heart", "<a/>"},
        {"  HTTP/1.1 200 OK\r\nCommand:UserLoginReq\r\nSeq:7\r\n\r\n<x>1</x>", 2, 7, "UserLoginReq",
         "<x>1</x>"},
        {"HTTP/1.0 200 OK\r\nCommand:Heart\r\nSeq:12\r\n\r\n", 0, 0, "", ""},
        {"GET /Heart?User=1 HTTP/1.0\r\nSeq:12\r\n\r\n", 0, 0, "", ""},
        {"HTTP/1.1 200 OK\r\nno colon here\r\n\r\n", 0, 0, "", ""},
        {"HTTP/1.1 200 OK\r\nSeq:1", 0, 0, "", ""},
        {"", 0, 0, "", ""},
    };
    for (const auto& c : cases) {
        const auto message = parsed(c.text);
        EXPECT_EQ(message->kind, c.kind) << c.text;
        EXPECT_EQ(message->seq, c.seq) << c.text;
        EXPECT_STREQ(message->command, c.command) << c.text;
        EXPECT_STREQ(message->body, c.body) << c.text;
    }
}

TEST(LibMessageTest, FramesAreBuiltWholeOrNotAtAll)
{
    char out[1024];
    const int get = Lib_BuildFrame("GET", 5, out, sizeof out, "Heart", "User=12", nullptr);
    EXPECT_STREQ(out, "GET /Heart?User=12 HTTP/1.0\r\nSeq:5\r\n\r\n");
    EXPECT_EQ(get, static_cast<int>(std::strlen(out)));

    Lib_BuildFrame("RESPONSE", 9, out, sizeof out, "Heart", nullptr, "<a/>");
    const auto message = parsed(out);
    EXPECT_EQ(message->kind, 2);
    EXPECT_EQ(message->seq, 9);
    EXPECT_STREQ(message->body, "<a/>");

    // A query that would make the frame longer than the protocol allows is refused, not cut.
    const std::string longQuery(600, 'q');
    // The 600-character query would fit the 1024-byte buffer, so the protocol's limit refuses it;
    // the next call fails on its 10-byte buffer instead.
    EXPECT_EQ(Lib_BuildFrame("GET", 5, out, sizeof out, "Heart", longQuery.c_str(), nullptr), -1);
    EXPECT_EQ(Lib_BuildFrame("GET", 5, out, 10, "Heart", "User=1", nullptr), -1);
    EXPECT_EQ(Lib_BuildFrame("PUT", 5, out, sizeof out, "Heart", "", nullptr), -1);
}

} // namespace
