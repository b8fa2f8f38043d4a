#pragma once
// Arithmetic on counts that come from a reply: a hostile value stops at the edge of the range
// instead of wrapping around (which is undefined, and would show a wrong sign).
#include <QtGlobal>
#include <cmath>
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

// The whole part of a score or count given as a floating number; 0 when it is no number.
inline qint64 wholeOf(double value)
{
    if (!std::isfinite(value)) {
        return 0;
    }
    // 2^63 is exact as a double; anything at or beyond it does not fit.
    constexpr double kEdge = 9223372036854775808.0;
    if (value >= kEdge) {
        return std::numeric_limits<qint64>::max();
    }
    if (value < -kEdge) {
        return std::numeric_limits<qint64>::min();
    }
    return qint64(value);
}

} // namespace SaturatingCount
