#include "location/fence/FenceEditorScreen.h"

#include "location/LocationLog.h"
#include "location/fence/FenceRadiusSheetView.h"
#include "location/fence/FenceSettingView.h"
#include "location/map/SharedMapView.h"
#include "location/search/MapReverseGeocoder.h"
#include "location/search/OneShotPosition.h"
#include "platform/Application.h"
#include "platform/Dispatch.h"
#include "platform/NavigationController.h"
#include "platform/NavigationItem.h"
#include "terminal/model/FenceModels.h"
#include "terminal/net/TerminalSettingsRequests.h"
#include "ui/WriteFlowBinding.h"
#include "uicore/AlertPresenter.h"
#include "write/WriteFlow.h"
#include "write/WriteSubject.h"

#include <QPointer>
#include <utility>

namespace
{
constexpr int kPanelHeight = 130;
constexpr double kSpan = 0.09;
const QColor kFenceFill = QColor::fromRgbF(1.0F, 0.2F, 0.0F, 0.7F);
const QColor kFenceStroke = QColor::fromRgbF(1.0F, 0.2F, 0.0F, 0.9F);
const QString kPin = QStringLiteral("Map_pin");
} // namespace

FenceEditorScreen::FenceEditorScreen(QWidget* parent) : BaseScreen(parent)
{
    setObjectName(QStringLiteral("AddNewFenceViewController"));
}

FenceEditorScreen::~FenceEditorScreen()
{
    if (m_map) {
        m_map->releaseView(this);
    }
}

bool FenceEditorScreen::hasCentre() const
{
    return m_centre.latitude != kUnset && m_centre.longitude != kUnset && m_centre.isValid();
}

WriteFlow::Write FenceEditorScreen::saveOfType(int type)
{
    // The fence as the editor shows it, added (0) or changed (1).
    return [this, type](const UploadedPictures&, WriteBlock done) {
        FenceSettingParamModel param;
        param.type = type;
        param.mt_fence = fenceToSave();
        TerminalSettingsRequests::addImeiFenceWithSilenceModel(this, param, std::move(done));
    };
}

void FenceEditorScreen::viewDidLoad()
{
    BaseScreen::viewDidLoad();
    navigationItem()->setTitle(QStringLiteral("围栏设置"));
    setRightItemTitle(QStringLiteral("保存"));
    m_fenceViewIsEdite = m_fenceId > 0;
    setupMapView();
    setupPanelView();

    makeFlows();
}

void FenceEditorScreen::makeFlows()
{
    const auto checked = [this](WriteFlow* flow) {
        flow->checkNotice(WriteFlow::Notice::DismissItself);
        flow->check([this] {
            return m_fenceName.isEmpty() ? QStringLiteral("先选择一个地点！") : QString();
        });
        flow->check(
            [this] { return m_fenceRadius <= 0 ? QStringLiteral("先选择一个半径！") : QString(); });
        // Back leaves during a save too; the fence lists load again when it ends.
        WriteFlowBinding::bindLeaving(flow, this, {m_fencePanelView});
    };

    m_addFlow = new WriteFlow(this);
    checked(m_addFlow);
    m_addFlow->write(saveOfType(0));
    m_addFlow->onDone([this](const WriteResult&) {
        m_addedMade = true;
        // A press of another fence made meanwhile goes next, as a change of this one: its own
        // end tells how the save ended.
        if (!m_saveAfterAdd) {
            closeSaved(QStringLiteral("新增围栏成功！"));
        }
    });
    m_addFlow->onRefused([this](const WriteResult&) {
        m_added.reset();
        m_addedMade = false;
        AlertPresenter::shareInstance().showMessage(QStringLiteral("新增围栏失败！"));
    });
    // A new fence sent twice is two fences: after a lost answer the same fence is looked for
    // among the terminal's fences before it goes again, and found, it ends as saved.
    m_addFlow->createsRecord([this](std::function<void(WriteFlow::Found)> answer) {
        TerminalSettingsRequests::findFence(this, m_added.value_or(fenceToSave()),
                                            std::move(answer));
    });
    QPointer<FenceEditorScreen> self(this);
    connect(m_addFlow, &WriteFlow::inFlightChanged, this, [self](bool inFlight) {
        if (inFlight || !self || !self->m_saveAfterAdd) {
            return;
        }
        // After the add's own answer has been heard.
        dispatchMain([self] {
            if (self && std::exchange(self->m_saveAfterAdd, false)) {
                self->save();
            }
        });
    });

    m_editFlow = new WriteFlow(this);
    checked(m_editFlow);
    m_editFlow->write(saveOfType(1));
    // A late answer closes the editor only while it shows what was sent (the write flow's
    // rule): a change made since stays for its own save.
    m_editFlow->onDone(
        [this](const WriteResult&) { closeSaved(QStringLiteral("编辑围栏成功！")); });
    m_editFlow->onRefused([](const WriteResult&) {
        AlertPresenter::shareInstance().showMessage(QStringLiteral("编辑围栏失败！"));
    });
    // A change or delete of this fence still open (from this editor, one left before, or a
    // list's delete) goes first: sent beside it, this change could be taken first and then
    // undone by it.
    m_editFlow->writesTo(
        [this] { return WriteSubject::of("fence", m_IMEI, QString::number(m_fenceId)); });

    // The press waits for the terminal's fences: leaving now would drop it.
    addLeaveGuard(this, [self] { return self && self->m_lookingUpAdded; }, {});
}

