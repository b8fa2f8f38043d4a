// The work server's reply as it arrives: the frame reader must say need-more, invalid or
// complete for any bytes, and never read past them.
#include "net/GateFrames.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    // A copy of exactly the received bytes, so any read beyond them is caught.
    const std::vector<unsigned char> bytes(data, data + size);
    QByteArray text;
    const auto state = gateframes::ReadReplyFrame(bytes.data(), bytes.size(), &text);
    if (state == gateframes::ReplyFrameState::Complete &&
        std::size_t(text.size()) > gateframes::kMaxReplyLength) {
        __builtin_trap();
    }
    // The same bytes as they might come in two reads.
    if (size > 1) {
        gateframes::ReadReplyFrame(bytes.data(), bytes.size() / 2, nullptr);
    }
    return 0;
}
