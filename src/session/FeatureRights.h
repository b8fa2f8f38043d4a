#pragma once
// Feature rights checks: a screen names its feature by a small type, the type maps to the
// service's item id, and the id is looked up in the session's rights list. Refusals and the
// not-yet-loaded state are told to the user through the alert presenter. Main thread only.
#include "session/FeatureRightsModel.h"

#include <QtGlobal>
#include <memory>

class FeatureRights
{
public:
    // True when the feature is allowed. Unlisted types (0, negatives, 3, 30, ...) are allowed
    // at once; type 25 is allowed at once when the current identity's school id is 0.
    static bool checkPermissionSetting(qint32 type);
    // True when itemId is in the session's rights list; otherwise "您没有此权限" is shown.
    // While a teacher's or parent's list is not there yet the answer is false and the check
    // is isLoadedPermissionInfo's ("正在加载配置信息" and a load), not a refusal.
    static bool checkPermisionWithItemID(qint32 itemId);
    // True when the session's rights list is present (even empty); shows and loads nothing.
    static bool hasPermissionInfo();
    // True when the session's rights list is present (even empty); otherwise shows
    // "正在加载配置信息", starts a load for the current identity and answers false.
    static bool isLoadedPermissionInfo();

    // The item id a feature type is checked against; 0 when the type is not checked.
    static qint32 itemIdForType(qint32 type);

    // Declared by the class but never used: the checks read the session's record.
    std::shared_ptr<FeatureRightsModel> permissionModel() const { return m_permissionModel; }
    void setPermissionModel(const std::shared_ptr<FeatureRightsModel>& model)
    {
        m_permissionModel = model;
    }

private:
    std::shared_ptr<FeatureRightsModel> m_permissionModel;
};