void FenceEditorScreen::save()
{
    if (m_fenceViewIsEdite) {
        m_editFlow->submit();
        return;
    }
    // The look-up under way sends what the editor shows when it answers.
    if (m_lookingUpAdded) {
        return;
    }
    const FenceModel fence = fenceToSave();
    // A fence the add made, or may have made, that the editor no longer shows: the press is
    // a change of it once it is known to be there.
    const bool changesAdded =
        m_added && (m_addedMade || !TerminalSettingsRequests::isSameFence(*m_added, fence));
    if (m_addFlow->isInFlight()) {
        if (changesAdded) {
            m_saveAfterAdd = true;
        } else {
            // The same press: the flow shows it on its way and sends nothing more.
            m_addFlow->submit();
        }
        return;
    }
    if (changesAdded) {
        saveAfterAdded();
        return;
    }
    const std::optional<FenceModel> before = std::exchange(m_added, fence);
    if (!m_addFlow->submit()) {
        m_added = before;
    }
}

void FenceEditorScreen::saveAfterAdded()
{
    // The checks of a save come first, as for any press.
    if (m_fenceName.isEmpty() || m_fenceRadius <= 0) {
        m_addFlow->submit();
        return;
    }
    // While its write is open the service may still make the fence: the terminal's fences are
    // asked only once it has ended, the press waiting meanwhile under the sign.
    QPointer<FenceEditorScreen> self(this);
    m_addFlow->afterEarlierWrite([self] {
        if (self) {
            self->lookUpAdded();
        }
    });
}

void FenceEditorScreen::lookUpAdded()
{
    if (!m_added) {
        save();
        return;
    }
    m_lookingUpAdded = true;
    QPointer<FenceEditorScreen> self(this);
    TerminalSettingsRequests::findFence(
        this, *m_added, [self](WriteFlow::Found found, const FenceModel& stored) {
            if (!self) {
                return;
            }
            self->m_lookingUpAdded = false;
            switch (found) {
            case WriteFlow::Found::Yes:
                self->adopt(stored);
                if (self->isShown(stored)) {
                    // Stored as the editor shows it: nothing more to send.
                    self->closeSaved(QStringLiteral("新增围栏成功！"));
                } else {
                    self->m_editFlow->submit();
                }
                return;
            case WriteFlow::Found::No:
                // Not made: the press makes the fence as the editor shows it.
                self->m_added.reset();
                self->m_addedMade = false;
                self->save();
                return;
            case WriteFlow::Found::Unknown:
                // The request layer has told why; nothing went, and the next press asks again.
                return;
            }
        });
}

void FenceEditorScreen::adopt(const FenceModel& stored)
{
    m_fenceId = stored.identity.toInt();
    m_fenceViewIsEdite = true;
    m_added.reset();
    m_addedMade = false;
}

void FenceEditorScreen::closeSaved(const QString& message)
{
    QPointer<FenceEditorScreen> self(this);
    AlertPresenter::shareInstance().showMessageAutoDismiss(message, [self](AlertView*, int) {
        NavigationController* nav = self ? self->navigationController() : nullptr;
        if (nav && nav->topViewController() == self) {
            nav->popViewController(true);
        }
    });
}

