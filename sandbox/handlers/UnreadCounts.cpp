#include "sandbox/handlers/UnreadCounts.h"

#include <QJsonArray>
#include <QMutexLocker>

namespace sandbox
{

UnreadCounts::UnreadCounts(const QJsonObject& seedFile)
{
    for (const QJsonValue& v : seedFile.value(QLatin1String("unread")).toArray()) {
        const QJsonObject row = v.toObject();
        QMap<int, int>& counts = seeded_[{row.value(QLatin1String("uid")).toInteger(),
                                          row.value(QLatin1String("identityType")).toInt()}];
        const QJsonObject byType = row.value(QLatin1String("counts")).toObject();
        for (auto it = byType.begin(); it != byType.end(); ++it) {
            counts.insert(it.key().toInt(), it.value().toInt());
        }
    }
}

void UnreadCounts::setCounter(int messageType, Counter counter)
{
    QMutexLocker lock(&mutex_);
    counters_.insert(messageType, std::move(counter));
}

QMap<int, int> UnreadCounts::of(const Identity& identity) const
{
    QMap<int, int> counts;
    QHash<int, Counter> counters;
    {
        QMutexLocker lock(&mutex_);
        counts = seeded_.value({identity.uid, identity.type});
        counters = counters_;
    }
    // Outside the lock: a counter takes its feature's own lock.
    for (auto it = counters.cbegin(); it != counters.cend(); ++it) {
        if (const std::optional<int> count = it.value()(identity)) {
            counts.insert(it.key(), *count);
        }
    }
    return counts;
}

void UnreadCounts::clear(const Identity& identity, int messageType)
{
    QMutexLocker lock(&mutex_);
    auto it = seeded_.find({identity.uid, identity.type});
    if (it != seeded_.end() && it->contains(messageType)) {
        it->insert(messageType, 0);
    }
}

} // namespace sandbox
