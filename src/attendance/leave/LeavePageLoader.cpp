/*
 * Runs the pulls of a ListScreenKit as numbered requests and hands each current page to the
 * screen's block. After a successful load the screen has to move the page index and call finish()
 * itself; after a failed one finish() is called here. A reply that is superseded, or that a reload
 * after a write replaces, reaches neither.
 */
#include "attendance/leave/LeavePageLoader.h"

#include "attendance/leave/LeaveLog.h"
#include "net/Request.h"
#include "ui/ListScreenKit.h"
#include "ui/ReloadAfterUnsettledWrites.h"

#include <QPointer>

LeavePageLoader::LeavePageLoader(ListScreenKit* kit, int status, QWidget* owner)
    : QObject(owner), m_kit(kit), m_status(status), m_owner(owner),
      m_reloadAfterWrites(
          new ReloadAfterUnsettledWrites(owner, [kit] { kit->reloadFirstPageQuietly(); }))
{
    m_kit->setLoadFirstPage([this] { load(FromTop); });
    m_kit->setLoadNextPage([this] { load(More); });
}

void LeavePageLoader::load(RefreshType type)
{
    m_refreshType = type;
    const RequestSerial::Ticket ticket = m_serial.next();
    // A load from the top asks for page 0 but leaves m_indexPage alone, so if it fails the next
    // pull-up still fits the rows shown.
    const int index = type == FromTop ? 0 : m_indexPage;
    const bool quietly = type == FromTop && m_kit->isQuietLoad();
    // The callbacks may run after this loader is gone, so they hold a QPointer, and current()
    // tests it before self is used.
    QPointer<LeavePageLoader> self(this);
    // Only the latest load may touch the list; an older one's answer is dropped.
    const auto current = [self, ticket] { return self && self->m_serial.isCurrent(ticket); };
    AttendanceRequests::requestAskForLeaveStatus(
        m_status, {}, index,
        Request::tie(m_owner,
                     AttendanceRequests::LeaveBlock(
                         [self, current, type](const AttendanceRequests::LeaveList& notes) {
                             // A page read before a write of unknown outcome landed: a newer
                             // load replaces it.
                             if (!current() || self->m_reloadAfterWrites->answered(true)) {
                                 return;
                             }
                             if (self->m_pageArrived) {
                                 self->m_pageArrived(type, notes);
                             }
                         })),
        Request::tie(m_owner, AttendanceRequests::FailureBlock([self, current](const Error&) {
                         if (current()) {
                             self->m_reloadAfterWrites->answered(false);
                             LPLOG(lcLeave) << "16/1 failed; rows and page index kept";
                             // Passes on what the last finished load said, so a failure does not
                             // change whether more pages are offered.
                             self->finish(self->m_hasMore);
                         }
                     })),
        quietly);
}

bool LeavePageLoader::reloadsWhenShown() const
{
    return m_reloadAfterWrites->reloadsWhenShown();
}

void LeavePageLoader::finish(bool hasMore)
{
    m_hasMore = hasMore;
    m_kit->endLoading(hasMore);
}
