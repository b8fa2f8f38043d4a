#include "attendance/AttendanceScenes.h"

#include "attendance/AttendanceQueryScenes.h"
#include "attendance/DailyAttenceResultViewController.h"
#include "attendance/DormitoryScenes.h"
#include "attendance/GenearchDateViewController.h"
#include "attendance/leave/LeaveScenes.h"
#include "platform/Storyboard.h"

void registerAttendanceScenes()
{
    Storyboard::registerScene(QStringLiteral("AttendanceSB"),
                              QStringLiteral("DailyAttenceResultViewController"),
                              [] { return new DailyAttenceResultViewController; });
    Storyboard::registerScene(QStringLiteral("GeneAttendanceGener"),
                              QStringLiteral("GenearchDateViewController"),
                              [] { return new GenearchDateViewController; });
    registerLeaveScenes();
    registerAttendanceQueryScenes();
    registerDormitoryScenes();
}
