// The XML body of a login answer from a hostile server: any bytes give a code or -1, and the
// ids stay within their fields.
#include "videoclient/LibLoginAnswer.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    std::vector<char> body(data, data + size);
    body.push_back('\0');
    LibLoginAnswer answer;
    Lib_ReadLoginAnswer(body.data(), &answer);
    if (std::strlen(answer.domainId) >= sizeof answer.domainId ||
        std::strlen(answer.areaId) >= sizeof answer.areaId) {
        __builtin_trap();
    }
    return 0;
}
