#pragma once
// Loads pages of leave notes (16/1) into a list kit: a pull-down asks for page 0, a pull-up for
// the page after the rows shown. Each load is numbered, so the reply of a load that a newer one
// superseded is dropped rather than mixed in; a failed load stops the spinners and keeps the
// rows and the page index. After a write of unknown outcome the list loads again by the write
// flow's rule (ReloadAfterUnsettledWrites).
#include "attendance/AttendanceRequests.h"
#include "net/RequestSerial.h"

#include <QObject>
#include <functional>

class ListScreenKit;
class ReloadAfterUnsettledWrites;
class QWidget;

class LeavePageLoader : public QObject
{
    Q_OBJECT
public:
    enum RefreshType { FromTop = 0, More = 1 };
    // The screen handles a page: which load it answers and its notes. It then calls
    // finish() to stop the spinners.
    using PageBlock =
        std::function<void(RefreshType type, const AttendanceRequests::LeaveList& notes)>;

    // owner: the list's view or screen, which ties the replies.
    LeavePageLoader(ListScreenKit* kit, int status, QWidget* owner);

    void setPageArrived(PageBlock block) { m_pageArrived = std::move(block); }

    // The page index the next pull-up asks for.
    int indexPage() const { return m_indexPage; }
    void setIndexPage(int index) { m_indexPage = index; }
    // The kind of the load last started.
    RefreshType refreshType() const { return m_refreshType; }

    // Stops the spinners; without more pages the pull-up says so.
    void finish(bool hasMore);
    // A write ended while the list was covered: it loads, quietly, as its screen shows, and a
    // screen that loads on every appearance leaves that load to it.
    bool reloadsWhenShown() const;

private:
    void load(RefreshType type);

    ListScreenKit* m_kit;
    int m_status;
    QObject* m_owner;
    PageBlock m_pageArrived;
    ReloadAfterUnsettledWrites* m_reloadAfterWrites;
    RequestSerial m_serial;
    int m_indexPage = 0;
    bool m_hasMore = true;
    RefreshType m_refreshType = FromTop;
};
