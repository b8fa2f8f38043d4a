#include "attendance/leave/PrepareCheckAskForLeaveView.h"

#include "attendance/leave/LeaveNoteRequest.h"
#include "ui/ListScreenKit.h"

PrepareCheckAskForLeaveView::PrepareCheckAskForLeaveView(QWidget* parent)
    : CheckAskForLeaveView(0, parent)
{
    setObjectName(QStringLiteral("PrepareCheckAskForLeaveView"));
    LeaveNoteRequest::requestRemoveNotiTipsNumber(this, 12);
}

void PrepareCheckAskForLeaveView::viewRefresh(
    const std::shared_ptr<GenearchAskForLeaveListModel>& note)
{
    if (m_statusArrays.removeOne(note)) {
        tableView()->reloadData();
    }
}
