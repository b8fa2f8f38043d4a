#include "sandbox/handlers/ConversationLog.h"

#include <algorithm>

namespace sandbox
{

quint64 ConversationLog::key(qint64 a, qint64 b)
{
    const auto lo = quint64(std::min(a, b));
    const auto hi = quint64(std::max(a, b));
    return (hi << 32) | (lo & 0xffffffffu);
}

void ConversationLog::note(qint64 a, qint64 b, const QDateTime& time)
{
    const std::lock_guard lock(m_mutex);
    QDateTime& last = m_latest[key(a, b)];
    if (!last.isValid() || time > last) {
        last = time;
    }
}

std::optional<QDateTime> ConversationLog::latest(qint64 a, qint64 b) const
{
    const std::lock_guard lock(m_mutex);
    const auto it = m_latest.constFind(key(a, b));
    if (it == m_latest.constEnd()) {
        return std::nullopt;
    }
    return *it;
}

} // namespace sandbox
