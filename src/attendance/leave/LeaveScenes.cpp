#include "attendance/leave/LeaveScenes.h"

#include "attendance/leave/AskForLeaveChooseClassController.h"
#include "attendance/leave/GenearchAskForLeavrListController.h"
#include "attendance/leave/TeacherAskForLeaveDetailController.h"
#include "attendance/leave/TeacherAskForLeaveListController.h"
#include "attendance/leave/TeacherWriteAskForLeaveBarController.h"
#include "attendance/leave/WriteAskForLeaveBarController.h"
#include "platform/Storyboard.h"

namespace
{
template <class Screen> void scene(const char* storyboard, const char* identifier)
{
    Storyboard::registerScene(QLatin1String(storyboard), QLatin1String(identifier),
                              [] { return new Screen; });
}
} // namespace

void registerLeaveScenes()
{
    scene<GenearchAskForLeavrListController>("AskForLeaveBarSB",
                                             "GenearchAskForLeavrListController");
    scene<WriteAskForLeaveBarController>("AskForLeaveBarSB", "WriteAskForLeaveBarController");
    scene<TeacherAskForLeaveListController>("TeacherAskForLeaveSB",
                                            "TeacherAskForLeaveListController");
    scene<TeacherAskForLeaveDetailController>("TeacherAskForLeaveSB",
                                              "TeacherAskForLeaveDetailController");
    scene<TeacherWriteAskForLeaveBarController>("TeacherAskForLeaveSB",
                                                "TeacherWriteAskForLeaveBarController");
    scene<AskForLeaveChooseClassController>("TeacherAskForLeaveSB",
                                            "AskForLeaveChooseClassController");
}
