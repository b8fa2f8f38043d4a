#include "attendance/leave/PrepareCheckAskForLeaveView.h"

#include "attendance/JDNetWorkRequest.h"
#include "attendance/leave/LeaveLog.h"
#include "ui/ListScreenKit.h"

PrepareCheckAskForLeaveView::PrepareCheckAskForLeaveView(QWidget* parent)
    : CheckAskForLeaveView(0, parent)
{
    setObjectName(QStringLiteral("PrepareCheckAskForLeaveView"));
    JDNetWorkRequest::requestRemoveNotiTipsNumber(
        12, [](const QVariantMap& reply) { LPLOG(lcLeave) << "18/14: " << reply; }, {});
}

void PrepareCheckAskForLeaveView::viewRefresh(
    const std::shared_ptr<GenearchAskForLeaveListModel>& note)
{
    if (m_statusArrays.removeOne(note)) {
        tableView()->reloadData();
    }
}
