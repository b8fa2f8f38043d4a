#include "attendance/leave/PassCheckAskForLeaveView.h"

PassCheckAskForLeaveView::PassCheckAskForLeaveView(QWidget* parent)
    : CheckAskForLeaveView(3, parent)
{
    setObjectName(QStringLiteral("PassCheckAskForLeaveView"));
}
