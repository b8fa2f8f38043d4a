#pragma once
// Arithmetic on counts that come from a reply: a hostile value stops at the edge of the range
// instead of wrapping around (which is undefined, and would show a wrong sign).
#include <QtGlobal>
#include <limits>

namespace SaturatingCount
{

inline qint64 plus(qint64 a, qint64 b)
{
    qint64 sum = 0;
    if (__builtin_add_overflow(a, b, &sum)) {
        return b > 0 ? std::numeric_limits<qint64>::max() : std::numeric_limits<qint64>::min();
    }
    return sum;
}

inline qint64 minus(qint64 a, qint64 b)
{
    qint64 difference = 0;
    if (__builtin_sub_overflow(a, b, &difference)) {
        return b < 0 ? std::numeric_limits<qint64>::max() : std::numeric_limits<qint64>::min();
    }
    return difference;
}

} // namespace SaturatingCount
