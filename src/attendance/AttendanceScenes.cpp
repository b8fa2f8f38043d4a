/*
 * Binds storyboard and scene names to factories that each build a new screen without a parent, so
 * opening a scene by name needs no include of its class. The leave, query and dormitory groups add
 * their own scenes through the three calls at the end.
 */
#include "attendance/AttendanceScenes.h"

#include "attendance/AttendanceQueryScenes.h"
#include "attendance/DailyResultsScreen.h"
#include "attendance/DormitoryScenes.h"
#include "attendance/ParentDailyAttendanceScreen.h"
#include "attendance/leave/LeaveScenes.h"
#include "platform/Storyboard.h"

void registerAttendanceScenes()
{
    Storyboard::registerScene(QStringLiteral("AttendanceSB"),
                              QStringLiteral("DailyAttenceResultViewController"),
                              [] { return new DailyResultsScreen; });
    Storyboard::registerScene(QStringLiteral("GeneAttendanceGener"),
                              QStringLiteral("GenearchDateViewController"),
                              [] { return new ParentDailyAttendanceScreen; });
    registerLeaveScenes();
    registerAttendanceQueryScenes();
    registerDormitoryScenes();
}
