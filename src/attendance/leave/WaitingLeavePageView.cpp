/*
 * Asks for the unread count to be cleared when the page is built, and redraws the table after a
 * refresh only if a note was removed.
 */
#include "attendance/leave/WaitingLeavePageView.h"

#include "session/UnreadClearRequests.h"
#include "ui/ListScreenKit.h"

WaitingLeavePageView::WaitingLeavePageView(QWidget* parent) : LeavePageView(0, parent)
{
    setObjectName(QStringLiteral("PrepareCheckAskForLeaveView"));
    UnreadClearRequests::requestRemoveNotiTipsNumber(this, 12);
}

void WaitingLeavePageView::viewRefresh(const std::shared_ptr<LeaveNoteModel>& note)
{
    if (m_statusArrays.removeOne(note)) {
        tableView()->reloadData();
    }
}
