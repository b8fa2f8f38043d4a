/*
 * Defines the leave code's log category, with debug messages off by default.
 */
#include "attendance/leave/LeaveLog.h"

Q_LOGGING_CATEGORY(lcLeave, "lumapost.leave", QtInfoMsg)
