#include "attendance/leave/LeavePageLoader.h"

#include "attendance/leave/LeaveLog.h"
#include "ui/ListScreenKit.h"

#include <QPointer>

LeavePageLoader::LeavePageLoader(ListScreenKit* kit, int status, QObject* owner)
    : QObject(owner), m_kit(kit), m_status(status), m_owner(owner)
{
    m_kit->setLoadFirstPage([this] { load(FromTop); });
    m_kit->setLoadNextPage([this] { load(More); });
}

void LeavePageLoader::load(RefreshType type)
{
    m_refreshType = type;
    const RequestSerial::Ticket ticket = m_serial.next();
    const int index = type == FromTop ? 0 : m_indexPage;
    QPointer<LeavePageLoader> self(this);
    LeaveNoteRequest::requestAskForLeaveStatus(
        m_owner, m_status, index, [self, ticket, type](const Result<LeaveNoteRequest::Notes>& r) {
            if (!self || !self->m_serial.isCurrent(ticket)) {
                return; // a newer load owns the list now
            }
            if (!r.value) {
                LPLOG(lcLeave) << "16/1 failed; rows and page index kept";
                self->finish(self->m_hasMore);
                return;
            }
            if (self->m_pageArrived) {
                self->m_pageArrived(type, *r.value);
            }
        });
}

void LeavePageLoader::finish(bool hasMore)
{
    m_hasMore = hasMore;
    m_kit->endLoading(hasMore);
}
