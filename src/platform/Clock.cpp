/*
 * Reads the system time and shifts it by one process-wide offset, atomic so that threads may read
 * it meanwhile.
 */
#include "platform/Clock.h"

#include <atomic>

namespace
{
std::atomic<qint64> offsetMs{0};
} // namespace

QDateTime Clock::now()
{
    const qint64 offset = offsetMs.load();
    const QDateTime real = QDateTime::currentDateTime();
    return offset == 0 ? real : real.addMSecs(offset);
}

void Clock::setOffsetForTesting(qint64 ms)
{
    offsetMs.store(ms);
}
