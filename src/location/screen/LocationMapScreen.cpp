#include "location/screen/LocationMapScreen.h"
#include "location/footprints/FootprintPeriodScreen.h"

#include "geo/CoordinateConverter.h"
#include "location/LocationLog.h"
#include "location/WatchRequests.h"
#include "location/map/SharedMapView.h"
#include "location/position/DevicePosition.h"
#include "location/screen/DefaultTerminalsLoader.h"
#include "location/screen/MapLocationUserCell.h"
#include "location/screen/MapPanelView.h"
#include "location/screen/MapPanoramaView.h"
#include "location/screen/MapPupilSearchScreen.h"
#include "location/screen/MapToolbarItems.h"
#include "location/screen/MapToolbarView.h"
#include "location/screen/TerminalChooserView.h"
#include "net/Connector.h"
#include "platform/Button.h"
#include "platform/NavigationController.h"
#include "platform/PhoneDialer.h"
#include "platform/Storyboard.h"
#include "session/BaseUser.h"
#include "session/UserIdentity.h"
#include "terminal/net/TerminalSettingsRequests.h"
#include "ui/ListScreenKit.h"
#include "uicore/AlertPresenter.h"

#include <QGridLayout>
#include <QPainter>

#include <cmath>

namespace
{
const QString kPositionPoint = QStringLiteral("Map_location_position_point");
const QString kPositionPointSelected = QStringLiteral("Map_location_position_point_selected");

MapCoordinate coordinateOf(const ChildrenModelPtr& model)
{
    return {double(model->terminalModel.latitude), double(model->terminalModel.longitude)};
}

// A terminal's position is drawn only when it is a real place: not NaN, within range, and not
// the (0, 0) that a model without a position carries.
bool hasPosition(const ChildrenModelPtr& model)
{
    const MapCoordinate c = coordinateOf(model);
    return model && c.isValid() && !(c.latitude == 0.0 && c.longitude == 0.0);
}

void alert(const QString& text)
{
    AlertPresenter::shareInstance().showMessage(text, QStringLiteral("确定"));
}

quint32 identityUid()
{
    const auto identity = BaseUser::shareInstance().userIdentity();
    return identity ? identity->uid().toUInt() : 0;
}

int identityUserType()
{
    const auto identity = BaseUser::shareInstance().userIdentity();
    return identity && identity->user_type().isValid() ? identity->user_type().toInt() : -1;
}
} // namespace

LocationMapScreen::LocationMapScreen(QWidget* parent) : BaseScreen(parent)
{
    setObjectName(QStringLiteral("MapLocationViewController"));
    setTitle(QStringLiteral("地图定位"));
    m_refreshTimer.setSingleShot(true);
    m_refreshTimer.setInterval(kRefreshMs);
    connect(&m_refreshTimer, &QTimer::timeout, this,
            &LocationMapScreen::loadMyDefaultTerminalsDetailInfo);
    m_firstLoadTimer.setSingleShot(true);
    m_firstLoadTimer.setInterval(kFirstLoadDelayMs);
    connect(&m_firstLoadTimer, &QTimer::timeout, this, &LocationMapScreen::loadDatasHelper);
}

LocationMapScreen::~LocationMapScreen()
{
    stopTimer();
    // The shared map outlives its screens, but not the application.
    if (m_map) {
        if (m_map->delegate() == this) {
            m_map->setDelegate(nullptr);
        }
        m_map->releaseView(this);
    }
}

void LocationMapScreen::setCurChildModelVariant(const QVariant& value)
{
    if (value.canConvert<ChildrenModelPtr>() && value.value<ChildrenModelPtr>()) {
        setCurChildModel(value.value<ChildrenModelPtr>());
        return;
    }
    auto child = std::make_shared<ChildrenModel>();
    child->terminalModel.IMEIText = value.toMap()
                                        .value(QStringLiteral("terminalModel"))
                                        .toMap()
                                        .value(QStringLiteral("IMEIText"))
                                        .toString();
    setCurChildModel(child);
}

