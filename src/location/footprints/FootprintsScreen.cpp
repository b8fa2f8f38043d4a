#include "location/footprints/FootprintsScreen.h"
#include "location/screen/MapPanoramaView.h"

#include "location/LocationLog.h"
#include "location/WatchCommands.h"
#include "location/footprints/FootprintRequests.h"
#include "location/map/SharedMapView.h"
#include "location/screen/MapPanelView.h"
#include "location/screen/MapToolbarItems.h"
#include "location/screen/MapToolbarView.h"
#include "location/search/MapRouteSearch.h"
#include "platform/Button.h"
#include "platform/NavigationController.h"
#include "session/BaseUser.h"
#include "session/UserIdentity.h"
#include "terminal/TerminalNavigation.h"
#include "ui/PhoneNumberCall.h"
#include "uicore/AlertPresenter.h"

#include <QPointer>
#include <QTimer>

namespace
{
constexpr double kSpan = 0.02;
constexpr int kLoadDelayMs = 500;
const QString kPoint = QStringLiteral("Map_location_position_point");
const QString kWalker = QStringLiteral("Map_location_position_point_selected");

bool isTeacher()
{
    const auto identity = BaseUser::shareInstance().userIdentity();
    return identity && identity->user_type().toInt() == 0;
}

MapCoordinate positionOf(const ChildrenModelPtr& footprint)
{
    return {footprint->terminalModel.latitude, footprint->terminalModel.longitude};
}
} // namespace

FootprintsScreen::FootprintsScreen(QWidget* parent) : BaseScreen(parent)
{
    setObjectName(QStringLiteral("MapFootPrintsViewController"));
    m_firstLoadTimer.setSingleShot(true);
    m_firstLoadTimer.setInterval(kLoadDelayMs);
    connect(&m_firstLoadTimer, &QTimer::timeout, this, &FootprintsScreen::requestFootPrints);
}

FootprintsScreen::~FootprintsScreen()
{
    if (m_map) {
        m_map->releaseView(this);
    }
}

QList<Button*> FootprintsScreen::toolbarItems() const
{
    return m_toolbar ? m_toolbar->items() : QList<Button*>();
}

Button* FootprintsScreen::routeButton() const
{
    // The footprints button of the map's toolbar is this screen's route button.
    for (Button* button : toolbarItems()) {
        if (MapToolbarItems::actionOf(button->property("tag").toInt(), m_watchLayout) ==
            MapToolbarItems::Footprints) {
            return button;
        }
    }
    return nullptr;
}

void FootprintsScreen::viewDidLoad()
{
    BaseScreen::viewDidLoad();
    setTitle(QStringLiteral("足迹回放"));
    m_footDatas = FootprintTrack();
    setupReplay();
    setupToolbar();
    m_map = SharedMapView::shareInstance();
    m_mapWidget = m_map->takeView(this);
    m_routeSearch = new MapRouteSearch(this);
    m_panelView = new MapPanelView(this);
    m_panelView->displayPanel(false);
    const int type = m_babyModel ? m_babyModel->terminalModel.terminalType : 0;
    if (type != 3 && type != 2) {
        m_panelView->displayLocationTypeBtn(false);
    }
    m_panelView->updateLocationTypeButtonToGPS(m_locationDataType == 1);
    m_panelView->panelButtonActionBlock([this](int code) { panelAction(code); });
    m_toolbar->raise();
    // Once listening is on, the child's phone is called to listen in.
    m_watch = new WatchCommands(this, WriteFlow::Notice::Alert,
                                [this](const QString&) { toolbarAction(Call); });
}

void FootprintsScreen::setupToolbar()
{
    m_toolbar = new MapToolbarView(this);
    m_toolbar->setGeometry(0, height() - MapToolbarView::kCollapsedHeight, width(),
                           MapToolbarView::kCollapsedHeight);
    // A watch seen by its family offers voice, find and listen as well.
    const int type = m_babyModel ? m_babyModel->terminalModel.terminalType : 0;
    m_watchLayout = type == 3 && m_identityType != 0;
    m_toolbar->setItems(MapToolbarItems::buttons(m_watchLayout));
    // Drawn with the toolbar, once: the route button changes with every start, pause and resume.
    for (const QString& does :
         {QStringLiteral("暂停"), QStringLiteral("播放"), QStringLiteral("返回")}) {
        m_routePictures.insert(does, MapToolbarItems::picture(does, false));
    }
    m_toolbar->buttonActionWithBlock(
        [this](bool, Button* button) { toolbarTapped(button->property("tag").toInt()); });
    showControl(m_footPrintsReplay->playingCommand());
}

