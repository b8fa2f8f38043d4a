#pragma once
// The location map: the shared map with a marker per terminal, the school's circle and
// picture, the phone's own position, the chosen terminal's panel and the toolbar of actions;
// a parent's default terminals refreshed every 60 seconds while the screen is shown, one
// terminal given by its IMEI, or for a teacher the school's pupils in and out of school.
#include "location/map/MapViewDelegate.h"
#include "location/map/SharedMapView.h"
#include "location/model/ChildrenModel.h"
#include "location/net/MapLocationRequests.h"
#include "platform/TableView.h"
#include "ui/BaseScreen.h"

#include <QHash>
#include <QPointer>
#include <QTimer>

class SharedMapView;
class Button;
class TerminalChooserView;
class MapToolbarView;
class DevicePosition;
class ListScreenKit;
class MapPanelView;
class TurningPicture;
class WatchCommands;

class LocationMapScreen : public BaseScreen,
                          public MapViewDelegate,
                          public TableViewDataSource,
                          public TableViewDelegate
{
    Q_OBJECT
    // What the openers set (before the screen has finished appearing).
    Q_PROPERTY(int identityType READ identityType WRITE setIdentityType)
    Q_PROPERTY(QVariant curChildModel READ curChildModelVariant WRITE setCurChildModelVariant)
    Q_PROPERTY(QString imei READ imei WRITE setImei)
public:
    static constexpr int kRefreshMs = 60000;
    static constexpr int kFirstLoadDelayMs = 1000;
    static constexpr int kSearchResultDelayMs = 700;

    explicit LocationMapScreen(QWidget* parent = nullptr);
    ~LocationMapScreen() override;

    int identityType() const { return m_identityType; }
    void setIdentityType(int type) { m_identityType = type; }
    QVariant curChildModelVariant() const { return QVariant::fromValue(m_cur); }
    // A child model, or {"terminalModel": {"IMEIText": ...}} from the attendance screens.
    void setCurChildModelVariant(const QVariant& value);
    QString imei() const;
    // A fresh child carrying only this terminal's IMEI (terminal screens).
    void setImei(const QString& imei);

    ChildrenModelPtr curChildModel() const { return m_cur; }
    void setCurChildModel(const ChildrenModelPtr& model);
    QList<ChildrenModelPtr> datas() const { return m_datas; }
    int locationDataType() const { return m_locationDataType; }
    bool isRefreshArmed() const { return m_refreshTimer.isActive(); }
    // The refresh the timer runs, run now.
    void refreshNowForTesting()
    {
        m_refreshTimer.stop();
        loadMyDefaultTerminalsDetailInfo();
    }
    bool isFirstLoadPending() const { return m_firstLoadTimer.isActive(); }
    // The phone's position: its last fix, and whether the location service has failed.
    MapCoordinate deviceCoordinate() const { return m_deviceCoordinate; }
    bool locationIsFaild() const { return m_locationFailed; }
    // The marker of a terminal, 0 when none.
    int markerOf(const QString& imei) const { return m_markers.value(imei); }

    MapPanelView* panelView() const { return m_panel; }
    MapToolbarView* toolbarView() const { return m_toolbar; }
    TerminalChooserView* terminalsView() const { return m_terminalsView; }
    // Listening and the ring, sent to the chosen terminal.
    WatchCommands* watchCommands();
    Button* inSchoolBtn() const { return m_inSchoolBtn; }
    Button* outSchoolBtn() const { return m_outSchoolBtn; }
    Button* scrollTopBtn() const { return m_scrollTopBtn; }
    // The scroll-to-top button's picture, which spins while the first page reloads.
    TurningPicture* scrollTopSpin() const { return m_scrollTopSpin; }
    QWidget* teacherListView() const { return m_teacherListView; }
    ListScreenKit* listKit() const { return m_listKit; }
    // The rows of the open list; none stands for the open function row.
    QList<ChildrenModelPtr> listRows() const { return m_listRows; }

    // Toolbar actions by tag (as the toolbar's buttons run them).
    void toolbarButtonAction(int tag);
    void panelViewButtonActionWithType(int type);
    // The teacher list's row tap and function buttons.
    void tableViewWithIndexPath(int row);
    void usersListBtnAction(Button* button);

    // TableViewDataSource / TableViewDelegate (the teacher's list).
    int numberOfRows(TableView*, int) override { return int(m_listRows.size()); }
    TableViewCell* cellForRow(TableView* tableView, const IndexPath& indexPath) override;
    int heightForRow(TableView*, const IndexPath& indexPath) override;
    void didSelectRow(TableView* tableView, const IndexPath& indexPath) override;

    // MapViewDelegate.
    void mapViewDidSelectAnnotation(SharedMapView* map, int id) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void resizeEvent(QResizeEvent* event) override;
    void navBarButtonItemAction(QObject* sender) override;

private:
    // Loading.
    void loadDatasHelper();
    void loadChildrenCurrentPositionWithBlock(
        std::function<void(const Result<QList<ChildrenModelPtr>>&)> block);
    void loadMyDefaultTerminalsDetailInfo();
    void locateOpenersTerminal();
    void refreshHandler(const QList<ChildrenModelPtr>& list, bool failed);
    void startTimer();
    void stopTimer();
    void showSchoolWithBlock(std::function<void()> block);
    void loadCurrentTerminalDetailInfo(const QString& imei,
                                       std::function<void(const QList<ChildrenModelPtr>&)> block);
    // What this screen changes the shared map through: only while it shows the map.
    MapWriter mapWriter() const { return MapWriter(m_map.data(), this); }

    // Markers and region.
    void annotationWithModel(const ChildrenModelPtr& model, bool moveToCenter, bool selected);
    void showAllAnnotations();
    void annotationChoosedAndOtherUnChoosedWithChildModel(const ChildrenModelPtr& model);
    void removeAnnotationWithIMEI(const QString& imei);
    void removeAnnotations();
    void scaleMapWithChildrenLocations();
    void scaleMapWithoutIdentityParent();
    void updatePanelViewBtnActionType(bool gps);
    void deviceLocated(const MapCoordinate& position, double heading);
    void drawHeadingArrow(double heading);
    void expandMapView(bool expand);

    // Toolbar and actions.
    void setupToolbar();
    void displayToolbar(bool show);
    void callAction();
    void locationActionForTeacherList(bool onlyShow);
    void attentionAction();
    void footsAction();
    void settingAction();
    void panoramaAction();
    void speakToWatch();
    void listenAction();
    void searchWatchAcion();
    void expandAction();
    void openScene(const QString& storyboard, const QString& identifier,
                   const QVariantMap& properties);

    // Teacher lists.
    void setupUsersList();
    void displayUsersList(bool show);
    void loadPositionDatas(bool firstLoad, int io, std::function<void()> block);
    void handleListPage(const SchoolListPage& page, bool firstLoad, std::function<void()> block);
    void schoolListButton(int io);
    void reloadList();
    void scrollTopAndLoadFirstPageDatas();
    void cellFunctionBtnHelper(int code);

    // Parent's chooser.
    void toggleTerminalChooser();
    void switchTerminal(const ChildrenModelPtr& chosen);

    int m_identityType = 0;
    ChildrenModelPtr m_cur;
    QList<ChildrenModelPtr> m_datas;
    // The newest terminal switch: an earlier one's answer, come late, is not shown over it.
    quint64 m_switch = 0;
    int m_locationDataType = 1;
    MapCoordinate m_schoolCoordinate;
    MapCoordinate m_deviceCoordinate;
    bool m_deviceIsLocation = false;
    bool m_locationFailed = false;
    double m_heading = 0.0;

    QTimer m_refreshTimer;
    QTimer m_firstLoadTimer;
    QPointer<SharedMapView> m_map;
    QHash<QString, int> m_markers;
    int m_arrow = 0;
    bool m_mapExpanded = false;

    MapPanelView* m_panel = nullptr;
    MapToolbarView* m_toolbar = nullptr;
    TerminalChooserView* m_terminalsView = nullptr;
    DevicePosition* m_device = nullptr;
    WatchCommands* m_watch = nullptr;
    // The number of each terminal listening was pressed for, by IMEI.
    QHash<QString, QString> m_listenTels;

    QWidget* m_teacherListView = nullptr;
    ListScreenKit* m_listKit = nullptr;
    Button* m_inSchoolBtn = nullptr;
    Button* m_outSchoolBtn = nullptr;
    Button* m_scrollTopBtn = nullptr;
    TurningPicture* m_scrollTopSpin = nullptr;
    int m_schoolType = 0;
    int m_pages[2] = {1, 1};
    QList<ChildrenModelPtr> m_pageRows[2];
    QList<ChildrenModelPtr> m_listRows;
    int m_expandRow = -1;
    // The first out-of-school page has fitted the map.
    bool m_listsFitted = false;
};
