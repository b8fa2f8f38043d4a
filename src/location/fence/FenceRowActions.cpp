#include "location/fence/FenceRowActions.h"

#include "session/BaseUser.h"
#include "session/FeatureRights.h"
#include "session/UserIdentity.h"
#include "terminal/TerminalNavigation.h"
#include "terminal/net/TerminalSettingsRequests.h"
#include "ui/BaseScreen.h"
#include "ui/WriteFlowBinding.h"
#include "uicore/AlertPresenter.h"
#include "write/WriteFlow.h"
#include "write/WriteSubject.h"

namespace
{
const QString kDemoRefusal = QStringLiteral("体验账号无此权限");
constexpr int kTeacherFeature = 14;
constexpr int kParentFeature = 25;
} // namespace

FenceRowActions::FenceRowActions(BaseScreen* screen, Rights rights, std::function<void()> reload)
    : QObject(screen), m_screen(screen), m_rights(rights)
{
    m_deleteFlow = new WriteFlow(screen);
    m_deleteFlow->refuseDemo(kDemoRefusal);
    m_deleteFlow->write([this](const UploadedPictures&, WriteBlock done) {
        TerminalSettingsRequests::addImeiFenceWithSilenceModel(m_screen, m_pending,
                                                               std::move(done));
    });
    // A fence's delete goes after a change or delete of it still open (from an editor, or from
    // this list or another before); pressed again while one is open, it sends nothing more and
    // tells that one's outcome.
    m_deleteFlow->writesTo([this] {
        const FenceModel fence = m_pending.mt_fence.value_or(FenceModel());
        return WriteSubject::of("fence", fence.imei, QString::number(fence.identity.toLongLong()));
    });
    m_deleteFlow->removes();
    // The list shows what the service kept, whatever the answer was.
    auto again = [reload](const WriteResult&) {
        if (reload) {
            reload();
        }
    };
    m_deleteFlow->onDone(again);
    m_deleteFlow->onRefused(again);
    m_deleteFlow->onUncertain(again);
    // Back leaves during a delete: the delete still ends once, and the lists shown then load
    // again by the write flow's rule.
    WriteFlowBinding::bindLeaving(m_deleteFlow, screen);
}

bool FenceRowActions::rightsAllow()
{
    const auto identity = BaseUser::shareInstance().userIdentity();
    const int type = identity ? identity->user_type().toInt() : -1;
    if (type == 0) {
        return FeatureRights::checkPermissionSetting(kTeacherFeature);
    }
    if (type == 1) {
        return FeatureRights::checkPermissionSetting(kParentFeature);
    }
    return true;
}

bool FenceRowActions::demoRefused() const
{
    if (!TerminalNavigation::isDemo()) {
        return false;
    }
    AlertPresenter::shareInstance().showMessage(kDemoRefusal);
    return true;
}

void FenceRowActions::openEditor(const QVariantMap& properties)
{
    TerminalNavigation::pushScene(m_screen, QStringLiteral("Main"),
                                  QStringLiteral("AddNewFenceViewController"), properties);
}

void FenceRowActions::add(const QString& imei)
{
    if (m_rights == Rights::Checked ? !rightsAllow() : demoRefused()) {
        return;
    }
    openEditor({{QStringLiteral("IMEI"), imei}, {QStringLiteral("fenceId"), 0}});
}

void FenceRowActions::edit(const QString& imei, const FenceModel& fence)
{
    if (demoRefused() || (m_rights == Rights::Checked && !rightsAllow())) {
        return;
    }
    openEditor({{QStringLiteral("IMEI"), imei},
                {QStringLiteral("fenceId"), fence.identity.toInt()},
                {QStringLiteral("fenceLatitude"), fence.lat.toDouble()},
                {QStringLiteral("fenceLongitude"), fence.lng.toDouble()},
                {QStringLiteral("fenceRadius"), fence.radius.toInt()},
                {QStringLiteral("fenceName"), fence.name},
                {QStringLiteral("isAlarm"), fence.alarm.toInt() != 0}});
}

void FenceRowActions::remove(const QString& imei, const FenceModel& fence)
{
    // The flow refuses the demo account first; the rights come after, as for an edit.
    if (!TerminalNavigation::isDemo() && m_rights == Rights::Checked && !rightsAllow()) {
        return;
    }
    // The flow takes the press whole: a delete pressed while another is under way goes after
    // it, and one of the same fence sends nothing more.
    m_pending = FenceSettingParamModel();
    m_pending.type = 2;
    FenceModel sent = fence;
    // The fence goes out under the terminal whose list holds it.
    sent.imei = imei;
    m_pending.mt_fence = sent;
    m_deleteFlow->submit();
}
