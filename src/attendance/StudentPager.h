#pragma once
// Pages of a student list laid out by the list kit, twenty at a time: the footer loads the
// next page and appends it, the header reloads page 0 and replaces the rows; an empty list
// shows the kit's no-data picture. Each load is tagged: a page that was asked
// for before a refresh is dropped when it arrives, so rows are never doubled or mixed.
#include "attendance/StudentListTable.h"
#include "net/Reply.h"
#include "ui/ListScreenKit.h"

#include <QObject>
#include <QPointer>
#include <QVariantMap>
#include <functional>

class StudentPager : public QObject
{
    Q_OBJECT
public:
    static constexpr int kPageSize = 20;
    // Sends the request of a page (refresh: the pull-down's reload of page 0) for owner.
    using SendBlock = std::function<void(QObject* owner, int pageIndex, bool refresh,
                                         ResultBlock<QVariantList> rows)>;

    StudentPager(ListScreenKit* kit, StudentListTable* rows, SendBlock send);

    // Adds the footer and the header and loads the first page through the footer.
    void start();
    void loadNextPage();
    void refresh();
    int pageIndex() const { return m_pageIndex; }

private:
    void applyPage(const QVariantList& rows, bool refresh);

    ListScreenKit* m_kit;
    QPointer<TableView> m_tableView;
    StudentListTable* m_rows;
    SendBlock m_send;
    int m_pageIndex = 0;
    quint64 m_generation = 0;
    bool m_pageLoading = false;
    bool m_refreshing = false;
};