QString LocationMapScreen::imei() const
{
    return m_cur ? m_cur->terminalModel.IMEIText : QString();
}

void LocationMapScreen::setImei(const QString& imei)
{
    auto child = std::make_shared<ChildrenModel>();
    child->terminalModel.IMEIText = imei;
    setCurChildModel(child);
}

bool LocationMapScreen::isShown() const
{
    return appearance() == Appearance::Appearing || appearance() == Appearance::Appeared;
}

// --- Building and showing ---

void LocationMapScreen::viewDidLoad()
{
    BaseScreen::viewDidLoad();
    m_map = SharedMapView::shareInstance();
    m_panel = new MapPanelView(this);
    m_panel->panelButtonActionBlock([this](int code) { panelViewButtonActionWithType(code); });
    m_device = new DevicePosition(this);
    connect(m_device, &DevicePosition::positionUpdated, this, &LocationMapScreen::deviceLocated);
    connect(m_device, &DevicePosition::failed, this, [this](const QString& error) {
        LPLOG(lcLocation) << "定位失败 " << error;
        m_locationFailed = true;
    });
    setupToolbar();
    if (!userinfo().isEmpty()) {
        m_identityType = 1;
        if (!m_cur) {
            m_cur = std::make_shared<ChildrenModel>();
        }
        MapLocationRequests::clearAllRemoteNotification(this);
    }
}

void LocationMapScreen::viewWillAppear(bool animated)
{
    BaseScreen::viewWillAppear(animated);
    m_firstLoadTimer.start();
    QWidget* mapView = m_map->takeView(this);
    mapView->lower();
    m_map->setDelegate(this);
    mapWriter().setShowsUserLocation(true);
    mapWriter().removeAnnotations();
    mapWriter().removeOverlays();
    m_markers.clear();
    m_arrow = 0;
    if (m_toolbar) {
        m_toolbar->raise();
    }
    resizeEvent(nullptr);
    m_device->start();
}

void LocationMapScreen::viewDidAppear(bool animated)
{
    BaseScreen::viewDidAppear(animated);
    if (m_identityType != 4) {
        showSchoolWithBlock({});
    }
    showAllAnnotations();
    // An answer that came while another screen showed the map was kept: the chosen terminal's
    // marker stands where the panel says it is.
    if (m_cur) {
        annotationWithModel(m_cur, false, false);
        annotationChoosedAndOtherUnChoosedWithChildModel(m_cur);
    }
}

void LocationMapScreen::viewWillDisappear(bool animated)
{
    BaseScreen::viewWillDisappear(animated);
    // Nothing loads or re-arms for a screen that is not shown.
    m_firstLoadTimer.stop();
    stopTimer();
    mapWriter().setShowsUserLocation(false);
    if (m_map->delegate() == this) {
        m_map->setDelegate(nullptr);
    }
    m_map->releaseView(this);
    m_device->stop();
}

void LocationMapScreen::resizeEvent(QResizeEvent*)
{
    const int w = width();
    const int h = height();
    if (QWidget* mapView = m_map ? m_map->view() : nullptr;
        mapView && mapView->parentWidget() == this) {
        mapView->setGeometry(0, 0, w, m_mapExpanded ? h : h - MapToolbarView::kCollapsedHeight);
    }
    if (m_toolbar) {
        const int th = m_toolbar->height();
        m_toolbar->setGeometry(0, h - th, w, th);
    }
    if (m_panel) {
        const int toolbarTop = m_toolbar && m_toolbar->isVisible() ? m_toolbar->y() : h;
        m_panel->setGeometry(8, toolbarTop - MapPanelView::kCardHeight - 6, w - 16,
                             MapPanelView::kCardHeight);
    }
    if (m_terminalsView) {
        m_terminalsView->setGeometry(rect());
    }
    if (m_teacherListView) {
        m_inSchoolBtn->setGeometry(8, 8, 120, 30);
        m_outSchoolBtn->setGeometry(136, 8, 120, 30);
        m_scrollTopBtn->setGeometry(w - 48, 8, 40, 30);
        m_teacherListView->setGeometry(0, 44, w, std::max(100, h - 44 - 60 - 120));
    }
}

