/*
 * Shows one map widget, shared between screens, with the chosen terminal's marker and a panel of
 * its details. The map is borrowed on appearing and handed back on disappearing, so the marker ids
 * kept here hold for one showing and are rebuilt at the next. Openers, search results, marker taps
 * and the parent's chooser all end in setCurChildModel, which updates the marker, the selection
 * and the panel together. Two one-shot timers, stopped when the screen leaves, drive the first
 * load and the later refreshes.
 */
#include "location/screen/LocationMapScreen.h"

#include "location/LocationLog.h"
#include "location/map/SharedMapView.h"
#include "location/position/DevicePosition.h"
#include "location/screen/DefaultTerminalChoice.h"
#include "location/screen/LocationMapShared.h"
#include "location/screen/MapPanelView.h"
#include "location/screen/MapPupilSearchScreen.h"
#include "location/screen/MapToolbarView.h"
#include "location/screen/TerminalChooserView.h"
#include "platform/Button.h"
#include "platform/NavigationController.h"
#include "platform/Storyboard.h"
#include "terminal/net/TerminalSettingsRequests.h"

#include <cmath>

LocationMapScreen::LocationMapScreen(QWidget* parent) : BaseScreen(parent)
{
    setObjectName(QStringLiteral("MapLocationViewController"));
    setTitle(QStringLiteral("地图定位"));
    // Fires once per start, so each further refresh needs the timer armed again.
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
        // Another screen may have made itself the delegate since, and its registration must
        // survive this screen's end.
        if (m_map->delegate() == this) {
            m_map->setDelegate(nullptr);
        }
        m_map->releaseView(this);
    }
}

void LocationMapScreen::setCurChildModelVariant(const QVariant& value)
{
    // A variant holding a null child pointer falls through to the map form below. There a missing
    // key or a value of another type ends as an empty IMEI, so the current child becomes a blank
    // model and not null.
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
    // The old model is replaced rather than edited, because markers and lists may hold the same
    // shared pointer.
    auto child = std::make_shared<ChildrenModel>();
    child->terminalModel.IMEIText = imei;
    setCurChildModel(child);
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
    // A signed-in user record forces identity 1 over whatever the opener set. The blank child made
    // here keeps m_cur non-null until a terminal is loaded.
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
    // The first load waits 1000 ms after appearing; leaving sooner cancels it.
    m_firstLoadTimer.start();
    // Has to come before the mapWriter() calls below, which take effect only while this screen
    // holds the map view.
    QWidget* mapView = m_map->takeView(this);
    mapView->lower();
    m_map->setDelegate(this);
    mapWriter().setShowsUserLocation(true);
    mapWriter().removeAnnotations();
    mapWriter().removeOverlays();
    // The annotations have just been removed, so the ids remembered for them, and the heading
    // arrow's, would no longer name anything of this screen's.
    m_markers.clear();
    m_arrow = 0;
    if (m_toolbar) {
        m_toolbar->raise();
    }
    // Taking the view does not resize this screen, so the layout is run by hand to place the map.
    // The handler never reads its event, which makes null acceptable.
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
    // Must run before releaseView, while this screen may still write to the map.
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
    // The shared view may be sitting in another screen, and its geometry is then left to that
    // screen.
    if (QWidget* mapView = m_map ? m_map->view() : nullptr;
        mapView && mapView->parentWidget() == this) {
        mapView->setGeometry(0, 0, w, m_mapExpanded ? h : h - MapToolbarView::kCollapsedHeight);
    }
    if (m_toolbar) {
        const int th = m_toolbar->height();
        m_toolbar->setGeometry(0, h - th, w, th);
    }
    if (m_panel) {
        // A hidden or absent toolbar counts as the bottom edge. With the toolbar's top at 600, the
        // card ends at 594, leaving a gap of 6.
        const int toolbarTop = m_toolbar && m_toolbar->isVisible() ? m_toolbar->y() : h;
        m_panel->setGeometry(8, toolbarTop - MapPanelView::kCardHeight - 6, w - 16,
                             MapPanelView::kCardHeight);
    }
    if (m_terminalsView) {
        m_terminalsView->setGeometry(rect());
    }
    // The three buttons are created together with the list, so this one check covers them too.
    if (m_teacherListView) {
        m_inSchoolBtn->setGeometry(8, 8, 120, 30);
        m_outSchoolBtn->setGeometry(136, 8, 120, 30);
        m_scrollTopBtn->setGeometry(w - 48, 8, 40, 30);
        // Leaves 224 points for the buttons above and the space below: a height of 700 gives a
        // list of 476, while 300 would give 76 and is raised to 100.
        m_teacherListView->setGeometry(0, 44, w, std::max(100, h - 44 - 60 - 120));
    }
}

