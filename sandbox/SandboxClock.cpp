/*
 * Keeps the pinned moment as milliseconds in one atomic, with a reserved value meaning unpinned.
 */
#include "sandbox/SandboxClock.h"

namespace sandbox
{

QDateTime SandboxClock::now() const
{
    // Loaded once, so an unpin() in between cannot get the reserved value converted to a date.
    const qint64 pinned = pinnedMs_.load();
    return pinned == kUnpinned ? QDateTime::currentDateTime()
                               : QDateTime::fromMSecsSinceEpoch(pinned);
}

void SandboxClock::pin(const QDateTime& moment)
{
    pinnedMs_.store(moment.toMSecsSinceEpoch());
}

void SandboxClock::unpin()
{
    pinnedMs_.store(kUnpinned);
}

} // namespace sandbox
