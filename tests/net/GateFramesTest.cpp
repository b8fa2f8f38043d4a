// The frame functions on their own: gzip against golden bytes, the reply-frame reader and the
// gate reply parser on tables of inputs.
#include "net/GateFrames.h"

#include <gtest/gtest.h>

#include <vector>

using namespace gateframes;

namespace
{

// Compresses into an area four times kAreaSize and returns only the bytes produced: length goes in
// as the capacity and comes back as the size written. A failed compression is reported but does
// not stop the caller, since a helper that returns a value cannot use ASSERT.
QByteArray gzip(const QByteArray& text)
{
    std::vector<unsigned char> out(kAreaSize * 4);
    std::size_t length = out.size();
    EXPECT_EQ(GzipCompress(reinterpret_cast<const unsigned char*>(text.constData()),
                           std::size_t(text.size()), out.data(), &length),
              0);
    return QByteArray(reinterpret_cast<const char*>(out.data()), qsizetype(length));
}

// Builds a seven-byte header and appends the body: two marker bytes, a byte fixed at 1, then the
// length with its highest byte first, so 33 becomes 00 00 00 21. The declared length is
// independent of the body, which lets a test state a false one. Bad markers differ in the first
// byte only.
QByteArray frameOf(const QByteArray& body, quint32 declaredLength, bool goodMarkers = true)
{
    QByteArray f;
    f.append(char(goodMarkers ? 0x55 : 0x56));
    f.append(char(0xAA));
    f.append(char(1));
    f.append(char(declaredLength >> 24));
    f.append(char(declaredLength >> 16));
    f.append(char(declaredLength >> 8));
    f.append(char(declaredLength));
    return f + body;
}

ReplyFrameState read(const QByteArray& bytes, QByteArray* text = nullptr)
{
    return ReadReplyFrame(reinterpret_cast<const unsigned char*>(bytes.constData()),
                          std::size_t(bytes.size()), text);
}

} // namespace

TEST(GzipTest, CompressesWithTheProtocolSettingsByteForByte)
{
    // deflate level -1, method 8, window bits 31, memory level 8, strategy 0.
    EXPECT_EQ(gzip(R"({"command":1})").toHex(),
              "1f8b0800000000000003ab564acecfcd4dcc4b51b232ac0500a949f8110d000000");
    const QByteArray frame = buildRequestFrame(R"({"command":1})");
    // The length field counts the compressed body alone: 0x21 is 33, and the seven header bytes
    // come on top, making 40.
    EXPECT_EQ(frame.left(7).toHex(), "55aa0100000021");
    EXPECT_EQ(frame.size(), 7 + 33);
}

TEST(GzipTest, CompressRefusesEmptyInputAndReportsWhatDidNotFit)
{
    unsigned char out[64];
    std::size_t length = sizeof out;
    const unsigned char empty = 0;
    // The pointer is valid, so it is the zero length that gets the refusal.
    EXPECT_EQ(GzipCompress(&empty, 0, out, &length), -1);

    // Incompressible input larger than the area: the count of input bytes left comes back.
    std::vector<unsigned char> noise(100000);
    // A fixed seed gives the same noise on every run. The multiplication wraps at 32 bits, and the
    // byte is taken from bits 16 to 23 because the low bits of such a generator repeat after a
    // short cycle.
    quint32 x = 12345;
    for (auto& b : noise) {
        x = x * 1103515245u + 12345u;
        b = static_cast<unsigned char>(x >> 16);
    }
    // length is both capacity and result, so it has to be set again before each call.
    length = sizeof out;
    const int left = GzipCompress(noise.data(), noise.size(), out, &length);
    EXPECT_GT(left, 0);
    EXPECT_LT(left, int(noise.size()));
}