bool FenceEditorScreen::isShown(const FenceModel& fence) const
{
    return TerminalSettingsRequests::isSameFence(fenceToSave(), fence);
}

FenceModel FenceEditorScreen::fenceToSave() const
{
    FenceModel fence;
    fence.identity = m_fenceViewIsEdite ? m_fenceId : 0;
    fence.alarm = m_isAlarm;
    fence.name = m_fenceName;
    fence.lat = m_centre.latitude;
    fence.lng = m_centre.longitude;
    fence.radius = m_fenceRadius;
    fence.imei = m_IMEI;
    return fence;
}

void FenceEditorScreen::setupMapView()
{
    m_map = SharedMapView::shareInstance();
    m_mapWidget = m_map->takeView(this);
    m_circle = 0;
    m_pin = 0;
    m_geocoder = new MapReverseGeocoder(this);
}

void FenceEditorScreen::setupPanelView()
{
    m_fencePanelView =
        new FenceSettingView(QRect(0, height() - kPanelHeight, width(), kPanelHeight), this);
    m_fencePanelView->passAlarmOrRadiusViewStatusWithBlock(
        [this](int kind, int status) { fencePanelTaped(kind, status); });
    if (m_fenceViewIsEdite) {
        editeFenceData();
        setupFence();
    } else {
        m_isAlarm = true;
        setFenceRadius(0);
    }
}

void FenceEditorScreen::resizeEvent(QResizeEvent* event)
{
    BaseScreen::resizeEvent(event);
    if (m_mapWidget && m_mapWidget->parentWidget() == this) {
        m_mapWidget->setGeometry(0, 0, width(), height());
    }
    if (m_fencePanelView) {
        m_fencePanelView->setGeometry(0, height() - kPanelHeight, width(), kPanelHeight);
        m_fencePanelView->raise();
    }
}

void FenceEditorScreen::editeFenceData()
{
    m_fencePanelView->fencePanelWithName(m_fenceName, float(m_centre.longitude),
                                         float(m_centre.latitude), m_fenceRadius, m_isAlarm);
}

void FenceEditorScreen::viewWillAppear(bool animated)
{
    BaseScreen::viewWillAppear(animated);
    // The map may have served another screen meanwhile.
    m_mapWidget = m_map->takeView(this);
    m_mapWidget->lower();
    resizeEvent(nullptr);
    m_map->setDelegate(this);
    // The map shows this editor's fence alone, drawn again from its own state: what it drew
    // before, or would have drawn while covered, is not there.
    mapWriter().removeAnnotations();
    mapWriter().removeOverlays();
    m_circle = 0;
    m_pin = 0;
    setupFence();
    mapWriter().setShowsUserLocation(true);
    m_location = new OneShotPosition(this);
    QPointer<FenceEditorScreen> self(this);
    m_location->requestOnce([self](const std::optional<MapCoordinate>& fix) {
        if (!self) {
            return;
        }
        if (fix) {
            self->didUpdateUserLocation(*fix);
        } else {
            LPLOG(lcLocation) << "定位失败";
        }
    });
}

void FenceEditorScreen::viewWillDisappear(bool animated)
{
    BaseScreen::viewWillDisappear(animated);
    if (m_map->delegate() == this) {
        m_map->setDelegate(nullptr);
    }
    m_map->releaseView(this);
    delete m_location;
    m_location = nullptr;
    // The radius list lies on the window, over whatever shows next: a save whose late answer
    // closes the editor takes it away too.
    if (m_radiuList) {
        m_radiuList->dismissView();
    }
}

void FenceEditorScreen::didUpdateUserLocation(const MapCoordinate& location)
{
    LPLOG(lcLocation) << "定位:" << location.latitude << "," << location.longitude;
    mapWriter().updateLocationData(location);
    mapWriter().setShowsUserLocation(false);
    if (m_fenceViewIsEdite) {
        mapWriter().setCenterCoordinate(m_centre, true);
        mapWriter().setRegion(MapRegion{m_centre, kSpan, kSpan}, true);
        return;
    }
    mapWriter().setCenterCoordinate(location, true);
    mapWriter().setRegion(MapRegion{location, kSpan, kSpan}, true);
    showPlace(QString(), location);
    reverseGeoCodeSearchWithCoordinate(location);
}

