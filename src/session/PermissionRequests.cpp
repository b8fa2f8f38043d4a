#include "session/PermissionRequests.h"

#include "net/Request.h"
#include "net/RequestPresenter.h"
#include "session/BaseUser.h"
#include "session/ReplyValue.h"
#include "session/SessionLog.h"

namespace
{

enum class Kind { Teacher, Parent };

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
    return Request::make(7, kind == Kind::Teacher ? 3 : 44, context);
}

std::shared_ptr<FeatureRightsModel> recordFrom(const std::optional<QVariantMap>& reply)
{
    auto model = FeatureRightsModel::fromDictionary(reply.value_or(QVariantMap()));
    // A context that is present but not a list still counts as an answer: the rights are
    // loaded and grant nothing, rather than being asked for again on every tap.
    if (reply && !model->context() &&
        !ReplyValue::isNone(reply->value(QStringLiteral("context")))) {
        model->setContext(QVariantList());
    }
    return model;
}

void load(Kind kind, QObject* owner, PermissionRequests::PermissionBlock block)
{
    BaseUser& user = BaseUser::shareInstance();
    user.setPermissionModel(nullptr);
    BaseUser::saveBaseUser();

    // The identity the rights are asked for; compared with the current one on arrival.
    const std::shared_ptr<UserIdentity> identity = user.userIdentity();
    // A load superseded by a later one for another identity tells nothing (RightsLoadOrder).
    const quint64 place = user.rightsLoadOrder().note(identity);
    // The session's request, not the asker's: the rights are stored even when the asker has
    // gone, and a back on any screen leaves them loading.
    // No overlay: the rights load while the screens stay usable; a tap that needs them waits
    // for them under an overlay of its own. The request layer's alert is told here, and only
    // for a load still current: the failure of a load the user has left behind, shown on the
    // home of another identity, would speak of something the user no longer asked for.
    RequestOptions options;
    options.useIndicator = false;
    options.useErrorAlertView = false;
    Request::send(
        user.requestOwner(), requestFor(kind, identity), options,
        [identity, place, block = Request::tie(owner, std::move(block))](const Reply& reply) {
            BaseUser& current = BaseUser::shareInstance();
            if (current.userIdentity() != identity || !current.rightsLoadOrder().isCurrent(place)) {
                LPLOG(lcSession) << "权限结果属于已切换的身份，丢弃";
                if (block) {
                    block({std::nullopt, reply.error});
                }
                return;
            }
            if (reply.error) {
                RequestPresenter::current()->showMessage(reply.error->localizedDescription,
                                                         QStringLiteral("确定"));
            }
            const auto model = recordFrom(reply.reply);
            current.setPermissionModel(model);
            BaseUser::saveBaseUser();
            if (block) {
                block({model, reply.error});
            }
        });
}

} // namespace

void PermissionRequests::TeacherGetPermissionWithBlock(QObject* owner, PermissionBlock block)
{
    load(Kind::Teacher, owner, std::move(block));
}

void PermissionRequests::parentGetPermissionWithBlock(QObject* owner, PermissionBlock block)
{
    load(Kind::Parent, owner, std::move(block));
}

bool PermissionRequests::getPermissionForCurrentIdentity(QObject* owner, PermissionBlock block)
{
    const auto identity = BaseUser::shareInstance().userIdentity();
    if (!identity) {
        return false;
    }
    const QVariant type = identity->user_type();
    if (!type.isValid()) {
        return false;
    }
    switch (type.toLongLong()) {
    case 0:
        TeacherGetPermissionWithBlock(owner, std::move(block));
        return true;
    case 1:
        parentGetPermissionWithBlock(owner, std::move(block));
        return true;
    default:
        return false;
    }
}
