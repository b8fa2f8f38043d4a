/*
 * Loads the rights of the current identity into the session. The user type selects the teacher or
 * the parent request, and both run through load(), which first clears and saves the session's
 * record, then sends the request. On arrival the new record is stored and saved only if the
 * identity is still the same one.
 */
#include "session/ConfigConnector.h"

#include "net/Connector.h"
#include "session/BaseUser.h"
#include "session/ReplyValue.h"
#include "session/SessionLog.h"

namespace
{

enum class Kind { Teacher, Parent };

// Teachers are asked for with 7/3 and their user_type, parents with 7/44 and uid_child; the other
// context keys are shared.
QVariantMap requestFor(Kind kind, const std::shared_ptr<UserIdentity>& identity)
{
    QVariantMap context;
    context.insert(QStringLiteral("school_id"), identity ? identity->school_id() : QVariant(0));
    context.insert(QStringLiteral("uid"), identity ? QVariant(identity->uid()) : QVariant());
    if (kind == Kind::Teacher) {
        context.insert(QStringLiteral("user_type"), identity ? identity->user_type() : QVariant());
    } else {
        context.insert(QStringLiteral("uid_child"), identity ? identity->uid_child() : QVariant(0));
    }
    return {{QStringLiteral("command"), 7},
            {QStringLiteral("command2"), kind == Kind::Teacher ? 3 : 44},
            {QStringLiteral("context"), context}};
}

std::shared_ptr<CGPermissionResultModel> recordFrom(const std::optional<QVariantMap>& reply)
{
    // A missing reply is mapped from an empty dictionary, and the check below skips it, so a
    // failed load is not turned into an answer that grants nothing.
    auto model = CGPermissionResultModel::fromDictionary(reply.value_or(QVariantMap()));
    // A context that is present but not a list still counts as an answer: the rights are
    // loaded and grant nothing, rather than being asked for again on every tap.
    if (reply && !model->context() &&
        !ReplyValue::isNone(reply->value(QStringLiteral("context")))) {
        model->setContext(QVariantList());
    }
    return model;
}

void load(Kind kind, ConfigConnector::PermissionBlock block)
{
    BaseUser& user = BaseUser::shareInstance();
    // Cleared before the request goes out, so that rights from an earlier load do not stay in
    // force while the new ones are on their way.
    user.setPermissionModel(nullptr);
    BaseUser::saveBaseUser();

    // The identity the rights are asked for; compared with the current one on arrival.
    const std::shared_ptr<UserIdentity> identity = user.userIdentity();
    Connector::writeDataWithParameter(
        requestFor(kind, identity),
        [identity, block = std::move(block)](std::optional<QVariantMap> reply,
                                             std::optional<Error> error) {
            BaseUser& current = BaseUser::shareInstance();
            // Compares pointers, not uids. The callback's own shared_ptr keeps the old identity
            // alive, so a new object cannot reuse its address and pass for it.
            if (current.userIdentity() != identity) {
                LPLOG(lcSession) << "权限结果属于已切换的身份，丢弃";
                if (block) {
                    block(nullptr, error);
                }
                return;
            }
            const auto model = recordFrom(reply);
            current.setPermissionModel(model);
            BaseUser::saveBaseUser();
            if (block) {
                block(model, error);
            }
        });
}

} // namespace

void ConfigConnector::TeacherGetPermissionWithBlock(PermissionBlock block)
{
    load(Kind::Teacher, std::move(block));
}

void ConfigConnector::parentGetPermissionWithBlock(PermissionBlock block)
{
    load(Kind::Parent, std::move(block));
}

bool ConfigConnector::getPermissionForCurrentIdentity(PermissionBlock block)
{
    const auto identity = BaseUser::shareInstance().userIdentity();
    if (!identity) {
        return false;
    }
    const QVariant type = identity->user_type();
    // Must come before the switch: toLongLong() turns an invalid variant into 0, which would load
    // it as a teacher.
    if (!type.isValid()) {
        return false;
    }
    switch (type.toLongLong()) {
    case 0:
        TeacherGetPermissionWithBlock(std::move(block));
        return true;
    case 1:
        parentGetPermissionWithBlock(std::move(block));
        return true;
    // False means that no request was sent, so the block will not run.
    default:
        return false;
    }
}
