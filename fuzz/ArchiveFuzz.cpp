// A saved archive of any bytes, nesting and declared sizes included: decode must refuse or
// read it within its bounds, never recurse or allocate past them.
#include "platform/Archive.h"

#include <QDataStream>
#include <QIODevice>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    Archive::decode(bytes);
    // The same bytes behind a good header, so that they reach the map itself.
    static const QByteArray header = Archive::encode({}).left(6);
    const auto root = Archive::decode(header + bytes);
    if (root && !Archive::decode(Archive::encode(*root))) {
        __builtin_trap(); // what was read must read back
    }
    return 0;
}
