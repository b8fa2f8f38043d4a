#pragma once
// The unread counts per identity and message type that the home screens show (7/48). A kind
// that a feature keeps item by item (notices, a parent's homework, growth-record likes and
// comments, messages) is counted by that feature from what its reader has read, so that its
// badge drops as the items are read. Every other kind starts at the seed's count
// (seed/home.json) and falls to 0 once it is cleared: by a screen (18/14) or by the feature's
// own request that shows the items. Shared by the feature tables and thread-safe, as handlers
// run on the server's threads.
#include <QHash>
#include <QJsonObject>
#include <QMap>
#include <QMutex>
#include <QPair>

#include <functional>
#include <optional>

namespace sandbox
{

class UnreadCounts
{
public:
    // Whose counts: the user, the identity type (0 teacher, 1 parent, 4 ordinary user) and,
    // for a parent, the child the identity is about.
    struct Identity {
        qint64 uid = 0;
        int type = 0;
        qint64 child = 0;
    };
    // The identity's unread items of one kind, or nullopt where the feature does not keep that
    // kind for that identity (the seed's count stands).
    using Counter = std::function<std::optional<int>(const Identity&)>;

    // "unread": [{"uid", "identityType", "counts": {message type: count}}].
    explicit UnreadCounts(const QJsonObject& seedFile = {});

    void setCounter(int messageType, Counter counter);
    // Message type -> count.
    QMap<int, int> of(const Identity& identity) const;
    void clear(const Identity& identity, int messageType);

private:
    using Key = QPair<qint64, int>; // (user, identity type)

    mutable QMutex mutex_;
    QHash<Key, QMap<int, int>> seeded_;
    QHash<int, Counter> counters_;
};

} // namespace sandbox