void LocationMapScreen::navBarButtonItemAction(QObject* sender)
{
    if (sender == rightBtnItem()) {
        if (m_identityType == 0) {
            auto* search = Storyboard::instantiate(QStringLiteral("Map"),
                                                   QStringLiteral("MapSearchViewController"));
            if (!search || !navigationController()) {
                delete search;
                return;
            }
            QPointer<LocationMapScreen> self(this);
            search->setProperty(
                "searchResultBlock",
                QVariant::fromValue(SearchResultBlock([self](int, const ChildrenModelPtr& model) {
                    if (!self) {
                        return;
                    }
                    self->removeAnnotations();
                    QTimer::singleShot(kSearchResultDelayMs, self,
                                       [self, model] { self->setCurChildModel(model); });
                })));
            navigationController()->pushViewController(search, true);
        } else if (m_identityType == 1) {
            toggleTerminalChooser();
        }
        return;
    }
    if (sender == backBtnItem() && m_terminalsView && m_terminalsView->isVisible()) {
        m_terminalsView->displayTerminalsList(false);
        return;
    }
    BaseScreen::navBarButtonItemAction(sender);
}

// --- Loading ---

void LocationMapScreen::loadDatasHelper()
{
    if (!isShown()) {
        return;
    }
    switch (m_identityType) {
    case 4:
        loadChildrenCurrentPositionWithBlock([this](const Result<QList<ChildrenModelPtr>>& result) {
            if (result.error) {
                expandMapView(false);
                displayToolbar(false);
                return;
            }
            if (!result.value || result.value->isEmpty()) {
                alert(QStringLiteral("没有该类型的位置数据"));
                return;
            }
            m_datas = *result.value;
            setCurChildModel(m_datas.first());
            m_panel->displayPanel(true);
            displayToolbar(true);
            scaleMapWithChildrenLocations();
            setupToolbar();
        });
        return;
    case 1:
        showSchoolWithBlock([this] {
            MapLocationRequests::loadMyDefaultTerminals(
                this, [this](const Result<DefaultTerminals>& r) {
                    setRightItemTitle(r.value && r.value->anyChildWithSeveral
                                          ? QStringLiteral("终端切换")
                                          : QString());
                    loadMyDefaultTerminalsDetailInfo();
                });
        });
        return;
    case 0:
        setupUsersList();
        setRightItemTitle(QStringLiteral("搜索"));
        showSchoolWithBlock([this] {
            // Both lists are asked at once; the out-of-school answer fits the map.
            const auto fitted = [this] {
                if (!m_datas.isEmpty()) {
                    showAllAnnotations();
                    scaleMapWithChildrenLocations();
                    locateOpenersTerminal();
                    setupToolbar();
                    m_teacherListView->raise();
                    m_inSchoolBtn->raise();
                    m_outSchoolBtn->raise();
                    m_scrollTopBtn->raise();
                } else if (m_schoolCoordinate.isValid()) {
                    mapWriter().setCenterCoordinate(m_schoolCoordinate, true);
                    mapWriter().setRegion({m_schoolCoordinate, 0.02, 0.02}, true);
                }
            };
            loadPositionDatas(true, 0, fitted);
            loadPositionDatas(true, 1, fitted);
        });
        return;
    default:
        return;
    }
}

void LocationMapScreen::locateOpenersTerminal()
{
    // Opened on one pupil's terminal (the attendance screens): the first pages seldom hold
    // that pupil, so the terminal's own position is asked and shown chosen.
    if (!m_cur || m_cur->terminalModel.IMEIText.isEmpty() || hasPosition(m_cur)) {
        return;
    }
    loadCurrentTerminalDetailInfo(m_cur->terminalModel.IMEIText,
                                  [this](const QList<ChildrenModelPtr>& list) {
                                      if (list.isEmpty()) {
                                          return;
                                      }
                                      setCurChildModel(list.first());
                                      m_panel->displayPanel(true);
                                  });
}

