#include "sandbox/handlers/HomeHandlers.h"

#include "sandbox/SeedData.h"
#include "sandbox/SeedFiles.h"
#include "sandbox/handlers/RequestHelpers.h"
#include "sandbox/handlers/UnreadCounts.h"

namespace sandbox
{

namespace
{

// 7/48: [{"message_type_id", "count"}] for the identity.
QVariantMap unreadCounts(const UnreadCounts& counts, const QVariantMap& request)
{
    const QVariantMap context = contextOf(request);
    const QMap<int, int> of =
        counts.of({idOf(context, "uid"), context.value(QStringLiteral("identity_type")).toInt(),
                   idOf(context, "uid_child")});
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
    counts.clear({idOf(context, "uid"), context.value(QStringLiteral("user_type")).toInt(),
                  idOf(context, "uid_child")},
                 context.value(QStringLiteral("message_type_id")).toInt());
    return res(1);
}

} // namespace

HandlerTable homeHandlers(const std::shared_ptr<SeedData>& /*seed*/,
                          std::shared_ptr<UnreadCounts> unread)
{
    if (!unread) {
        unread = std::make_shared<UnreadCounts>(SeedFiles::load(QStringLiteral("home")));
    }
    return {
        {7, 48, [unread](const QVariantMap& r) { return unreadCounts(*unread, r); }},
        {18, 14, [unread](const QVariantMap& r) { return clearUnread(*unread, r); }},
    };
}

} // namespace sandbox
