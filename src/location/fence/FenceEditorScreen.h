#pragma once
// The geofence editor: places one fence of one terminal on the shared map (the user's own
// position, a tap on the map or on a named place, or the dragged pin), names it after the
// place, takes its radius from the list and its alarm switch, and saves it as a new fence or a
// change of an existing one. A new fence is made once: saved again after its answer was lost,
// or while it was on its way, the fence the first save made (once it is known to be there) is
// changed to what the editor shows rather than made a second time.
#include "geo/MapCoordinate.h"
#include "location/fence/FenceRadiusSheetView.h"
#include "location/map/MapViewDelegate.h"
#include "location/map/MapWriter.h"
#include "terminal/model/FenceModels.h"
#include "ui/BaseScreen.h"
#include "write/WriteFlow.h"

#include <QPointer>
#include <optional>

class SharedMapView;
class OneShotPosition;

class FenceSettingView;
class MapReverseGeocoder;

class FenceEditorScreen : public BaseScreen, public MapViewDelegate
{
    Q_OBJECT
    Q_PROPERTY(QString IMEI READ IMEI WRITE setIMEI)
    Q_PROPERTY(int fenceId READ fenceId WRITE setFenceId)
    Q_PROPERTY(double fenceLatitude READ fenceLatitude WRITE setFenceLatitude)
    Q_PROPERTY(double fenceLongitude READ fenceLongitude WRITE setFenceLongitude)
    Q_PROPERTY(int fenceRadius READ fenceRadius WRITE setFenceRadius)
    Q_PROPERTY(QString fenceName READ fenceName WRITE setFenceName)
    Q_PROPERTY(bool isAlarm READ isAlarm WRITE setIsAlarm)
public:
    // A coordinate at this value means the centre is not chosen yet.
    static constexpr double kUnset = 3.4028234663852886e38;

    explicit FenceEditorScreen(QWidget* parent = nullptr);
    ~FenceEditorScreen() override;

    QString IMEI() const { return m_IMEI; }
    void setIMEI(const QString& imei) { m_IMEI = imei; }
    int fenceId() const { return m_fenceId; }
    void setFenceId(int id) { m_fenceId = id; }
    double fenceLatitude() const { return m_centre.latitude; }
    void setFenceLatitude(double latitude) { m_centre.latitude = latitude; }
    double fenceLongitude() const { return m_centre.longitude; }
    void setFenceLongitude(double longitude) { m_centre.longitude = longitude; }
    MapCoordinate fenceCoordinate() const { return m_centre; }
    void setFenceCoordinate(const MapCoordinate& centre) { m_centre = centre; }
    int fenceRadius() const { return m_fenceRadius; }
    // Redraws the fence with the new radius.
    void setFenceRadius(int metres);
    QString fenceName() const { return m_fenceName; }
    void setFenceName(const QString& name) { m_fenceName = name; }
    bool isAlarm() const { return m_isAlarm; }
    void setIsAlarm(bool on) { m_isAlarm = on; }

    bool isEditing() const { return m_fenceViewIsEdite; }
    bool hasCentre() const;
    FenceSettingView* fencePanelView() const { return m_fencePanelView; }
    FenceRadiusSheetView* radiuList() const { return m_radiuList; }
    // The flow a save goes through now: the new fence's, or the change of the fence edited.
    WriteFlow* saveFlow() const { return m_fenceViewIsEdite ? m_editFlow : m_addFlow; }
    WriteFlow* addFlow() const { return m_addFlow; }
    WriteFlow* editFlow() const { return m_editFlow; }
    MapReverseGeocoder* geocoder() const { return m_geocoder; }
    int circleId() const { return m_circle; }
    int pinId() const { return m_pin; }

    void fencePanelTaped(int kind, int status);
    void navBarButtonItemAction(QObject* sender) override;
    // The first position of the device after the screen appeared.
    void didUpdateUserLocation(const MapCoordinate& location);

    // The map's reports while this screen shows it.
    void mapViewOnClickedBlank(SharedMapView* map, const MapCoordinate& coordinate) override;
    void mapViewOnClickedPlace(SharedMapView* map, const QString& name,
                               const MapCoordinate& coordinate) override;
    void mapViewAnnotationDragStateChanged(SharedMapView* map, int id, DragState state,
                                           const MapCoordinate& coordinate) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The editor's changes to the shared map: taken only while it shows the map.
    MapWriter mapWriter() const { return MapWriter(m_map, this); }
    // The fence as a save sends it now.
    FenceModel fenceToSave() const;
    // The write that saves the fence shown: type 0 adds it, 1 changes it.
    WriteFlow::Write saveOfType(int type);
    // Whether the editor shows this fence (its place, name, radius and alarm).
    bool isShown(const FenceModel& fence) const;
    void makeFlows();
    void save();
    // The new fence an earlier save sent may be there: once its write has ended, the terminal's
    // fences are asked for it, and the press goes as a change of it, or as a new fence.
    void saveAfterAdded();
    void lookUpAdded();
    // The editor now edits the stored fence its first save made.
    void adopt(const FenceModel& stored);
    // Tells the save's success and closes the editor once the message has gone, while it is
    // the screen shown (a screen pushed over it is not closed).
    void closeSaved(const QString& message);
    void setupMapView();
    void setupPanelView();
    void editeFenceData();
    void setupFence();
    void removeFenceInMap();
    void removeCurrentCircle();
    void reverseGeoCodeSearchWithCoordinate(const MapCoordinate& coordinate);
    void showPlace(const QString& name, const MapCoordinate& coordinate);

    QString m_IMEI;
    int m_fenceId = 0;
    MapCoordinate m_centre{kUnset, kUnset};
    int m_fenceRadius = 0;
    QString m_fenceName;
    bool m_isAlarm = false;
    bool m_fenceViewIsEdite = false;

    SharedMapView* m_map = nullptr;
    QWidget* m_mapWidget = nullptr;
    MapReverseGeocoder* m_geocoder = nullptr;
    OneShotPosition* m_location = nullptr;
    FenceSettingView* m_fencePanelView = nullptr;
    QPointer<FenceRadiusSheetView> m_radiuList;
    WriteFlow* m_addFlow = nullptr;
    WriteFlow* m_editFlow = nullptr;
    // The new fence the last press of the add sent, while it may have been made; and whether it
    // is known to be made (answered, the editor still open).
    std::optional<FenceModel> m_added;
    bool m_addedMade = false;
    // A press of another fence made while the add was on its way: it goes once that has ended.
    bool m_saveAfterAdd = false;
    // The terminal's fences are being asked for the one the add made.
    bool m_lookingUpAdded = false;
    int m_circle = 0;
    int m_pin = 0;
};