void FootprintsScreen::toolbarTapped(int tag)
{
    switch (MapToolbarItems::actionOf(tag, m_watchLayout)) {
    case MapToolbarItems::Call:
        return toolbarAction(Call);
    case MapToolbarItems::Voice:
        return toolbarAction(Voice);
    case MapToolbarItems::Locate:
        return toolbarAction(Locate);
    case MapToolbarItems::Footprints:
        return toolbarAction(Route);
    case MapToolbarItems::Find:
        return toolbarAction(Find);
    case MapToolbarItems::Listen:
        return toolbarAction(Listen);
    case MapToolbarItems::Panorama:
        return toolbarAction(StreetView);
    case MapToolbarItems::Attendance:
        return toolbarAction(Attendance);
    case MapToolbarItems::None:
        return expand();
    }
}

void FootprintsScreen::expand()
{
    // The toolbar grew or shrank upwards; the panel keeps standing on it.
    resizeEvent(nullptr);
}

void FootprintsScreen::setupReplay()
{
    m_footPrintsReplay = new FootprintReplay(this);
    m_footPrintsReplay->footPrintDrawActionWithBlock(
        [this](int footprint, int kind, float a, float b, float c, float d) {
            draw(footprint, kind, a, b, c, d);
        });
    m_footPrintsReplay->footPrintControlTypeWithBlock(
        [this](int command) { showControl(command); });
    m_footPrintsReplay->footPrintPathPlanWihBlock(
        [this](int kind, float sLat, float sLng, float eLat, float eLng, float refer) {
            planRoute(kind, sLat, sLng, eLat, eLng, refer);
        });
}

void FootprintsScreen::resizeEvent(QResizeEvent* event)
{
    BaseScreen::resizeEvent(event);
    const int w = width();
    const int h = height();
    if (m_mapWidget && m_mapWidget->parentWidget() == this) {
        m_mapWidget->setGeometry(0, 0, w, h - MapToolbarView::kCollapsedHeight);
        m_mapWidget->lower();
    }
    if (m_toolbar) {
        const int th = m_toolbar->height();
        m_toolbar->setGeometry(0, h - th, w, th);
    }
    if (m_panelView) {
        const int toolbarTop = m_toolbar ? m_toolbar->y() : h;
        m_panelView->setGeometry(8, toolbarTop - MapPanelView::kCardHeight - 6, w - 16,
                                 MapPanelView::kCardHeight);
    }
}

void FootprintsScreen::viewWillAppear(bool animated)
{
    BaseScreen::viewWillAppear(animated);
    m_mapWidget = m_map->takeView(this);
    resizeEvent(nullptr);
    m_map->setDelegate(this);
    mapWriter().setShowsUserLocation(false);
    mapWriter().removeAnnotations();
    m_walker = 0;
    if (m_babyModel) {
        mapWriter().setRegion(MapRegion{positionOf(m_babyModel), kSpan, kSpan}, true);
    }
}

void FootprintsScreen::viewDidAppear(bool animated)
{
    BaseScreen::viewDidAppear(animated);
    LPLOG(lcLocation) << "[地图定位]进入";
    if (!m_startTime.isEmpty() && !m_endTime.isEmpty()) {
        m_firstLoadTimer.start();
    } else if (m_resumeWhenShown) {
        m_footPrintsReplay->resumeDraw();
    }
    m_resumeWhenShown = false;
}

void FootprintsScreen::viewWillDisappear(bool animated)
{
    BaseScreen::viewWillDisappear(animated);
    LPLOG(lcLocation) << "[地图定位]消失";
    if (m_firstLoadTimer.isActive()) {
        // Left before the period was asked: it is asked when the screen shows again.
        m_firstLoadTimer.stop();
    } else {
        m_startTime.clear();
        m_endTime.clear();
    }
    // A replay walks only on this screen's map: it waits while another screen shows the map
    // and goes on when this one shows it again.
    if (m_footPrintsReplay->playingCommand() == FootprintReplay::Play) {
        m_footPrintsReplay->pauseDraw();
        m_resumeWhenShown = true;
    }
    if (m_map->delegate() == this) {
        m_map->setDelegate(nullptr);
    }
    m_map->releaseView(this);
}

void FootprintsScreen::requestFootPrints()
{
    if (!m_babyModel) {
        return;
    }
    const int generation = ++m_loadGeneration;
    FootprintRequests::requestFootPrints(
        this, m_babyModel->terminalModel.IMEIText, m_startTime.isEmpty() ? QString() : m_startTime,
        m_endTime, m_locationDataType, [this, generation](const Result<FootprintTrack>& result) {
            if (generation == m_loadGeneration && result.value) {
                showFootPrints(*result.value);
            }
        });
}

