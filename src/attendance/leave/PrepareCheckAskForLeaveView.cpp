#include "attendance/leave/PrepareCheckAskForLeaveView.h"

#include "session/NotiTipsRequest.h"
#include "ui/ListScreenKit.h"

PrepareCheckAskForLeaveView::PrepareCheckAskForLeaveView(QWidget* parent)
    : CheckAskForLeaveView(0, parent)
{
    setObjectName(QStringLiteral("PrepareCheckAskForLeaveView"));
    NotiTipsRequest::requestRemoveNotiTipsNumber(this, 12);
}

void PrepareCheckAskForLeaveView::viewRefresh(
    const std::shared_ptr<GenearchAskForLeaveListModel>& note)
{
    if (m_statusArrays.removeOne(note)) {
        tableView()->reloadData();
    }
}
