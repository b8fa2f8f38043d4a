#include "videoclient/LibGb2312.h"

#include <gtest/gtest.h>
#include <string>

namespace
{

std::string converted(std::string text)
{
    EXPECT_EQ(Lib_Utf8ToGb2312(text.data()), 0);
    return std::string(text.c_str());
}

TEST(LibGb2312Test, CodePointsLandOnTheirRowAndColumn)
{
    const struct {
        unsigned int codePoint;
        unsigned char first;
        unsigned char second;
    } cases[] = {
        {0x3000, 0xA1, 0xA1}, {0x3001, 0xA1, 0xA2}, {0xFF10, 0xA3, 0xB0}, {0x554A, 0xB0, 0xA1},
        {0x9F44, 0xF7, 0xFE}, {0x00A4, 0xA1, 0xE8}, {0xFFE5, 0xA3, 0xA4},
    };
    for (const auto& c : cases) {
        unsigned char out[2] = {};
        EXPECT_EQ(Lib_UnicodeToGb2312(c.codePoint, out), 0) << std::hex << c.codePoint;
        EXPECT_EQ(out[0], c.first) << std::hex << c.codePoint;
        EXPECT_EQ(out[1], c.second) << std::hex << c.codePoint;
    }
    unsigned char out[2] = {};
    EXPECT_EQ(Lib_UnicodeToGb2312(0x20AC, out), -1); // the euro sign is not in GB 2312
    EXPECT_EQ(out[0], '?');
}

TEST(LibGb2312Test, TextsConvertInPlace)
{
    EXPECT_EQ(converted("12"), "12");
    EXPECT_EQ(converted(""), "");
    EXPECT_EQ(converted("\xE5\x95\x8A"), "\xB0\xA1");
    EXPECT_EQ(converted("\xE3\x80\x80"), "\xA1\xA1");
    EXPECT_EQ(converted("a\xE5\x95\x8A"
                        "b"),
              "a\xB0\xA1"
              "b");
}

TEST(LibGb2312Test, MalformedAndUnmappableInputBecomesAMarkWithoutReadingPastTheEnd)
{
    // A sequence cut short by the end of the text, a lone continuation byte, an emoji (four
    // bytes), a euro sign (three bytes, not in GB 2312) and an overlong slash.
    EXPECT_EQ(converted("a\xE5\x95"), "a?");
    EXPECT_EQ(converted("\x80x"), "?x");
    EXPECT_EQ(converted("\xF0\x9F\x98\x80"), "?");
    EXPECT_EQ(converted("\xE2\x82\xAC"), "?");
    EXPECT_EQ(converted("\xC0\xAF"), "?");
    // A two-byte sequence that GB 2312 has (the currency sign) keeps its two bytes.
    EXPECT_EQ(converted("\xC2\xA4"), "\xA1\xE8");
}

TEST(LibGb2312Test, TextsOverTheWorkBufferAreRefusedUnchanged)
{
    std::string text(1024, 'a');
    EXPECT_EQ(Lib_Utf8ToGb2312(text.data()), -1);
    EXPECT_EQ(text, std::string(1024, 'a'));
    EXPECT_EQ(Lib_Utf8ToGb2312(nullptr), 0);
}

} // namespace