void FootprintsScreen::showFootPrints(const FootprintTrack& footprints)
{
    m_footDatas = footprints;
    if (m_footDatas.isEmpty(FootprintTrack::All)) {
        AlertPresenter::shareInstance().showMessage(QStringLiteral("没有路径数据！"),
                                                    QStringLiteral("确定"));
        m_panelView->displayPanel(false);
        return;
    }
    m_footPrintsReplay->setTrack(m_footDatas.replay(m_locationDataType));
    // The new period's path does not continue the last one's.
    m_pathLine = 0;
    m_footPrintsReplay->startDraw();
    m_panelView->displayPanel(true);
    m_panelView->updateLocationTypeButtonToGPS(m_locationDataType == 1);
    if (m_footDatas.isEmpty(m_locationDataType)) {
        AlertPresenter::shareInstance().showMessage(QStringLiteral("没有路径数据！"),
                                                    QStringLiteral("确定"));
        m_panelView->displayPanel(false);
    }
}

void FootprintsScreen::draw(int footprint, int kind, float a, float b, float c, float d)
{
    const ChildrenModelPtr model = footprint >= 0 ? m_footDatas.model(footprint) : nullptr;
    switch (kind) {
    case FootprintReplay::FootprintReached:
        if (model) {
            model->terminalModel.magneticHeading = float(FootprintReplay::getAngle({c, d}, {a, b}));
            addPointMarker(model);
            m_currentFootPrintModel = model;
            fillPanel(model);
        }
        break;
    case FootprintReplay::DashedPiece:
    case FootprintReplay::SolidPiece:
        drawPiece(kind, {a, b}, {c, d});
        break;
    case FootprintReplay::WalkerMoved:
        // The footprint keeps the place it was reported at: its marker, panel and street view
        // show that place, wherever a route's last step left the walker.
        if (model) {
            moveWalker(model, {a, b});
        }
        break;
    default:
        break;
    }
}

void FootprintsScreen::drawPiece(int kind, const MapCoordinate& from, const MapCoordinate& to)
{
    // One line for each run of pieces of one kind: a track of thousands of pieces is a few
    // overlays on the map, each grown by a point. A dashed run's pieces leave gaps between
    // them, which become the parts of its line.
    const auto* line = m_pathLine ? std::get_if<MapPolyline>(m_map->overlay(m_pathLine)) : nullptr;
    if (line && kind == m_pathKind && !line->points.isEmpty()) {
        if (line->points.constLast() != from) {
            mapWriter().appendToPolyline(m_pathLine, from, true);
        }
        mapWriter().appendToPolyline(m_pathLine, to);
        return;
    }
    MapPolyline piece;
    piece.points = {from, to};
    // Without the simulated path the line stays on the map undrawn.
    piece.visible = m_isSimulationPath;
    m_pathLine = mapWriter().addOverlay(piece);
    m_pathKind = kind;
}

void FootprintsScreen::addPointMarker(const ChildrenModelPtr& footprint)
{
    MapPointAnnotation marker;
    marker.coordinate = positionOf(footprint);
    marker.pointChildModel = footprint;
    marker.isDirectionPoint = true;
    marker.magneticHeading = footprint->terminalModel.magneticHeading;
    marker.image = kPoint;
    marker.centerOffset = QPointF(1, -10);
    mapWriter().addAnnotation(marker);
    mapWriter().setCenterCoordinate(marker.coordinate, true);
}

void FootprintsScreen::moveWalker(const ChildrenModelPtr& footprint, const MapCoordinate& position)
{
    MapPointAnnotation walker;
    walker.coordinate = position;
    walker.pointChildModel = footprint;
    walker.isActivityPoint = true;
    walker.image = kWalker;
    walker.centerOffset = QPointF(0, -10);
    if (m_walker && m_map->annotation(m_walker)) {
        mapWriter().updateAnnotation(m_walker, walker);
    } else {
        m_walker = mapWriter().addAnnotation(walker);
    }
    mapWriter().selectAnnotation(m_walker);
    mapWriter().setCenterCoordinate(walker.coordinate, true);
}

