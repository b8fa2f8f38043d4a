// The location map's actions: the toolbar's buttons and the chosen terminal's panel, which
// call, message or listen to the terminal, or open its footprints, attendance or panorama.
#include "location/screen/LocationMapScreen.h"

#include "location/LocationLog.h"
#include "location/WatchCommands.h"
#include "location/footprints/FootprintPeriodScreen.h"
#include "location/screen/LocationMapShared.h"
#include "location/screen/MapPanelView.h"
#include "location/screen/MapPanoramaView.h"
#include "location/screen/MapToolbarItems.h"
#include "location/screen/MapToolbarView.h"
#include "platform/Button.h"
#include "platform/NavigationController.h"
#include "platform/Storyboard.h"
#include "session/BaseUser.h"
#include "session/UserIdentity.h"
#include "ui/PhoneNumberCall.h"
#include "uicore/AlertPresenter.h"

namespace
{
int identityUserType()
{
    const auto identity = BaseUser::shareInstance().userIdentity();
    return identity && identity->user_type().isValid() ? identity->user_type().toInt() : -1;
}
} // namespace

// --- Panel ---

void LocationMapScreen::panelViewButtonActionWithType(int type)
{
    switch (type) {
    case MapPanelView::Panorama:
        panoramaAction();
        return;
    case MapPanelView::GpsPositions:
    case MapPanelView::AllPositions: {
        m_locationDataType = type == MapPanelView::GpsPositions ? 1 : 0;
        if (!m_cur) {
            return;
        }
        loadCurrentTerminalDetailInfo(
            m_cur->terminalModel.IMEIText, [this](const QList<ChildrenModelPtr>& list) {
                if (list.isEmpty()) {
                    m_panel->updateLocationTypeButtonToGPS(false);
                    return;
                }
                if (m_locationDataType == 1 && !list.first()->isGPSTypeData()) {
                    AlertPresenter::shareInstance().showMessage(QStringLiteral("没有GPS数据！"));
                }
                setCurChildModel(list.first());
            });
        return;
    }
    case MapPanelView::Voice:
        speakToWatch();
        return;
    case MapPanelView::Listen:
        listenAction();
        return;
    case MapPanelView::FindWatch:
        searchWatchAcion();
        return;
    default:
        return;
    }
}

void LocationMapScreen::updatePanelViewBtnActionType(bool gps)
{
    m_panel->updateLocationTypeButtonToGPS(gps);
    m_locationDataType = gps ? 1 : 0;
}

// --- Toolbar and actions ---

void LocationMapScreen::setupToolbar()
{
    if (!m_toolbar) {
        m_toolbar = new MapToolbarView(this);
        m_toolbar->setGeometry(0, height() - MapToolbarView::kCollapsedHeight, width(),
                               MapToolbarView::kCollapsedHeight);
        m_toolbar->buttonActionWithBlock(
            [this](bool, Button* button) { toolbarButtonAction(button->property("tag").toInt()); });
    }
    const bool watch = m_cur && m_cur->terminalModel.terminalType == 3 && m_identityType != 0;
    m_toolbar->setProperty("watchLayout", watch);
    m_toolbar->resize(width(), MapToolbarView::kCollapsedHeight);
    m_toolbar->setItems(MapToolbarItems::buttons(watch));
    m_toolbar->raise();
    displayToolbar(true);
    resizeEvent(nullptr);
}

void LocationMapScreen::displayToolbar(bool show)
{
    if (m_toolbar) {
        m_toolbar->setVisible(show);
    }
}

void LocationMapScreen::toolbarButtonAction(int tag)
{
    if (tag == MapToolbarView::kExpandTag) {
        expandAction();
        return;
    }
    const bool watch = m_toolbar && m_toolbar->property("watchLayout").toBool();
    switch (MapToolbarItems::actionOf(tag, watch)) {
    case MapToolbarItems::Call:
        return callAction();
    case MapToolbarItems::Voice:
        return speakToWatch();
    case MapToolbarItems::Locate:
        return locationActionForTeacherList(false);
    case MapToolbarItems::Footprints:
        return footsAction();
    case MapToolbarItems::Find:
        return searchWatchAcion();
    case MapToolbarItems::Listen:
        return listenAction();
    case MapToolbarItems::Panorama:
        return panoramaAction();
    case MapToolbarItems::Attendance:
        return attentionAction();
    case MapToolbarItems::None:
        return;
    }
}

void LocationMapScreen::callAction()
{
    if (!m_cur || m_cur->telphoneText.isEmpty()) {
        LocationMapShared::alert(QStringLiteral("没有电话号码信息！"));
        return;
    }
    PhoneNumberCall::call(window(), m_cur->telphoneText);
}

