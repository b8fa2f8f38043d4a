/*
 * Keeps one entry per pair of users and a separate unread flag per reader and partner, both under
 * one mutex. note() records messages in whatever order they come, and conversationsOf() turns the
 * entries to face the user who asks.
 */
#include "sandbox/handlers/ConversationLog.h"

#include <algorithm>

namespace sandbox
{

quint64 ConversationLog::key(qint64 a, qint64 b)
{
    // Sorting the pair makes the key the same in both directions: 3 to 7 and 7 to 3 both give 7 in
    // the high half and 3 in the low. Uids must fit in 32 bits to stay distinct.
    const auto lo = quint64(std::min(a, b));
    const auto hi = quint64(std::max(a, b));
    return (hi << 32) | (lo & 0xffffffffu);
}

void ConversationLog::note(const Party& from, const Party& to, const QDateTime& time)
{
    const std::lock_guard lock(m_mutex);
    Entry& entry = m_entries[key(from.uid, to.uid)];
    // The roles of the latest message stand for the conversation.
    if (!entry.latest.isValid() || time >= entry.latest) {
        entry.latest = time;
        entry.low = from.uid <= to.uid ? from : to;
        entry.high = from.uid <= to.uid ? to : from;
    }
}

QList<ConversationLog::Conversation> ConversationLog::conversationsOf(qint64 uid) const
{
    QList<Conversation> list;
    {
        const std::lock_guard lock(m_mutex);
        for (const Entry& e : m_entries) {
            if (e.low.uid == uid) {
                list.append({e.low, e.high, e.latest});
            } else if (e.high.uid == uid) {
                list.append({e.high, e.low, e.latest});
            }
        }
    }
    // Hash order is arbitrary, so equal times are ordered by uid. The list is a copy, so sorting
    // needs no lock.
    std::sort(list.begin(), list.end(), [](const Conversation& a, const Conversation& b) {
        return a.latest != b.latest ? a.latest > b.latest : a.other.uid < b.other.uid;
    });
    return list;
}

void ConversationLog::setUnread(qint64 reader, qint64 other, bool unread)
{
    const std::lock_guard lock(m_mutex);
    // Unlike key(), this keeps direction, so each side has its own flag.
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