void FootprintsScreen::fillPanel(const ChildrenModelPtr& footprint)
{
    // A footprint knows the terminal; the class is the child's.
    const TerminalModel& t = footprint->terminalModel;
    const ChildrenModelPtr& child = m_babyModel;
    m_panelView->panelWithName(t.nameText, child ? child->gradeTypeText() : QString(),
                               child ? child->gradeNameText : QString(),
                               child ? child->classNameText : QString(), t.IMEIText,
                               t.reportTimeText, t.outSchool, int(t.distance), int(t.battery),
                               t.positionTypeText, t.addressText);
}

QString FootprintsScreen::routeButtonState() const
{
    const Button* button = routeButton();
    return button ? button->accessibleName() : QString();
}

void FootprintsScreen::showControl(int command)
{
    Button* button = routeButton();
    if (!button) {
        return;
    }
    // The button's picture names what a tap does now.
    const QString does = command == FootprintReplay::Play    ? QStringLiteral("暂停")
                         : command == FootprintReplay::Pause ? QStringLiteral("播放")
                                                             : QStringLiteral("返回");
    if (button->accessibleName() == does) {
        return;
    }
    button->setAccessibleName(does);
    button->setImage(m_routePictures.value(does));
}

void FootprintsScreen::planRoute(int kind, float startLat, float startLng, float endLat,
                                 float endLng, float referDistance)
{
    m_planReferDistance = referDistance;
    const bool driving = kind == FootprintReplay::Driving;
    // The result belongs to this segment of this run only; the search ends when the replay
    // stops waiting for it.
    const int route = m_footPrintsReplay->awaitedRoute();
    QPointer<FootprintsScreen> self(this);
    const bool started = m_routeSearch->search(
        driving ? MapRouteSearch::Kind::Driving : MapRouteSearch::Kind::Walking,
        {startLat, startLng}, {endLat, endLng},
        [self, driving, route](int error, const std::optional<MapRouteSearch::Route>& found) {
            if (!self) {
                return;
            }
            LPLOG(lcLocation) << (driving ? "驾车规划" : "走路规划");
            QList<MapCoordinate> entrances;
            // A route of more steps than the replay walks is refused before it is copied.
            if (found && found->steps.size() <= FootprintReplay::kMaxRouteSteps) {
                for (const MapRouteSearch::Step& step : found->steps) {
                    entrances.append(step.entrance);
                }
            }
            self->routeFound(route, error, found ? found->distance : 0, entrances);
        },
        int(m_footPrintsReplay->timeOut()));
    if (!started) {
        // The replay's time-out then walks the straight path.
        LPLOG(lcLocation) << (driving ? "行车规划失败！" : "步行规划失败！");
    }
}

void FootprintsScreen::routeFound(int route, int errorCode, double distance,
                                  const QList<MapCoordinate>& entrances)
{
    if (errorCode != MapRouteSearch::kNoError) {
        return;
    }
    QList<ReplayPoint> points;
    for (const MapCoordinate& c : entrances) {
        points.append({float(c.latitude), float(c.longitude)});
    }
    m_footPrintsReplay->applyPlannedRoute(route, distance, points, m_planReferDistance);
}

void FootprintsScreen::mapViewDidSelectAnnotation(SharedMapView* map, int id)
{
    if (m_footPrintsReplay->playingStatus() == 1) {
        return;
    }
    const MapPointAnnotation* marker = map->annotation(id);
    if (!marker || !marker->pointChildModel) {
        return;
    }
    m_panelView->displayPanel(true);
    m_currentFootPrintModel = marker->pointChildModel;
    fillPanel(m_currentFootPrintModel);
}

void FootprintsScreen::stopReplay()
{
    m_footPrintsReplay->stopDraw();
    showControl(FootprintReplay::Stop);
}

void FootprintsScreen::removeOwnOverlays()
{
    m_pathLine = 0;
    // The school's circle and picture, which the location map may have left, stay.
    for (int id : m_map->overlayIds()) {
        const MapOverlay* overlay = m_map->overlay(id);
        if (overlay && std::holds_alternative<MapPolyline>(*overlay)) {
            mapWriter().removeOverlay(id);
        }
    }
}

void FootprintsScreen::changeLocationType(int type)
{
    const bool playing = m_footPrintsReplay->playingStatus() == 1 ||
                         m_footPrintsReplay->playingCommand() == FootprintReplay::Play;
    stopReplay();
    mapWriter().removeAnnotations();
    m_walker = 0;
    removeOwnOverlays();
    m_locationDataType = type;
    m_panelView->updateLocationTypeButtonToGPS(type == 1);
    m_footPrintsReplay->setTrack(m_footDatas.replay(type));
    if (playing) {
        m_footPrintsReplay->startDraw();
    }
    if (m_footDatas.isEmpty(type)) {
        m_panelView->displayPanel(false);
    }
}