TEST(GzipTest, DecompressTruncatedGivesPrefixOverlongIsCutCorruptFails)
{
    const QByteArray text = QByteArray("hello gate ").repeated(100);
    const QByteArray z = gzip(text);
    std::vector<unsigned char> out(kAreaSize);

    std::size_t length = out.size();
    ASSERT_EQ(GzipDecompress(reinterpret_cast<const unsigned char*>(z.constData()),
                             std::size_t(z.size()), out.data(), &length),
              0);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(out.data()), qsizetype(length)), text);

    // With room for 10 of the 1100 bytes the call still returns 0, so the return value does not
    // tell a caller that the text was cut.
    length = 10;
    ASSERT_EQ(GzipDecompress(reinterpret_cast<const unsigned char*>(z.constData()),
                             std::size_t(z.size()), out.data(), &length),
              0);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(out.data()), 10), text.left(10));

    // Half the stream has lost its trailer, so no checksum is reached and the call reports
    // success. Only a shorter length shows that text is missing.
    length = out.size();
    ASSERT_EQ(GzipDecompress(reinterpret_cast<const unsigned char*>(z.constData()),
                             std::size_t(z.size() / 2), out.data(), &length),
              0);
    EXPECT_LT(length, std::size_t(text.size()));
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(out.data()), qsizetype(length)),
              text.left(qsizetype(length)));

    const QByteArray junk("this is not gzip at all");
    length = out.size();
    EXPECT_EQ(GzipDecompress(reinterpret_cast<const unsigned char*>(junk.constData()),
                             std::size_t(junk.size()), out.data(), &length),
              -1);
}

TEST(ReplyFrameTest, ReaderStatesOnATableOfFrames)
{
    const QByteArray body = gzip(R"({"command":3})");
    const QByteArray good = frameOf(body, quint32(body.size()));
    struct Case {
        const char* name;
        QByteArray bytes;
        ReplyFrameState expected;
    };
    // TooLarge is decided from the header alone: those frames carry far fewer bytes than they
    // declare and would otherwise be NeedMore. A declared kAreaSize is still within the bound, so
    // the reader waits for the rest. 0xFFFFFFFF must be treated as unsigned, as it would be -1 in
    // a signed int.
    const Case cases[] = {
        {"nothing yet", QByteArray(), ReplyFrameState::NeedMore},
        {"half a header", good.left(4), ReplyFrameState::NeedMore},
        {"header only", good.left(7), ReplyFrameState::NeedMore},
        {"body incomplete", good.left(good.size() - 1), ReplyFrameState::NeedMore},
        {"complete", good, ReplyFrameState::Complete},
        {"trailing bytes ignored", good + "garbage", ReplyFrameState::Complete},
        {"wrong markers", frameOf(body, quint32(body.size()), false), ReplyFrameState::Invalid},
        {"length 0", frameOf(QByteArray(), 0), ReplyFrameState::Invalid},
        {"longer than the bound", frameOf(body, quint32(kMaxReplyLength + 1)),
         ReplyFrameState::TooLarge},
        {"longer than the first area", frameOf(body, quint32(kAreaSize)),
         ReplyFrameState::NeedMore},
        {"length 0xFFFFFFFF", frameOf(body, 0xFFFFFFFFu), ReplyFrameState::TooLarge},
        {"not gzip", frameOf("plain text!", 11), ReplyFrameState::CompressError},
    };
    for (const Case& c : cases) {
        QByteArray text;
        EXPECT_EQ(read(c.bytes, &text), c.expected) << c.name;
    }
    QByteArray text;
    ASSERT_EQ(read(good + "garbage", &text), ReplyFrameState::Complete);
    EXPECT_EQ(text, R"({"command":3})");
}

