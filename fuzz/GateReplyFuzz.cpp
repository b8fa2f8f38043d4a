// The gate's reply: the frame and the positional reading of its text must refuse, not copy,
// anything that is not a usable address.
#include "net/GateFrames.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    const std::vector<unsigned char> bytes(data, data + size);
    QByteArray address;
    int port = -1;
    if (gateframes::ParseGateReplyFrame(bytes.data(), bytes.size(), &address, &port) ==
            gateframes::GateReplyState::Ok &&
        (address.isEmpty() || address.size() >= 256 || port < 0 || port > 65535)) {
        __builtin_trap();
    }
    const QByteArray text(reinterpret_cast<const char*>(data), qsizetype(size));
    if (gateframes::ParseGateReplyText(text, &address, &port) &&
        (address.isEmpty() || address.size() >= 256 || port < 0 || port > 65535)) {
        __builtin_trap();
    }
    return 0;
}