void LocationMapScreen::loadChildrenCurrentPositionWithBlock(
    std::function<void(const Result<QList<ChildrenModelPtr>>&)> block)
{
    PositionQuery query;
    query.positionType = m_locationDataType;
    const auto identity = BaseUser::shareInstance().userIdentity();
    if (m_identityType == 4) {
        query.imei = m_cur ? m_cur->terminalModel.IMEIText : QString();
        query.childId = identityUid();
        query.type = 3;
    } else if (m_identityType == 1) {
        query.childId = identity ? identity->uid_child().toUInt() : 0;
    } else {
        query.childId = m_cur ? m_cur->childId : 0;
    }
    if (query.isEmpty()) {
        block({{}, std::nullopt});
        return;
    }
    MapLocationRequests::loadCurrentPosition(
        this, query, [block](const Result<QList<ChildrenModelPtr>>& r) {
            if (r.value && r.value->isEmpty() && !r.error) {
                alert(QStringLiteral("没有该类型的位置数据！"));
            }
            block(r);
        });
}

void LocationMapScreen::loadCurrentTerminalDetailInfo(
    const QString& imei, std::function<void(const QList<ChildrenModelPtr>&)> block)
{
    PositionQuery query;
    query.childId = identityUid();
    query.imei = imei;
    query.type = 3;
    query.positionType = m_locationDataType;
    MapLocationRequests::loadCurrentPosition(
        this, query, [block](const Result<QList<ChildrenModelPtr>>& r) {
            const QList<ChildrenModelPtr> list = r.value.value_or(QList<ChildrenModelPtr>());
            if (list.isEmpty() && !r.error) {
                alert(QStringLiteral("没有该类型的位置数据！"));
            }
            block(list);
        });
}

void LocationMapScreen::loadMyDefaultTerminalsDetailInfo()
{
    DefaultTerminalsLoader::load(this, m_locationDataType, identityUid(),
                                 [this](const QList<ChildrenModelPtr>& positions,
                                        const DefaultTerminals&,
                                        const std::optional<Error>& error) {
                                     if (!error && positions.isEmpty()) {
                                         alert(QStringLiteral("没有位置数据！"));
                                     }
                                     refreshHandler(positions, error.has_value());
                                 });
}

void LocationMapScreen::refreshHandler(const QList<ChildrenModelPtr>& list, bool failed)
{
    if (failed) {
        expandMapView(false);
        displayToolbar(false);
    } else {
        m_datas = list;
        showAllAnnotations();
        scaleMapWithChildrenLocations();
        setupToolbar();
    }
    startTimer();
}

void LocationMapScreen::startTimer()
{
    stopTimer();
    // A reply that comes after the screen has gone does not keep it polling.
    if (isShown()) {
        m_refreshTimer.start();
    }
}

void LocationMapScreen::stopTimer()
{
    m_refreshTimer.stop();
    AlertPresenter::shareInstance().removeAllObject();
}

void LocationMapScreen::showSchoolWithBlock(std::function<void()> block)
{
    MapLocationRequests::loadShoolData(this, [this, block](const Result<SchoolPlace>& result) {
        if (!result.value) {
            return;
        }
        const SchoolPlace& school = *result.value;
        if (const auto identity = BaseUser::shareInstance().userIdentity()) {
            identity->setLat(double(float(school.latitude)));
            identity->setLng(double(float(school.longitude)));
            identity->setRadius(school.radius);
        }
        m_schoolCoordinate = {school.latitude, school.longitude};
        if (m_schoolCoordinate.isValid()) {
            MapCircle circle;
            circle.center = m_schoolCoordinate;
            circle.radiusMetres = school.radius;
            mapWriter().addOverlay(circle);
            MapGroundImage ground;
            ground.southWest = {school.latitude - 0.0003, school.longitude - 0.0004};
            ground.northEast = {school.latitude + 0.0003, school.longitude + 0.0004};
            ground.image = QStringLiteral("Map_location_school");
            mapWriter().addOverlay(ground);
        }
        if (block) {
            block();
        }
    });
}

