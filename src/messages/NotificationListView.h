#pragma once
// One scrolling page of school notices of one kind: received (all, read, unread), sent by me,
// or the results of a search among received or own notices. It loads ten rows at a time with
// the last row's cursor, deletes rows on the service, and reports taps to its delegate.
#include "platform/TableViewDataSource.h"
#include "platform/TableViewDelegate.h"
#include "session/NotificationListModel.h"
#include "ui/SwipeRowController.h"

#include <QList>
#include <QPointer>
#include <QWidget>
#include <functional>

class RowActionButton;
class ListScreenKit;
class NotificationListCell;
class NotificationListView;
class TableView;
class ReloadAfterUnsettledWrites;
class RowDeletion;

// Every call is optional: the defaults do nothing.
class NotificationListViewDelegate
{
public:
    virtual ~NotificationListViewDelegate() = default;
    // A row was tapped: the page's rows and the tapped index.
    virtual void notificationListView(NotificationListView* view,
                                      const QList<NotificationListModel>& notis, int selectIndex)
    {
        (void)view, (void)notis, (void)selectIndex;
    }
    // The detail opened from this page has loaded a notice.
    virtual void notificationListView_Finish(NotificationListView* view) { (void)view; }
    // The edit button of an own notice.
    virtual void notificationListView_Edit(NotificationListView* view, const QString& notiID)
    {
        (void)view, (void)notiID;
    }
    // A row was deleted on the service and removed here.
    virtual void notificationListView_Dele(NotificationListView* view) { (void)view; }
    // The list or a row scrolled.
    virtual void notificationListView_scroll(NotificationListView* view) { (void)view; }
};

class NotificationListView : public QWidget, public TableViewDataSource, public TableViewDelegate
{
    Q_OBJECT
public:
    // List types: 1 all received, 2 read, 3 unread, 4 sent by me, 5 search among received,
    // 6 search among own notices.
    enum Type { All = 1, Read = 2, Unread = 3, Mine = 4, SearchReceived = 5, SearchMine = 6 };
    static constexpr int kPageSize = 10;

    // Types 1 to 4 start loading their first page at once.
    NotificationListView(const QRect& frame, int type, QWidget* parent = nullptr);

    int type() const { return m_type; }
    bool isOwnType() const { return m_type == Mine || m_type == SearchMine; }
    NotificationListViewDelegate* delegate() const { return m_delegate; }
    void setDelegate(NotificationListViewDelegate* delegate) { m_delegate = delegate; }

    const QList<NotificationListModel>& listData() const { return m_listData; }
    int endNotiID() const { return m_endNotiID; }
    QString searchString() const { return m_searchString; }
    TableView* tableView() const;
    ListScreenKit* kit() const { return m_kit; }

    // From the first page again (cursor 0); the reply replaces the rows.
    void reloadData();
    // The page after the last row held.
    void addDatasource();
    // Removes all rows without a request.
    void reloadListData();
    void networkWithSearchString(const QString& searchString);
    // Quietly: a search without the overlay (a list page never has one).
    void network(bool quietly = false);
    // Starts the footer as if pulled up (the detail asks for more rows this way).
    void beginLoadMore();
    // Starts the header as if pulled down.
    void beginReload();

    // Deletes an own (10/6) or received (10/7) notice through the write flow; the row goes
    // when the service has deleted it.
    void deleteNotice(const QString& notiID, bool own);

    // The row's open state: opening one row closes the others.
    void openRow(int row);
    void closeOpenRow(bool animated);

    // Table data source and delegate.
    int numberOfRows(TableView* tableView, int section) override;
    TableViewCell* cellForRow(TableView* tableView, const IndexPath& indexPath) override;
    int heightForRow(TableView* tableView, const IndexPath& indexPath) override;
    void didSelectRow(TableView* tableView, const IndexPath& indexPath) override;

private:
    void applyListPage(const QList<NotificationListModel>& rows);
    void applySearchPage(const QList<NotificationListModel>& rows);
    void rowTapped(int row);
    void actionTapped(RowActionButton* button);
    void confirmDelete(const NotificationListModel& model, bool own);
    void removeRow(const QString& notiID);
    void detailLoaded();
    QList<RowActionButton*> makeActions(const NotificationListModel& model, int row);
    NotificationListCell* cellAt(int row) const;
    void scrolled();

    int m_type;
    NotificationListViewDelegate* m_delegate = nullptr;
    ListScreenKit* m_kit = nullptr;
    RowDeletion* m_deletion = nullptr;
    ReloadAfterUnsettledWrites* m_reloadAfterWrites = nullptr;
    bool m_deletingOwn = false;
    QList<NotificationListModel> m_listData;
    QString m_searchString;
    int m_endNotiID = 0;
    bool m_isClear = false;
    // Each reload starts a new generation; replies of an older one are stale: a page that was
    // asked for before the reload must not be appended to the fresh rows.
    quint64 m_generation = 0;
    SwipeRowController m_swipe;
};
