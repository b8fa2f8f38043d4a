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

void ConversationLog::setUnread(qint64 reader, qint64 other, bool unread)
{
    const std::lock_guard lock(m_mutex);
    m_unread.insert((quint64(reader) << 32) | (quint64(other) & 0xffffffffu), unread);
}

std::optional<bool> ConversationLog::unread(qint64 reader, qint64 other) const
{
    const std::lock_guard lock(m_mutex);
    const auto it = m_unread.constFind((quint64(reader) << 32) | (quint64(other) & 0xffffffffu));
    if (it == m_unread.constEnd()) {
        return std::nullopt;
    }
    return *it;
}

} // namespace sandbox
