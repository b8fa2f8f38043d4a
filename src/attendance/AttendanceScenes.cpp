#include "attendance/AttendanceScenes.h"

#include "attendance/leave/LeaveScenes.h"

void registerAttendanceScenes()
{
    registerLeaveScenes();
}
