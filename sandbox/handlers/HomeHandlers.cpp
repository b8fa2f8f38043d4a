#include "sandbox/handlers/HomeHandlers.h"

#include "sandbox/SeedData.h"
#include "sandbox/SeedFiles.h"
#include "sandbox/handlers/RequestHelpers.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QMap>
#include <QMutex>
#include <QMutexLocker>
#include <QPair>
#include <QSet>

namespace sandbox
{

namespace
{

// (user id, identity type) -> (message type -> unread count).
using CountKey = QPair<qint64, int>;
using Counts = QMap<int, int>;

// Unread counts that handlers on several server threads read and clear.
class UnreadCounts
{
public:
    // "unread": [{"uid", "identityType", "counts": {message type: count}}].
    explicit UnreadCounts(const QJsonObject& file)
    {
        for (const QJsonValue& v : file.value(QLatin1String("unread")).toArray()) {
            const QJsonObject row = v.toObject();
            Counts& counts = counts_[{row.value(QLatin1String("uid")).toInteger(),
                                      row.value(QLatin1String("identityType")).toInt()}];
            const QJsonObject byType = row.value(QLatin1String("counts")).toObject();
            for (auto it = byType.begin(); it != byType.end(); ++it) {
                counts.insert(it.key().toInt(), it.value().toInt());
            }
        }
    }

    Counts of(const CountKey& key) const
    {
        QMutexLocker lock(&mutex_);
        return counts_.value(key);
    }

    void clear(const CountKey& key, int messageType)
    {
        QMutexLocker lock(&mutex_);
        auto it = counts_.find(key);
        if (it != counts_.end() && it->contains(messageType)) {
            it->insert(messageType, 0);
        }
    }

private:
    mutable QMutex mutex_;
    QHash<CountKey, Counts> counts_;
};

// 7/48: [{"message_type_id", "count"}] for the identity.
QVariantMap unreadCounts(const UnreadCounts& counts, const QVariantMap& request)
{
    const QVariantMap context = contextOf(request);
    const CountKey key{idOf(context, "uid"),
                       context.value(QStringLiteral("identity_type")).toInt()};
    const Counts of = counts.of(key);
    QVariantList list;
    for (auto it = of.cbegin(); it != of.cend(); ++it) {
        list.append(QVariantMap{{QStringLiteral("message_type_id"), it.key()},
                                {QStringLiteral("count"), it.value()}});
    }
    return listContext(list);
}

// 18/14: the identity's count of "message_type_id" becomes 0.
QVariantMap clearUnread(UnreadCounts& counts, const QVariantMap& request)
{
    const QVariantMap context = contextOf(request);
    counts.clear({idOf(context, "uid"), context.value(QStringLiteral("user_type")).toInt()},
                 context.value(QStringLiteral("message_type_id")).toInt());
    return res(1);
}

} // namespace

HandlerTable homeHandlers(const std::shared_ptr<SeedData>& /*seed*/)
{
    const QJsonObject file = SeedFiles::load(QStringLiteral("home"));
    const auto counts = std::make_shared<UnreadCounts>(file);
    return {
        {7, 48, [counts](const QVariantMap& r) { return unreadCounts(*counts, r); }},
        {18, 14, [counts](const QVariantMap& r) { return clearUnread(*counts, r); }},
    };
}

} // namespace sandbox