void FootprintsScreen::locateNow()
{
    if (!m_babyModel || m_babyModel->terminalModel.IMEIText.isEmpty()) {
        AlertPresenter::shareInstance().showMessage(QStringLiteral("没有位置数据！"),
                                                    QStringLiteral("确定"));
        return;
    }
    stopReplay();
    removeOwnOverlays();
    mapWriter().removeAnnotations();
    m_walker = 0;
    m_panelView->displayPanel(true);
    addPointMarker(m_babyModel);
    fillPanel(m_babyModel);
}

void FootprintsScreen::toolbarAction(int action)
{
    const QString phone = m_babyModel ? m_babyModel->telphoneText : QString();
    const QString imei = m_babyModel ? m_babyModel->terminalModel.IMEIText : QString();
    switch (action) {
    case Call:
        if (phone.isEmpty()) {
            AlertPresenter::shareInstance().showMessage(QStringLiteral("没有电话号码信息！"),
                                                        QStringLiteral("确定"));
        } else {
            PhoneNumberCall::call(this, phone);
        }
        return;
    case Voice:
        if (!isTeacher()) {
            TerminalNavigation::pushScene(
                this, QStringLiteral("InternalMessage"),
                QStringLiteral("CGChatWithTerminalViewController"),
                {{QStringLiteral("imei"), imei},
                 {QStringLiteral("titleName"),
                  m_babyModel ? m_babyModel->terminalModel.nameText : QString()}});
        }
        return;
    case Locate:
        return locateNow();
    case Route:
        switch (m_footPrintsReplay->playingCommand()) {
        case FootprintReplay::Play:
            m_footPrintsReplay->pauseDraw();
            return;
        case FootprintReplay::Pause:
            m_footPrintsReplay->resumeDraw();
            return;
        default:
            return leave();
        }
    case StreetView:
        if (imei.isEmpty()) {
            AlertPresenter::shareInstance().showMessage(QStringLiteral("没有实景数据！"),
                                                        QStringLiteral("确定"));
            return;
        }
        if (!m_currentFootPrintModel) {
            AlertPresenter::shareInstance().showMessage(QStringLiteral("没有实景数据！"),
                                                        QStringLiteral("确定"));
            return;
        }
        // The street panorama of the footprint the walker stands on.
        (new MapPanoramaView(double(m_currentFootPrintModel->terminalModel.longitude),
                             double(m_currentFootPrintModel->terminalModel.latitude),
                             m_currentFootPrintModel->terminalModel.addressText))
            ->showInView(this);
        return;
    case Attendance:
        if (isTeacher()) {
            TerminalNavigation::pushScene(
                this, QStringLiteral("AttendanceSB"),
                QStringLiteral("TeacherSeacherStudentNameViewController"));
        } else if (m_babyModel && m_babyModel->schoolId == 0 && m_babyModel->gradeId == 0 &&
                   m_babyModel->classId == 0) {
            AlertPresenter::shareInstance().showMessage(QStringLiteral("该终端没有考勤信息！"),
                                                        QStringLiteral("确定"));
        } else {
            TerminalNavigation::pushScene(this, QStringLiteral("GeneAttendanceGener"),
                                          QStringLiteral("GenearchDateViewController"));
        }
        return;
    case Find:
        m_watch->ring(imei);
        return;
    case Listen:
        m_watch->listen(imei);
        return;
    default:
        return;
    }
}

void FootprintsScreen::panelAction(int code)
{
    switch (code) {
    case MapPanelView::Panorama:
        return toolbarAction(StreetView);
    case MapPanelView::GpsPositions:
        return changeLocationType(1);
    case MapPanelView::AllPositions:
        return changeLocationType(0);
    case MapPanelView::Voice:
        return toolbarAction(Voice);
    case MapPanelView::Listen:
        return toolbarAction(Listen);
    case MapPanelView::FindWatch:
        return toolbarAction(Find);
    default:
        return;
    }
}

void FootprintsScreen::leave()
{
    stopReplay();
    mapWriter().removeAnnotations();
    m_walker = 0;
    removeOwnOverlays();
    if (NavigationController* nav = navigationController()) {
        nav->popViewController(true);
    }
}

void FootprintsScreen::navBarButtonItemAction(QObject* sender)
{
    if (sender == backBtnItem()) {
        stopReplay();
        mapWriter().removeAnnotations();
        m_walker = 0;
        removeOwnOverlays();
    }
    BaseScreen::navBarButtonItemAction(sender);
}