void LocationMapScreen::navBarButtonItemAction(QObject* sender)
{
    if (sender == rightBtnItem()) {
        if (m_identityType == 0) {
            auto* search = Storyboard::instantiate(QStringLiteral("Map"),
                                                   QStringLiteral("MapSearchViewController"));
            // Without a navigation controller nothing would take ownership of the new screen, so
            // it is deleted here.
            if (!search || !navigationController()) {
                delete search;
                return;
            }
            // The search screen keeps the block, which may be called after this screen has gone;
            // the guarded pointer then reads null.
            QPointer<LocationMapScreen> self(this);
            search->setProperty(
                "searchResultBlock",
                QVariant::fromValue(SearchResultBlock([self](int, const ChildrenModelPtr& model) {
                    if (!self) {
                        return;
                    }
                    self->removeAnnotations();
                    // Passing self as the timer's context drops the pending call if this screen is
                    // destroyed during the 700 ms.
                    QTimer::singleShot(kSearchResultDelayMs, self,
                                       [self, model] { self->setCurChildModel(model); });
                })));
            navigationController()->pushViewController(search, true);
        } else if (m_identityType == 1) {
            toggleTerminalChooser();
        }
        return;
    }
    // Back closes an open chooser first; a second press leaves the screen.
    if (sender == backBtnItem() && m_terminalsView && m_terminalsView->isVisible()) {
        m_terminalsView->displayTerminalsList(false);
        return;
    }
    BaseScreen::navBarButtonItemAction(sender);
}

// --- The chosen terminal ---

void LocationMapScreen::setCurChildModel(const ChildrenModelPtr& model)
{
    m_cur = model;
    // Before the view is loaded there is no panel or map to update, so the model is just
    // remembered and viewDidAppear draws its marker.
    if (!model || !m_map || !isViewLoaded()) {
        return;
    }
    const QString imei = model->terminalModel.IMEIText;
    // A marker may have gone with the map's markers when another screen took the map.
    const int id = m_markers.value(imei);
    const MapPointAnnotation* existing = id ? m_map->annotation(id) : nullptr;
    if (existing && LocationMapShared::hasPosition(model)) {
        // The map hands out its annotation read-only, so a changed copy is written back under the
        // same id and m_markers stays correct. A model without a usable position takes the other
        // branch.
        MapPointAnnotation moved = *existing;
        moved.coordinate = LocationMapShared::coordinateOf(model);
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
    // The distance loses its fraction, so 12.9 is shown as 12.
    m_panel->panelWithName(model->realNameText, model->gradeTypeText(), model->gradeNameText,
                           model->classNameText, t.IMEIText, t.reportTimeText, t.outSchool,
                           int(std::trunc(t.distance)), int(t.battery), t.positionTypeText,
                           t.addressText);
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
    // Tapping the marker already chosen just brings back a hidden panel, without reloading its
    // contents or recentring the map.
    if (marker->isPositionPoint && !marker->choosedPoint && marker->pointChildModel) {
        setCurChildModel(marker->pointChildModel);
    }
}

void LocationMapScreen::expandMapView(bool expand)
{
    m_mapExpanded = expand;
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
        // The request is sent on each opening, so the list reflects the current terminals. The
        // chooser is shown without waiting and filled when the answer comes.
        TerminalSettingsRequests::parentGetChildImeiWithBlock(
            this, [this](const Result<ChildTerminalsModel>& r) {
                if (r.error) {
                    // Nothing to choose from: the chooser shown for it goes with the failure's
                    // alert, and leaves the map free.
                    m_terminalsView->displayTerminalsList(false);
                    return;
                }
                if (!r.value || !r.value->allTerminalSelResult) {
                    return;
                }
                QList<ChildrenModelPtr> terminals;
                for (const TerminalRowModel& row : *r.value->allTerminalSelResult) {
                    // A row that yields no model is left out, so the chooser receives no null
                    // entries.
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
    // Saved before the details are requested, so the choice stands even if that load brings
    // nothing.
    DefaultTerminalChoice::save(chosen->terminalModel.IMEIText, chosen->childId);
    // Choosing A takes number 1 and then B takes 2; if A's answer arrives last, its 1 no longer
    // equals m_switch and it is dropped.
    const quint64 load = ++m_switch;
    loadCurrentTerminalDetailInfo(chosen->terminalModel.IMEIText,
                                  [this, load](const QList<ChildrenModelPtr>& list) {
                                      if (list.isEmpty() || load != m_switch) {
                                          return;
                                      }
                                      m_datas = list;
                                      // m_cur is still the previous terminal here, so its marker
                                      // has to be removed before setCurChildModel replaces it.
                                      if (m_cur) {
                                          removeAnnotationWithIMEI(m_cur->terminalModel.IMEIText);
                                      }
                                      showAllAnnotations();
                                      setCurChildModel(list.first());
                                      // Runs last because setCurChildModel may move the map's
                                      // centre to the one terminal.
                                      scaleMapWithChildrenLocations();
                                  });
}
