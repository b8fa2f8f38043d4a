#include "attendance/AttendanceScenes.h"

void registerAttendanceScenes() {}
