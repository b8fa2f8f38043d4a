/*
 * Defines the attendance log category; debug messages are off by default.
 */
#include "attendance/AttendanceLog.h"

Q_LOGGING_CATEGORY(lcAttendance, "lumapost.attendance", QtInfoMsg)