TEST(ReplyFrameTest, TextsUpToTheBoundInflateWholeBeyondItAreRefused)
{
    // Realistic text of about 1 MB, the bound exactly, and a bomb: a small frame that inflates
    // to four times the bound.
    QByteArray megabyte;
    // The loop ends on size, not on i. A record takes about 38 bytes, so i stops near 26,000 and i
    // * 7919 near 208 million, well inside an int.
    for (int i = 0; megabyte.size() < 1000000; ++i) {
        megabyte += R"({"uid":)" + QByteArray::number(i) + R"(,"name":"学生)" +
                    QByteArray::number(i * 7919) + R"("},)";
    }
    const QByteArray atBound(qsizetype(kMaxReplyLength), ' ');
    const QByteArray bomb(qsizetype(kMaxReplyLength) * 4, '\0');
    struct Case {
        const char* name;
        // A reference, so the texts must be declared before the table and outlive it.
        const QByteArray& text;
        ReplyFrameState expected;
    };
    const Case cases[] = {
        {"1 MB", megabyte, ReplyFrameState::Complete},
        {"the bound", atBound, ReplyFrameState::Complete},
        {"a bomb", bomb, ReplyFrameState::TooLarge},
    };
    for (const Case& c : cases) {
        const QByteArray body = gzip(c.text);
        // The 1 MB row shows that the bound is no lower than that, so with every body under
        // 1,000,000 bytes a TooLarge here comes from the inflated size, not from the declared
        // length.
        ASSERT_LT(body.size(), 1000000) << c.name;
        // The old content shows both rules: a complete frame replaces it, a refused one leaves it
        // untouched.
        QByteArray text("left over");
        EXPECT_EQ(read(frameOf(body, quint32(body.size())), &text), c.expected) << c.name;
        if (c.expected == ReplyFrameState::Complete) {
            // Compared inside EXPECT_TRUE so that a failure does not print megabytes of text.
            EXPECT_TRUE(text == c.text) << c.name;
        } else {
            EXPECT_EQ(text, "left over") << c.name;
        }
    }
}

TEST(GzipTest, InflateGrowsAsNeededWithinItsBoundWhateverTheTrailerSays)
{
    const QByteArray text = QByteArray("hello gate ").repeated(1000);
    const QByteArray z = gzip(text);
    const auto inflate = [](const QByteArray& source, std::size_t bound, QByteArray* out) {
        return GzipInflate(reinterpret_cast<const unsigned char*>(source.constData()),
                           std::size_t(source.size()), bound, out);
    };
    QByteArray out;
    ASSERT_EQ(inflate(z, 1 << 20, &out), 0);
    EXPECT_EQ(out, text);
    EXPECT_EQ(inflate(z, std::size_t(text.size()), &out), 0);
    // The bound is inclusive: the text is 11,000 bytes, so 11,000 passes and 10,999 returns 1.
    // Unlike ReadReplyFrame, which keeps the caller's old text, this empties the output.
    EXPECT_EQ(inflate(z, std::size_t(text.size()) - 1, &out), 1);
    EXPECT_TRUE(out.isEmpty());

    // The trailer's stated size only sizes the first allocation: one stating too little or
    // too much changes nothing but is a corrupt stream, which zlib checks at its end.
    for (const quint32 stated : {0u, 5u, 0xFFFFFFFFu}) {
        QByteArray lying = z;
        for (int i = 0; i < 4; ++i) {
            // Overwrites the last four bytes, the gzip size field, lowest byte first: 5 becomes 05
            // 00 00 00, where the true 11,000 is F8 2A 00 00.
            lying[lying.size() - 4 + i] = char(stated >> (8 * i));
        }
        EXPECT_EQ(inflate(lying, 1 << 20, &out), -1) << stated;
        // Dropping the last eight bytes removes checksum and size together. The compressed data is
        // still whole, so all the text comes out and nothing is left to contradict it.
        EXPECT_EQ(inflate(lying.left(lying.size() - 8), 1 << 20, &out), 0) << stated;
        EXPECT_EQ(out, text) << stated;
    }
    // Truncated: the text so far; not gzip: an error.
    ASSERT_EQ(inflate(z.left(z.size() / 2), 1 << 20, &out), 0);
    EXPECT_TRUE(text.startsWith(out));
    EXPECT_LT(out.size(), text.size());
    EXPECT_EQ(inflate("this is not gzip at all", 1 << 20, &out), -1);
}

