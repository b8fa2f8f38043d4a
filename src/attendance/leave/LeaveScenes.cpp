/*
 * Pairs each storyboard and controller identifier with a factory that builds the matching leave
 * screen, then installs the read-backs of the leave writes. One template serves all the scenes, so
 * a new screen needs only its type and its two names, and registering builds no screen.
 */
#include "attendance/leave/LeaveScenes.h"

#include "attendance/leave/LeaveStudentChooserScreen.h"
#include "attendance/leave/LeaveWriteRequests.h"
#include "attendance/leave/ParentLeaveFormScreen.h"
#include "attendance/leave/ParentLeaveListScreen.h"
#include "attendance/leave/TeacherLeaveDetailScreen.h"
#include "attendance/leave/TeacherLeaveFormScreen.h"
#include "attendance/leave/TeacherLeaveListScreen.h"
#include "platform/Storyboard.h"

namespace
{
template <class Screen> void scene(const char* storyboard, const char* identifier)
{
    // The factory captures nothing and makes a new screen without a parent at each call, so
    // nothing here keeps or deletes it.
    Storyboard::registerScene(QLatin1String(storyboard), QLatin1String(identifier),
                              [] { return new Screen; });
}
} // namespace

void registerLeaveScenes()
{
    scene<ParentLeaveListScreen>("AskForLeaveBarSB", "GenearchAskForLeavrListController");
    scene<ParentLeaveFormScreen>("AskForLeaveBarSB", "WriteAskForLeaveBarController");
    scene<TeacherLeaveListScreen>("TeacherAskForLeaveSB", "TeacherAskForLeaveListController");
    scene<TeacherLeaveDetailScreen>("TeacherAskForLeaveSB", "TeacherAskForLeaveDetailController");
    scene<TeacherLeaveFormScreen>("TeacherAskForLeaveSB", "TeacherWriteAskForLeaveBarController");
    scene<LeaveStudentChooserScreen>("TeacherAskForLeaveSB", "AskForLeaveChooseClassController");
    LeaveWriteRequests::addReadBacks();
}
