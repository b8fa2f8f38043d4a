#include "attendance/DormitoryScenes.h"

#include "attendance/ChooseDormitoryViewController.h"
#include "attendance/DormiAttenceResultViewController.h"
#include "attendance/GenearchDormitoryAttentanceViewController.h"
#include "attendance/TDormitoryAttendanceViewController.h"
#include "attendance/TeacherChooseDormitoryViewController.h"
#include "platform/Storyboard.h"

namespace
{
template <class Screen> void scene(const char* storyboard, const char* identifier)
{
    Storyboard::registerScene(QLatin1String(storyboard), QLatin1String(identifier),
                              [] { return new Screen(); });
}
} // namespace

void registerDormitoryScenes()
{
    scene<DormiAttenceResultViewController>("DormitorySB", "DormiAttenceResultViewController");
    scene<TDormitoryAttendanceViewController>("DormitorySB", "TDormitoryAttendanceViewController");
    scene<TeacherChooseDormitoryViewController>("DormitorySB",
                                                "TeacherChooseDormitoryViewController");
    scene<ChooseDormitoryViewController>("DormitorySB", "ChooseDormitoryViewController");
    // The parent's grid opens it from its own storyboard, a dormitory push from "DormitorySB".
    scene<GenearchDormitoryAttentanceViewController>("GeneDormitorySB",
                                                     "GenearchDormitoryAttentanceViewController");
    scene<GenearchDormitoryAttentanceViewController>("DormitorySB",
                                                     "GenearchDormitoryAttentanceViewController");
}