// --- Markers and region ---

void LocationMapScreen::annotationWithModel(const ChildrenModelPtr& model, bool moveToCenter,
                                            bool selected)
{
    if (!model || model->terminalModel.IMEIText.isEmpty() || !hasPosition(model)) {
        return;
    }
    const QString imei = model->terminalModel.IMEIText;
    int id = m_markers.value(imei);
    if (id && !m_map->annotation(id)) {
        m_markers.remove(imei);
        id = 0;
    }
    if (!id) {
        MapPointAnnotation marker;
        marker.coordinate = coordinateOf(model);
        marker.pointChildModel = model;
        marker.isPositionPoint = true;
        marker.choosedPoint = selected;
        marker.image = selected ? kPositionPointSelected : kPositionPoint;
        marker.centerOffset = QPointF(0, -18);
        id = mapWriter().addAnnotation(marker);
        if (id) {
            m_markers.insert(imei, id);
        }
    } else if (const MapPointAnnotation* existing = m_map->annotation(id)) {
        // Markers follow every refresh: the new position and the new model.
        MapPointAnnotation moved = *existing;
        moved.coordinate = coordinateOf(model);
        moved.pointChildModel = model;
        mapWriter().updateAnnotation(id, moved);
    }
    if (const MapPointAnnotation* marker = m_map->annotation(id); marker && marker->choosedPoint) {
        mapWriter().selectAnnotation(id);
    }
    if (moveToCenter) {
        mapWriter().setCenterCoordinate(coordinateOf(model), true);
    }
}

void LocationMapScreen::showAllAnnotations()
{
    for (const ChildrenModelPtr& model : std::as_const(m_datas)) {
        annotationWithModel(model, false, false);
    }
    if (!m_cur && !m_datas.isEmpty()) {
        setCurChildModel(m_datas.first());
        m_panel->displayPanel(true);
        displayToolbar(true);
    }
    annotationChoosedAndOtherUnChoosedWithChildModel(m_cur);
}

void LocationMapScreen::annotationChoosedAndOtherUnChoosedWithChildModel(
    const ChildrenModelPtr& model)
{
    if (!model) {
        return;
    }
    for (auto it = m_markers.constBegin(); it != m_markers.constEnd(); ++it) {
        const MapPointAnnotation* marker = m_map->annotation(it.value());
        if (!marker) {
            continue;
        }
        const bool chosen = it.key() == model->terminalModel.IMEIText;
        const QString& image = chosen ? kPositionPointSelected : kPositionPoint;
        // Only a marker whose look changes is copied and handed on again.
        if (chosen != marker->choosedPoint || image != marker->image) {
            MapPointAnnotation changed = *marker;
            changed.choosedPoint = chosen;
            changed.image = image;
            mapWriter().updateAnnotation(it.value(), changed);
        }
        if (chosen) {
            mapWriter().selectAnnotation(it.value());
            updatePanelViewBtnActionType(marker->pointChildModel
                                             ? marker->pointChildModel->isGPSTypeData()
                                             : model->isGPSTypeData());
        }
    }
}

void LocationMapScreen::setCurChildModel(const ChildrenModelPtr& model)
{
    m_cur = model;
    if (!model || !m_map || !isViewLoaded()) {
        return;
    }
    const QString imei = model->terminalModel.IMEIText;
    // A marker may have gone with the map's markers when another screen took the map.
    const int id = m_markers.value(imei);
    const MapPointAnnotation* existing = id ? m_map->annotation(id) : nullptr;
    if (existing && hasPosition(model)) {
        MapPointAnnotation moved = *existing;
        moved.coordinate = coordinateOf(model);
        moved.pointChildModel = model;
        mapWriter().updateAnnotation(id, moved);
        mapWriter().setCenterCoordinate(moved.coordinate, true);
    } else {
        annotationWithModel(model, true, true);
    }
    annotationChoosedAndOtherUnChoosedWithChildModel(model);
    const int kind = model->terminalModel.terminalType;
    m_panel->displayLocationTypeBtn(kind != 2 && kind != 3);
    const TerminalModel& t = model->terminalModel;
    m_panel->panelWithName(model->realNameText, model->gradeTypeText(), model->gradeNameText,
                           model->classNameText, t.IMEIText, t.reportTimeText, t.outSchool,
                           int(std::trunc(t.distance)), int(t.battery), t.positionTypeText,
                           t.addressText);
}

