#pragma once
// The class activity list: a teacher's own activities with their review states and the
// received ones in one list, paged by sortid, pulled down to refresh and up for more; a tap
// opens the detail, swipe buttons delete a row and edit a teacher's own row under review, and
// a teacher's right button starts a new activity.
#include "growth/activity/ActivityCenterListCellFrame.h"
#include "growth/activity/ActivityCenterListTableViewCell.h"
#include "net/RequestSerial.h"
#include "platform/TableViewDataSource.h"
#include "platform/TableViewDelegate.h"
#include "ui/BaseScreen.h"

#include <memory>
#include <optional>

class ListScreenKit;
class ReloadAfterUnsettledWrites;
class ComposeScreen;
class TableView;
class WriteFlow;

class ActivityListScreen : public BaseScreen, public TableViewDataSource, public TableViewDelegate
{
    Q_OBJECT
public:
    enum ListType { Refresh = 0, LoadMore = 1 };

    explicit ActivityListScreen(QWidget* parent = nullptr);
    ~ActivityListScreen() override;

    TableView* tableView() const { return m_tableView; }
    ListScreenKit* kit() const { return m_kit; }
    QList<std::shared_ptr<ActivityCenterListCellFrame>> modelFrames() const
    {
        return m_modelFrames;
    }
    int tempSortID() const { return m_tempSortID; }
    WriteFlow* deleteFlow() const { return m_deleteFlow; }

    // Loads the first page (kind Refresh) or the page after the last row (LoadMore).
    void initializeDataSource(ListType type);
    // A refresh as if pulled ("publishSuccess").
    void refreshActivityList();
    // What a tap on swipe button index of row does.
    void swipeButtonTapped(int row, int index);
    // Deletes the row (by its identity: it is looked up again when the reply comes).
    void deleteDateRow(int row);
    // Opens a row's detail.
    void openRow(int row);
    // The compose screen in its activity mode: a new activity (publishType 0) or a change of
    // activity mesId (1).
    ComposeScreen* openCompose(int publishType, int mesId);

    void navBarButtonItemAction(QObject* sender) override;

    int numberOfRows(TableView* tableView, int section) override;
    TableViewCell* cellForRow(TableView* tableView, const IndexPath& indexPath) override;
    int heightForRow(TableView* tableView, const IndexPath& indexPath) override;
    void didSelectRow(TableView* tableView, const IndexPath& indexPath) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void prepareForSegue(StoryboardSegue& segue, const QVariant& sender) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void pageArrived(ListType type, int sortid, const QList<ActivityListModel>& rows);
    ActivityCenterListTableViewCell* cellAt(const QPoint& viewportPoint) const;
    bool hideAllSwipeButtons();
    std::optional<int> rowOf(int mesSendId, int receiverId) const;
    int userType() const;

    ListScreenKit* m_kit = nullptr;
    TableView* m_tableView = nullptr;
    QList<std::shared_ptr<ActivityCenterListCellFrame>> m_modelFrames;
    int m_tempSortID = 0;
    bool m_hasMore = true;
    bool m_refreshing = false;
    RequestSerial m_serial;
    int m_mes_id = 0;
    int m_is_send = 1;
    int m_saveTempState = 1;
    bool m_refreshOnAppear = false;
    WriteFlow* m_deleteFlow = nullptr;
    ReloadAfterUnsettledWrites* m_reloadAfterWrites = nullptr;
    std::optional<ActivityListModel> m_deleting;
    // A drag that started on a row: where, and whether it became a swipe.
    QPoint m_pressPos;
    bool m_pressed = false;
    bool m_swiping = false;
};
