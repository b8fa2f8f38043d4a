#pragma once
// One terminal's footprints over a chosen period on the shared map, replayed by a walker that
// leaves a marker at each footprint; with the simulated path the way is drawn, following a
// walking or driving route between satellite fixes close in time and space. Over the map the
// map screens' panel shows the footprint last reached or tapped; their toolbar pauses, resumes
// and leaves the replay and acts on the terminal.
#include "geo/MapCoordinate.h"
#include "location/footprints/FootprintReplay.h"
#include "location/footprints/FootprintTrack.h"
#include "location/map/MapViewDelegate.h"
#include "location/map/MapWriter.h"
#include "location/model/ChildrenModel.h"
#include "ui/BaseScreen.h"

#include <QHash>
#include <QList>
#include <QPixmap>
#include <QPointer>
#include <QTimer>

class SharedMapView;
class Button;
class MapToolbarView;
class MapPanelView;
class MapRouteSearch;
class WatchCommands;

class FootprintsScreen : public BaseScreen, public MapViewDelegate
{
    Q_OBJECT
    Q_PROPERTY(QString startTime READ startTime WRITE setStartTime)
    Q_PROPERTY(QString endTime READ endTime WRITE setEndTime)
    Q_PROPERTY(bool isSimulationPath READ isSimulationPath WRITE setIsSimulationPath)
    Q_PROPERTY(int identityType READ identityType WRITE setIdentityType)
public:
    // The toolbar's actions, by the tag of their button.
    enum Action { Call, Voice, Locate, Route, Find, Listen, StreetView, Attendance };

    explicit FootprintsScreen(QWidget* parent = nullptr);
    ~FootprintsScreen() override;

    QString startTime() const { return m_startTime; }
    void setStartTime(const QString& time) { m_startTime = time; }
    QString endTime() const { return m_endTime; }
    void setEndTime(const QString& time) { m_endTime = time; }
    bool isSimulationPath() const { return m_isSimulationPath; }
    void setIsSimulationPath(bool draw) { m_isSimulationPath = draw; }
    int identityType() const { return m_identityType; }
    void setIdentityType(int type) { m_identityType = type; }
    ChildrenModelPtr babyModel() const { return m_babyModel; }
    void setBabyModel(const ChildrenModelPtr& model) { m_babyModel = model; }

    FootprintReplay* footPrintsReplay() const { return m_footPrintsReplay; }
    // The footprints of the last reply, read as they are needed.
    const FootprintTrack& footDatas() const { return m_footDatas; }
    int locationDataType() const { return m_locationDataType; }
    ChildrenModelPtr currentFootPrintModel() const { return m_currentFootPrintModel; }
    MapPanelView* panelView() const { return m_panelView; }
    MapToolbarView* toolbarView() const { return m_toolbar; }
    WatchCommands* watchCommands() const { return m_watch; }
    // The toolbar's buttons in order; the route button is the fourth.
    QList<Button*> toolbarItems() const;
    Button* routeButton() const;
    int walkerId() const { return m_walker; }

    // Loads the period's footprints (15/2) and starts the replay.
    void requestFootPrints();
    // Shows a loaded period: the footprints of the reply, in reply order.
    void showFootPrints(const FootprintTrack& footprints);
    // 0 all footprints, 1 satellite fixes only; restarts a replay that was playing.
    void changeLocationType(int type);
    void toolbarAction(int action);
    // The panel's buttons (MapPanelView::Action codes).
    void panelAction(int code);
    // A route the route search found (or none) for the search `route` of the replay
    // (FootprintReplay::awaitedRoute); taken only while the replay still waits for it.
    void routeFound(int route, int errorCode, double distance,
                    const QList<MapCoordinate>& entrances);
    bool isFirstLoadPending() const { return m_firstLoadTimer.isActive(); }
    // What the route button does now: "暂停", "播放" or "返回".
    QString routeButtonState() const;

    void mapViewDidSelectAnnotation(SharedMapView* map, int id) override;
    void navBarButtonItemAction(QObject* sender) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void setupToolbar();
    void toolbarTapped(int tag);
    void expand();
    void setupReplay();
    void draw(int footprint, int kind, float a, float b, float c, float d);
    void drawPiece(int kind, const MapCoordinate& from, const MapCoordinate& to);
    void showControl(int command);
    void planRoute(int kind, float startLat, float startLng, float endLat, float endLng,
                   float referDistance);
    void addPointMarker(const ChildrenModelPtr& footprint);
    void moveWalker(const ChildrenModelPtr& footprint, const MapCoordinate& position);
    void fillPanel(const ChildrenModelPtr& footprint);
    void stopReplay();
    void removeOwnOverlays();
    void startFiltered();
    void locateNow();
    void leave();
    // What this screen changes the shared map through: only while it shows the map.
    MapWriter mapWriter() const { return MapWriter(m_map, this); }

    QString m_startTime;
    QString m_endTime;
    bool m_isSimulationPath = false;
    int m_identityType = 0;
    ChildrenModelPtr m_babyModel;

    FootprintTrack m_footDatas;
    FootprintReplay* m_footPrintsReplay = nullptr;
    int m_locationDataType = 0;
    ChildrenModelPtr m_currentFootPrintModel;
    float m_planReferDistance = 0;
    SharedMapView* m_map = nullptr;
    QPointer<QWidget> m_mapWidget;
    MapRouteSearch* m_routeSearch = nullptr;
    MapPanelView* m_panelView = nullptr;
    MapToolbarView* m_toolbar = nullptr;
    WatchCommands* m_watch = nullptr;
    bool m_watchLayout = false;
    QHash<QString, QPixmap> m_routePictures;
    int m_walker = 0;
    int m_loadGeneration = 0;
    QTimer m_firstLoadTimer;
    // The replay was paused because another screen took the map.
    bool m_resumeWhenShown = false;
    // The path line the replay is growing and the kind of its pieces (0 while there is none).
    int m_pathLine = 0;
    int m_pathKind = 0;
};
