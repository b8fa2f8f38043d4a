#include "attendance/AttendanceScenes.h"

#include "attendance/AttendanceQueryScenes.h"

void registerAttendanceScenes()
{
    registerAttendanceQueryScenes();
}
