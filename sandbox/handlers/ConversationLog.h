#pragma once
// When two users last wrote to each other through the sandbox: the message table notes every
// send, and the conversation list shows that time, so a message sent moves its conversation
// up. Shared by the two tables and thread-safe, as handlers run on the server's threads.
#include <QDateTime>
#include <QHash>

#include <mutex>
#include <optional>

namespace sandbox
{

class ConversationLog
{
public:
    void note(qint64 a, qint64 b, const QDateTime& time);
    // The latest message between a and b sent through the sandbox, in either direction.
    std::optional<QDateTime> latest(qint64 a, qint64 b) const;

    // Whether reader has messages from other not yet fetched: a fetch of the conversation
    // clears it, a message from other sets it. Unknown until one of them has happened.
    void setUnread(qint64 reader, qint64 other, bool unread);
    std::optional<bool> unread(qint64 reader, qint64 other) const;

private:
    static quint64 key(qint64 a, qint64 b);

    mutable std::mutex m_mutex;
    QHash<quint64, QDateTime> m_latest;
    // Keyed by reader in the high half, other in the low.
    QHash<quint64, bool> m_unread;
};

} // namespace sandbox
