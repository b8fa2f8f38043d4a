#pragma once
// The sandbox's one clock: every seed record dated relative to today and every "now" a handler
// stamps reads it, so that nothing the sandbox answers lies in its own future. Tests pin it to
// a fixed moment where what they check depends on the time of day. Thread-safe.
#include <QDateTime>

#include <atomic>
#include <limits>

namespace sandbox
{

class SandboxClock
{
public:
    // The pinned moment, or the system's local time while unpinned.
    QDateTime now() const;
    QDate today() const { return now().date(); }

    void pin(const QDateTime& moment);
    void unpin();

private:
    static constexpr qint64 kUnpinned = std::numeric_limits<qint64>::min();
    std::atomic<qint64> pinnedMs_{kUnpinned};
};

} // namespace sandbox
