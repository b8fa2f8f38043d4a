#pragma once
// The body of a list screen: a table that fills its screen through a layout, pull-down
// refreshing, pull-up paging with "no more data", and the no-data picture over an empty list.
// The screen gives only its data source, delegate, cells and the two loads.
#include "platform/TableView.h"

#include <QObject>
#include <QString>
#include <functional>

class ImageView;
class QGridLayout;

class ListScreenKit : public QObject
{
    Q_OBJECT
public:
    // Lays a table named objectName out over the whole of host (which must have no layout yet);
    // the kit is a child of host.
    ListScreenKit(QWidget* host, TableViewDataSource* dataSource, TableViewDelegate* delegate,
                  const QString& objectName = QStringLiteral("tableView"));

    TableView* tableView() const { return m_tableView; }
    // The host's layout; its margins leave room for views the screen places itself.
    QGridLayout* layout() const { return m_layout; }
    // The no-data picture, shown over an empty list.
    ImageView* emptyView() const { return m_emptyView; }

    // Turns pulling down on: the hook loads the first page and calls endLoading when done.
    void setLoadFirstPage(std::function<void()> load);
    // Turns pulling up on: the hook loads the page after the rows shown and calls endLoading.
    void setLoadNextPage(std::function<void()> load);

    // Loads the first page as if pulled down; nothing without a first-page hook.
    void beginRefreshing();
    // Loads the first page now even while a load is on its way: the screen drops the answer of
    // the load this one replaces.
    void reloadFirstPage();
    // The same, quietly: a load the user did not ask for waits under the list's own header
    // only, not under an overlay that would hold the screen. The first-page hook asks
    // isQuietLoad() while it sends.
    void reloadFirstPageQuietly();
    bool isQuietLoad() const { return m_quietLoad; }
    bool isLoading() const;
    // The load in progress is over: header and footer stop; without more pages the footer says
    // so and loads nothing until the next first page says there are more.
    void endLoading(bool hasMore);

    // Asks the data source again and shows the no-data picture when no section has a row.
    void reloadData();
    // The picture over the list; an empty list has nothing to page, so the footer goes. The
    // picture says that a load answered with nothing: while the list's own load or a request's
    // progress overlay is still running it waits, and shows once they are over.
    void showEmpty(bool empty);
    bool isEmptyShown() const;
    int rowCount() const;

private:
    void headerPulled();
    void footerPulled();
    void placeEmpty();

    TableView* m_tableView = nullptr;
    QGridLayout* m_layout = nullptr;
    ImageView* m_emptyView = nullptr;
    std::function<void()> m_loadFirstPage;
    std::function<void()> m_loadNextPage;
    bool m_empty = false;
    bool m_quietLoad = false;
};