void FenceEditorScreen::showPlace(const QString& name, const MapCoordinate& coordinate)
{
    m_fencePanelView->setFenceName(name, float(coordinate.longitude), float(coordinate.latitude));
}

void FenceEditorScreen::mapViewOnClickedBlank(SharedMapView*, const MapCoordinate& coordinate)
{
    showPlace(QString(), coordinate);
    reverseGeoCodeSearchWithCoordinate(coordinate);
    m_centre = coordinate;
    setupFence();
}

void FenceEditorScreen::mapViewOnClickedPlace(SharedMapView*, const QString& name,
                                              const MapCoordinate& coordinate)
{
    // The place names the fence now: an answer still owed for an earlier spot is dropped.
    m_geocoder->cancel();
    showPlace(name, coordinate);
    m_centre = coordinate;
    m_fenceName = name;
    setupFence();
}

void FenceEditorScreen::mapViewAnnotationDragStateChanged(SharedMapView*, int id, DragState state,
                                                          const MapCoordinate& coordinate)
{
    if (id != m_pin) {
        return;
    }
    if (state == DragStateStarting) {
        removeCurrentCircle();
    } else if (state == DragStateEnding) {
        // The pin's point, not the corner of its picture, becomes the centre.
        m_centre = coordinate;
        setupFence();
        reverseGeoCodeSearchWithCoordinate(coordinate);
    }
}

void FenceEditorScreen::reverseGeoCodeSearchWithCoordinate(const MapCoordinate& coordinate)
{
    QPointer<FenceEditorScreen> self(this);
    m_geocoder->reverseGeoCode(
        coordinate, [self, coordinate](int error, const MapReverseGeocoder::Result& result) {
            if (!self || error != MapReverseGeocoder::kNoError) {
                return;
            }
            const QString name = result.province + result.city + result.district +
                                 result.streetName + result.streetNumber;
            // The service only names the spot: the fence stays where it was put, and the
            // device's own position becomes the centre once it has a name.
            self->showPlace(name, coordinate);
            self->m_fenceName = name;
            if (!self->hasCentre()) {
                self->m_centre = coordinate;
                self->setupFence();
            }
        });
}

void FenceEditorScreen::setFenceRadius(int metres)
{
    m_fenceRadius = metres;
    if (m_map) {
        setupFence();
    }
}

void FenceEditorScreen::setupFence()
{
    if (!hasCentre()) {
        return;
    }
    removeFenceInMap();
    MapCircle circle;
    circle.center = m_centre;
    circle.radiusMetres = m_fenceRadius;
    circle.fillColor = kFenceFill;
    circle.strokeColor = kFenceStroke;
    circle.lineWidth = 1.0;
    m_circle = mapWriter().addOverlay(circle);
    MapPointAnnotation pin;
    pin.coordinate = m_centre;
    pin.image = kPin;
    pin.draggable = true;
    m_pin = mapWriter().addAnnotation(pin);
}

void FenceEditorScreen::removeFenceInMap()
{
    removeCurrentCircle();
    if (m_pin && m_map->annotation(m_pin)) {
        mapWriter().removeAnnotation(m_pin);
    }
    m_pin = 0;
}

void FenceEditorScreen::removeCurrentCircle()
{
    if (m_circle && m_map->overlay(m_circle)) {
        mapWriter().removeOverlay(m_circle);
    }
    m_circle = 0;
}

void FenceEditorScreen::fencePanelTaped(int kind, int status)
{
    if (kind == 1) {
        QWidget* window = Application::sharedApplication().keyWindow();
        m_radiuList = new FenceRadiusSheetView(window ? window : this);
        m_radiuList->setObjectName(QStringLiteral("radiuList"));
        if (m_fenceViewIsEdite) {
            m_radiuList->setChoosedRadius(m_fenceRadius);
        }
        QPointer<FenceEditorScreen> self(this);
        m_radiuList->passChoosedItemWithBlock([self](const QString& entry) {
            if (self) {
                self->setFenceRadius(int(entry.toFloat()));
                self->m_fencePanelView->setRadiu(float(self->m_fenceRadius));
            }
        });
        m_radiuList->showInView(window ? window : this);
    } else if (kind == 0) {
        m_isAlarm = status != 0;
    }
}

void FenceEditorScreen::navBarButtonItemAction(QObject* sender)
{
    BaseScreen::navBarButtonItemAction(sender);
    if (sender == rightBtnItem()) {
        save();
    }
}
