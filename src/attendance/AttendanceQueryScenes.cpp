/*
 * Connects pairs of storyboard name and scene identifier to factories that create the matching
 * attendance screen. One call of the public function makes all the registrations through a small
 * template; no screen is created at that point, only when a factory is run.
 */
#include "attendance/AttendanceQueryScenes.h"

#include "attendance/DailyBucketPreviewScreen.h"
#include "attendance/DailyClassChooserScreen.h"
#include "attendance/DailyDateChooserScreen.h"
#include "attendance/DailyNameSearchScreen.h"
#include "attendance/DailyQueryScreen.h"
#include "attendance/DailyStateStudentsScreen.h"
#include "attendance/DailyStudentDayScreen.h"
#include "attendance/DailyTimeChooserScreen.h"
#include "attendance/DormitoryBucketPreviewScreen.h"
#include "attendance/DormitoryClassChooserScreen.h"
#include "attendance/DormitoryDateChooserScreen.h"
#include "attendance/DormitoryNameSearchScreen.h"
#include "attendance/DormitoryStateStudentsScreen.h"
#include "attendance/DormitoryStudentDayScreen.h"
#include "attendance/DormitoryTimeChooserScreen.h"
#include "platform/Storyboard.h"

namespace
{
// The screen type is a template parameter, so the factory lambda captures nothing and can outlive
// this call. Each run of it allocates a new Screen with new and hands back the raw pointer.
template <class Screen> void scene(const char* storyboard, const char* identifier)
{
    Storyboard::registerScene(QLatin1String(storyboard), QLatin1String(identifier),
                              [] { return new Screen(); });
}
} // namespace

void registerAttendanceQueryScenes()
{
    // The identifiers are keys, not display text. Several have unusual spellings, such as
    // "SigleTime", "Seacher" and "Dromi"; a tidied spelling would register a different key, so
    // change one only together with the places that ask for it.
    scene<DailyQueryScreen>("AttendanceSB", "DailyAttendanceViewController");
    scene<DailyDateChooserScreen>("AttendanceSB", "AttendanceDateViewController");
    scene<DailyTimeChooserScreen>("AttendanceSB", "AttendanceTimeViewController");
    scene<DailyClassChooserScreen>("AttendanceSB", "ChooseClassViewController");
    scene<DormitoryDateChooserScreen>("DormitorySB", "TDormitoryChooseDateViewController");
    scene<DormitoryTimeChooserScreen>("DormitorySB", "TDormitoryChooseTimeViewController");
    scene<DormitoryClassChooserScreen>("DormitorySB", "TDormitoryChooseGradeViewController");
    scene<DailyStateStudentsScreen>("AttendanceSB", "SigleTimeIvGradeListingViewController");
    scene<DailyBucketPreviewScreen>("AttendanceSB", "DetailListingViewController");
    scene<DailyNameSearchScreen>("AttendanceSB", "TeacherSeacherStudentNameViewController");
    scene<DailyStudentDayScreen>("AttendanceSB", "DetailListingNameViewController");
    scene<DormitoryStateStudentsScreen>("DormitorySB",
                                        "DormiSigleTimeIvGradeLisitingViewController");
    scene<DormitoryBucketPreviewScreen>("DormitorySB", "DormiDetailListingViewController");
    scene<DormitoryNameSearchScreen>("DormitorySB",
                                     "DromiTeacherSearcherStudentNameViewController");
    scene<DormitoryStudentDayScreen>("DormitorySB", "DromiStudentnameAttentanceListViewController");
}
