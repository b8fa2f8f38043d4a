#pragma once
// The conversations between users of the sandbox, as the conversation list shows them: who
// talks with whom, in which role, and when the last message between them went. The message
// table notes every message (seeded or sent); the conversation list reads the notes. Shared by
// the two tables and thread-safe, as handlers run on the server's threads.
#include <QDateTime>
#include <QHash>
#include <QList>

#include <mutex>
#include <optional>

namespace sandbox
{

class ConversationLog
{
public:
    // One side of a message: the user, the identity type it wrote or read under (0 teacher,
    // 1 parent, 2 student) and, for a parent, the child it is about.
    struct Party {
        qint64 uid = 0;
        int type = 0;
        qint64 child = 0;
    };

    // A conversation seen from one of its two sides.
    struct Conversation {
        Party self;
        Party other;
        QDateTime latest; // of the last message either way
    };

    void note(const Party& from, const Party& to, const QDateTime& time);
    // Every conversation uid takes part in, the latest first.
    QList<Conversation> conversationsOf(qint64 uid) const;

    // Whether reader has messages from other not yet fetched: a fetch of the conversation
    // clears it, a message from other sets it. Unknown until one of them has happened.
    void setUnread(qint64 reader, qint64 other, bool unread);
    std::optional<bool> unread(qint64 reader, qint64 other) const;

private:
    static quint64 key(qint64 a, qint64 b);

    struct Entry {
        Party low; // the side with the smaller uid
        Party high;
        QDateTime latest;
    };

    mutable std::mutex m_mutex;
    QHash<quint64, Entry> m_entries;
    // Keyed by reader in the high half, other in the low.
    QHash<quint64, bool> m_unread;
};

} // namespace sandbox