TEST(GateReplyTest, ParserOnATableOfTexts)
{
    struct Case {
        const char* text;
        bool ok;
        const char* address;
        int port;
    };
    // Kept in a named variable because the table stores only a pointer into it.
    const QByteArray longAddress = R"({"ip":")" + QByteArray(260, '1') + R"(","port":80})";
    // The parser is looser than JSON in places: a port takes its leading digits, so 12ab gives 12,
    // and no digits give 0. It is strict elsewhere: ip must come before port, the closing brace
    // must be there, and the port must lie in 0 to 65535, with twenty nines refused rather than
    // wrapped.
    const Case cases[] = {
        {R"({"ip":"127.0.0.1","port":9000})", true, "127.0.0.1", 9000},
        {R"({"ip":"10.1.2.3","port": 21002})", true, "10.1.2.3", 21002},
        {R"({"ip":"10.1.2.3","port":12ab})", true, "10.1.2.3", 12},
        {R"({"ip":"10.1.2.3","port":})", true, "10.1.2.3", 0},
        {"", false, "", 0},
        {R"({"ip":null,"port":9000})", false, "", 0},
        {R"({"ip":"","port":9000})", false, "", 0},
        {R"({"ip":"10.1.2.3"})", false, "", 0},
        {R"({"port":9000})", false, "", 0},
        {R"({"port":9000,"ip":"10.1.2.3"})", false, "", 0},
        {R"({"ip":"10.1.2.3","port":9000)", false, "", 0},
        {R"({"ip":"10.1.2.3","port":-5})", false, "", 0},
        {R"({"ip":"10.1.2.3","port":65536})", false, "", 0},
        {R"({"ip":"10.1.2.3","port":99999999999999999999})", false, "", 0},
        {R"(}{"ip"port)", false, "", 0},
        {longAddress.constData(), false, "", 0},
    };
    for (const Case& c : cases) {
        QByteArray address;
        // Starting at -1 tells a port parsed as 0 from one that was never written.
        int port = -1;
        EXPECT_EQ(ParseGateReplyText(c.text, &address, &port), c.ok) << c.text;
        // Outputs are not examined after a failure, so the address and port in those rows are only
        // fillers.
        if (c.ok) {
            EXPECT_EQ(address, c.address) << c.text;
            EXPECT_EQ(port, c.port) << c.text;
        }
    }
}

TEST(GateReplyTest, FrameOfTheGateReply)
{
    auto parse = [](const QByteArray& f, QByteArray* address = nullptr, int* port = nullptr) {
        return ParseGateReplyFrame(reinterpret_cast<const unsigned char*>(f.constData()),
                                   std::size_t(f.size()), address, port);
    };
    const QByteArray body = gzip(R"({"ip":"127.0.0.1","port":9000})");
    QByteArray address;
    int port = 0;
    EXPECT_EQ(parse(frameOf(body, quint32(body.size())), &address, &port), GateReplyState::Ok);
    EXPECT_EQ(address, "127.0.0.1");
    EXPECT_EQ(port, 9000);
    // A length beyond the bytes received is not followed past them.
    EXPECT_EQ(parse(frameOf(body, 0xFFFFFFFFu)), GateReplyState::Ok);
    EXPECT_EQ(parse(frameOf(body, quint32(body.size()), false)), GateReplyState::WrongMarkers);
    // Six bytes are one short of a header. There is no state for an incomplete frame here, so it
    // counts as Busy.
    EXPECT_EQ(parse(frameOf(body, quint32(body.size())).left(6)), GateReplyState::Busy);
    EXPECT_EQ(parse(frameOf("garbage", 7)), GateReplyState::CompressError);
    // The reply is complete in its first 26 characters; the 300 spaces bring the text to 326, and
    // that length alone makes it Busy.
    const QByteArray longText = gzip(R"({"ip":"1.2.3.4","port":80})" + QByteArray(300, ' '));
    EXPECT_EQ(parse(frameOf(longText, quint32(longText.size()))), GateReplyState::Busy);
}