void LocationMapScreen::removeAnnotationWithIMEI(const QString& imei)
{
    if (const int id = m_markers.take(imei)) {
        mapWriter().removeAnnotation(id);
    }
}

void LocationMapScreen::removeAnnotations()
{
    for (int id : std::as_const(m_markers)) {
        mapWriter().removeAnnotation(id);
    }
    m_markers.clear();
}

void LocationMapScreen::scaleMapWithChildrenLocations()
{
    QList<ChildrenModelPtr> placed;
    for (const ChildrenModelPtr& model : std::as_const(m_datas)) {
        if (hasPosition(model)) {
            placed.append(model);
        }
    }
    if (placed.isEmpty()) {
        return;
    }
    // A parent's map centres on the phone once it knows where the phone is; before the first
    // fix (and without one) it centres on the first terminal, never on (0, 0).
    MapCoordinate center = m_identityType == 1 && !m_locationFailed && m_deviceIsLocation
                               ? m_deviceCoordinate
                               : coordinateOf(placed.first());
    center = {double(float(center.latitude)), double(float(center.longitude))};
    double latSpan = 0.01;
    double lngSpan = 0.01;
    for (const ChildrenModelPtr& model : placed) {
        const MapCoordinate c = coordinateOf(model);
        latSpan = std::max(latSpan, std::fabs(c.latitude - center.latitude));
        lngSpan = std::max(lngSpan, std::fabs(c.longitude - center.longitude));
    }
    mapWriter().setCenterCoordinate(center, true);
    mapWriter().setRegion({center, latSpan * 2.5, lngSpan * 2.5}, true);
}

void LocationMapScreen::scaleMapWithoutIdentityParent()
{
    if (m_identityType != 1) {
        scaleMapWithChildrenLocations();
    }
}

void LocationMapScreen::updatePanelViewBtnActionType(bool gps)
{
    m_panel->updateLocationTypeButtonToGPS(gps);
    m_locationDataType = gps ? 1 : 0;
}

void LocationMapScreen::deviceLocated(const MapCoordinate& position, double heading)
{
    if (!position.isValid()) {
        return;
    }
    m_deviceCoordinate = position;
    m_heading = heading;
    if (m_identityType == 1 && !m_deviceIsLocation) {
        m_deviceIsLocation = true;
        mapWriter().setCenterCoordinate(position, true);
        scaleMapWithChildrenLocations();
    }
    m_deviceIsLocation = true;
    drawHeadingArrow(heading);
    mapWriter().updateLocationData(position);
}

void LocationMapScreen::drawHeadingArrow(double heading)
{
    if (m_arrow) {
        mapWriter().removeAnnotation(m_arrow);
    }
    MapPointAnnotation arrow;
    arrow.coordinate = m_deviceCoordinate;
    arrow.isDirectionPoint = true;
    arrow.magneticHeading = float(heading);
    arrow.image = QStringLiteral("Map_location_arrow");
    m_arrow = mapWriter().addAnnotation(arrow);
}

void LocationMapScreen::mapViewDidSelectAnnotation(SharedMapView*, int id)
{
    const MapPointAnnotation* marker = m_map->annotation(id);
    if (!marker) {
        return;
    }
    if (m_panel->isHidden()) {
        m_panel->displayPanel(true);
    }
    if (marker->isPositionPoint && !marker->choosedPoint && marker->pointChildModel) {
        setCurChildModel(marker->pointChildModel);
    }
}

