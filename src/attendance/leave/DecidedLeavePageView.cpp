/*
 * A leave page fixed to status 3, with its own object name.
 */
#include "attendance/leave/DecidedLeavePageView.h"

DecidedLeavePageView::DecidedLeavePageView(QWidget* parent) : LeavePageView(3, parent)
{
    setObjectName(QStringLiteral("PassCheckAskForLeaveView"));
}
