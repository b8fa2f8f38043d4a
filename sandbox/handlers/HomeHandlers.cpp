#include "sandbox/handlers/HomeHandlers.h"

#include "sandbox/SeedData.h"
#include "sandbox/SeedFiles.h"
#include "sandbox/handlers/RequestHelpers.h"
#include "sandbox/handlers/UnreadCounts.h"

namespace sandbox
{

namespace
{

constexpr int kParent = 1;
// The parent's right to the school-family section, and the kinds its grid shows.
constexpr int kSchoolFamilyRight = 3;
constexpr int kSchoolFamilyKinds[] = {0, 2, 3, 4, 6, 8, 12, 13, 17};

// 7/48: [{"message_type_id", "count"}] for the identity, of the kinds it can open.
QVariantMap unreadCounts(const UnreadCounts& counts, const ParentRightLookup& parentRights,
                         const QVariantMap& request)
{
    const QVariantMap context = contextOf(request);
    const qint64 uid = idOf(context, "uid");
    const int type = context.value(QStringLiteral("identity_type")).toInt();
    QMap<int, int> of = counts.of({uid, type, idOf(context, "uid_child")});
    if (type == kParent && parentRights && !parentRights(uid, kSchoolFamilyRight)) {
        // Items of a section the identity cannot open could never be read.
        for (const int kind : kSchoolFamilyKinds) {
            of.remove(kind);
        }
    }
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
                          std::shared_ptr<UnreadCounts> unread, ParentRightLookup parentRights)
{
    if (!unread) {
        unread = std::make_shared<UnreadCounts>(SeedFiles::load(QStringLiteral("home")));
    }
    return {
        {7, 48,
         [unread, parentRights = std::move(parentRights)](const QVariantMap& r) {
             return unreadCounts(*unread, parentRights, r);
         }},
        {18, 14, [unread](const QVariantMap& r) { return clearUnread(*unread, r); }},
    };
}

} // namespace sandbox