void LocationMapScreen::expandMapView(bool expand)
{
    m_mapExpanded = expand;
    resizeEvent(nullptr);
}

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
        alert(QStringLiteral("没有电话号码信息！"));
        return;
    }
    PhoneDialer::dial(m_cur->telphoneText, window());
}

void LocationMapScreen::locationActionForTeacherList(bool onlyShow)
{
    if (!m_cur || m_cur->terminalModel.IMEIText.isEmpty()) {
        alert(QStringLiteral("没有位置数据！"));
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
        alert(QStringLiteral("没有足迹数据！"));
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
        alert(QStringLiteral("没有实景数据！"));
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
    const QString tel = m_cur->telphoneText;
    QPointer<LocationMapScreen> self(this);
    WatchRequests::watchBeListenWithIMEI(
        this, m_cur->terminalModel.IMEIText, [self, tel](WatchRequests::ListenOutcome outcome) {
            AlertPresenter& alerts = AlertPresenter::shareInstance();
            switch (outcome) {
            case WatchRequests::ListenOutcome::Enabled:
                alerts.showMessageAutoDismiss(QStringLiteral("监护功能启用成功！"),
                                              [self, tel](AlertView*, int) {
                                                  // A terminal without a number has nothing
                                                  // to dial.
                                                  if (self && !tel.isEmpty()) {
                                                      PhoneDialer::dial(tel, self->window());
                                                  }
                                              });
                return;
            case WatchRequests::ListenOutcome::Refused:
                alerts.showMessageAutoDismiss(QStringLiteral("监护功能启用失败！"), {});
                return;
            case WatchRequests::ListenOutcome::NoAnswer:
                alerts.showMessageAutoDismiss(
                    QStringLiteral("监护功能启用失败，请确保设备处于开机状态。"), {});
                return;
            }
        });
}

void LocationMapScreen::searchWatchAcion()
{
    if (m_cur) {
        WatchRequests::searchWatchWithIMEI(this, m_cur->terminalModel.IMEIText);
    }
}

void LocationMapScreen::expandAction()
{
    resizeEvent(nullptr);
}

// --- The parent's chooser ---

void LocationMapScreen::toggleTerminalChooser()
{
    if (!m_terminalsView) {
        m_terminalsView = new TerminalChooserView(this);
        m_terminalsView->setGeometry(rect());
        m_terminalsView->cellActionWithBlock(
            [this](const ChildrenModelPtr& chosen) { switchTerminal(chosen); });
    }
    if (m_terminalsView->isHidden()) {
        TerminalSettingsRequests::parentGetChildImeiWithBlock(
            this, [this](const Result<ChildTerminalsModel>& r) {
                if (!r.value || !r.value->allTerminalSelResult) {
                    return;
                }
                QList<ChildrenModelPtr> terminals;
                for (const TerminalRowModel& row : *r.value->allTerminalSelResult) {
                    if (ChildrenModelPtr model = ChildrenModel::fromTerminalRow(row)) {
                        terminals.append(model);
                    }
                }
                m_terminalsView->setDatas(terminals);
                m_terminalsView->setGeometry(rect());
                m_terminalsView->reloadTerminalList();
            });
        m_terminalsView->displayTerminalsList(true);
    } else {
        m_terminalsView->displayTerminalsList(false);
    }
}

void LocationMapScreen::switchTerminal(const ChildrenModelPtr& chosen)
{
    TerminalSettingsRequests::setDefaultTerminal(this, chosen->terminalModel.IMEIText,
                                                 chosen->childId, [](const WriteResult&) {});
    loadCurrentTerminalDetailInfo(chosen->terminalModel.IMEIText,
                                  [this](const QList<ChildrenModelPtr>& list) {
                                      if (list.isEmpty()) {
                                          return;
                                      }
                                      m_datas = list;
                                      if (m_cur) {
                                          removeAnnotationWithIMEI(m_cur->terminalModel.IMEIText);
                                      }
                                      showAllAnnotations();
                                      setCurChildModel(list.first());
                                      scaleMapWithChildrenLocations();
                                  });
}
