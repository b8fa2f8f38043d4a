#include "session/FeatureRights.h"

#include "net/RequestPresenter.h"
#include "session/BaseUser.h"
#include "session/PermissionRequests.h"

#include <QHash>

namespace
{

const QString kOkButton = QStringLiteral("确定");

const QHash<qint32, qint32>& itemTable()
{
    static const QHash<qint32, qint32> table{
        {1, 123},  {2, 123}, {4, 123}, {6, 82},   {7, 82},  {8, 139}, {14, 122},
        {15, 14},  {16, 19}, {17, 22}, {18, 107}, {19, 19}, {20, 17}, {21, 123},
        {22, 111}, {23, 88}, {24, 1},  {25, 2},   {26, 3},  {29, 6},
    };
    return table;
}

// Only teachers (user type 0) and parents (1) have rights to load.
bool identityHasRights()
{
    const auto identity = BaseUser::shareInstance().userIdentity();
    if (!identity || !identity->user_type().isValid()) {
        return false;
    }
    const qint64 type = identity->user_type().toLongLong();
    return type == 0 || type == 1;
}

} // namespace

qint32 FeatureRights::itemIdForType(qint32 type)
{
    return itemTable().value(type, 0);
}

bool FeatureRights::checkPermissionSetting(qint32 type)
{
    const qint32 itemId = itemIdForType(type);
    if (itemId == 0) {
        return true;
    }
    if (type == 25) {
        const auto identity = BaseUser::shareInstance().userIdentity();
        if (!identity || identity->school_id().toLongLong() == 0) {
            return true;
        }
    }
    return checkPermisionWithItemID(itemId);
}

bool FeatureRights::checkPermisionWithItemID(qint32 itemId)
{
    // Screens open while the rights still load (or after their load failed), so a check may
    // come before there is a list: rights still to come are no refusal. The user is told they
    // are being loaded, as on the home screen, and asks again once they are in. Only teachers
    // and parents have rights to load; for anyone else no list means none granted.
    if (!hasPermissionInfo() && identityHasRights()) {
        return isLoadedPermissionInfo();
    }
    bool found = false;
    if (const auto model = BaseUser::shareInstance().permissionModel()) {
        if (const auto list = model->context()) {
            for (const QVariant& element : *list) {
                bool ok = false;
                const qint64 value = element.toLongLong(&ok);
                if (ok && value == itemId) {
                    found = true;
                }
            }
        }
    }
    if (!found) {
        RequestPresenter::current()->showMessage(QStringLiteral("您没有此权限"), kOkButton);
    }
    return found;
}

bool FeatureRights::hasPermissionInfo()
{
    const auto model = BaseUser::shareInstance().permissionModel();
    return model && model->context();
}

bool FeatureRights::isLoadedPermissionInfo()
{
    if (hasPermissionInfo()) {
        return true;
    }
    RequestPresenter::current()->showMessage(QStringLiteral("正在加载配置信息"), kOkButton);
    PermissionRequests::getPermissionForCurrentIdentity(nullptr, {});
    return false;
}
