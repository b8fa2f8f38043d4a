/*
 * Ties storyboard and identifier pairs to factories for the dormitory screens, so that a segue can
 * name its destination by strings alone. The pairs must match those used by the segues, such as
 * the ones DormitoryResultsScreen adds. One screen class may stand under several pairs.
 */
#include "attendance/DormitoryScenes.h"

#include "attendance/BuildingChooserScreen.h"
#include "attendance/DormitoryQueryScreen.h"
#include "attendance/DormitoryResultsScreen.h"
#include "attendance/ParentDormitoryAttendanceScreen.h"
#include "attendance/RoomChooserScreen.h"
#include "platform/Storyboard.h"

namespace
{
// The template argument fixes the screen type, so the factory captures nothing and builds a new
// screen without a parent on each call.
template <class Screen> void scene(const char* storyboard, const char* identifier)
{
    Storyboard::registerScene(QLatin1String(storyboard), QLatin1String(identifier),
                              [] { return new Screen(); });
}
} // namespace

void registerDormitoryScenes()
{
    scene<DormitoryResultsScreen>("DormitorySB", "DormiAttenceResultViewController");
    scene<DormitoryQueryScreen>("DormitorySB", "TDormitoryAttendanceViewController");
    scene<BuildingChooserScreen>("DormitorySB", "TeacherChooseDormitoryViewController");
    scene<RoomChooserScreen>("DormitorySB", "ChooseDormitoryViewController");
    // The parent's grid opens it from its own storyboard, a dormitory push from "DormitorySB".
    scene<ParentDormitoryAttendanceScreen>("GeneDormitorySB",
                                           "GenearchDormitoryAttentanceViewController");
    scene<ParentDormitoryAttendanceScreen>("DormitorySB",
                                           "GenearchDormitoryAttentanceViewController");
}