void LocationMapScreen::locationActionForTeacherList(bool onlyShow)
{
    if (!m_cur || m_cur->terminalModel.IMEIText.isEmpty()) {
        LocationMapShared::alert(QStringLiteral("没有位置数据！"));
        return;
    }
    if (m_panel->isHidden()) {
        m_panel->displayPanel(true);
    }
    if (onlyShow) {
        return;
    }
    loadChildrenCurrentPositionWithBlock([this](const Result<QList<ChildrenModelPtr>>& r) {
        if (!r.value) {
            return;
        }
        m_datas = *r.value;
        showAllAnnotations();
        scaleMapWithoutIdentityParent();
    });
}

void LocationMapScreen::openScene(const QString& storyboard, const QString& identifier,
                                  const QVariantMap& properties)
{
    if (!Storyboard::hasScene(storyboard, identifier) || !navigationController()) {
        LPLOG(lcLocation) << "页面尚未提供: " << storyboard << "/" << identifier;
        return;
    }
    ViewController* screen = Storyboard::instantiate(storyboard, identifier);
    if (!screen) {
        return;
    }
    for (auto it = properties.constBegin(); it != properties.constEnd(); ++it) {
        screen->setProperty(it.key().toUtf8().constData(), it.value());
    }
    navigationController()->pushViewController(screen, true);
}

void LocationMapScreen::attentionAction()
{
    if (m_identityType != 0) {
        openScene(QStringLiteral("GeneAttendanceGener"),
                  QStringLiteral("GenearchDateViewController"), {});
    } else {
        openScene(QStringLiteral("AttendanceSB"),
                  QStringLiteral("DailyAttenceResultViewController"), {});
    }
}

void LocationMapScreen::footsAction()
{
    if (!m_cur || m_cur->terminalModel.IMEIText.isEmpty()) {
        LocationMapShared::alert(QStringLiteral("没有足迹数据！"));
        return;
    }
    // The period chooser takes the terminal's model itself: a property would only store it.
    auto* chooser = qobject_cast<FootprintPeriodScreen*>(Storyboard::instantiate(
        QStringLiteral("Map"), QStringLiteral("MapChangeTimeViewController")));
    if (!chooser || !navigationController()) {
        delete chooser;
        return;
    }
    chooser->setChildModel(m_cur);
    chooser->setIdentityType(m_identityType);
    if (m_deviceCoordinate.isValid() &&
        (m_deviceCoordinate.latitude != 0.0 || m_deviceCoordinate.longitude != 0.0)) {
        chooser->setDeviceCoordinate(m_deviceCoordinate.latitude, m_deviceCoordinate.longitude);
    }
    navigationController()->pushViewController(chooser, true);
}

void LocationMapScreen::settingAction()
{
    openScene(QStringLiteral("LocationSetting"), QStringLiteral("TabBarControllerController"),
              {{QStringLiteral("imei"), imei()}});
}

void LocationMapScreen::panoramaAction()
{
    if (!m_cur || m_cur->terminalModel.IMEIText.isEmpty()) {
        LocationMapShared::alert(QStringLiteral("没有实景数据！"));
        return;
    }
    auto* panorama = new MapPanoramaView(double(m_cur->terminalModel.longitude),
                                         double(m_cur->terminalModel.latitude),
                                         m_cur->terminalModel.addressText);
    panorama->showInView(this);
}

void LocationMapScreen::speakToWatch()
{
    if (identityUserType() == 0 || !m_cur) {
        return;
    }
    openScene(QStringLiteral("InternalMessage"), QStringLiteral("CGChatWithTerminalViewController"),
              {{QStringLiteral("imei"), m_cur->terminalModel.IMEIText},
               {QStringLiteral("titleName"), m_cur->terminalModel.nameText}});
}

void LocationMapScreen::listenAction()
{
    if (!m_cur) {
        return;
    }
    // The number called once listening is on is the one of the terminal it was pressed for.
    m_listenTels.insert(m_cur->terminalModel.IMEIText, m_cur->telphoneText);
    watchCommands()->listen(m_cur->terminalModel.IMEIText);
}

void LocationMapScreen::searchWatchAcion()
{
    if (m_cur) {
        watchCommands()->ring(m_cur->terminalModel.IMEIText);
    }
}

WatchCommands* LocationMapScreen::watchCommands()
{
    if (!m_watch) {
        m_watch =
            new WatchCommands(this, WriteFlow::Notice::DismissItself, [this](const QString& imei) {
                // A terminal without a number has nothing to dial.
                const QString tel = m_listenTels.value(imei);
                if (!tel.isEmpty()) {
                    PhoneNumberCall::call(window(), tel);
                }
            });
    }
    return m_watch;
}

void LocationMapScreen::expandAction()
{
    resizeEvent(nullptr);
}
