#include "attendance/AttendanceQueryScenes.h"

#include "attendance/AttendanceDateViewController.h"
#include "attendance/AttendanceTimeViewController.h"
#include "attendance/ChooseClassViewController.h"
#include "attendance/DailyAttendanceViewController.h"
#include "attendance/DetailListingNameViewController.h"
#include "attendance/DetailListingViewController.h"
#include "attendance/DormiDetailListingViewController.h"
#include "attendance/DormiSigleTimeIvGradeLisitingViewController.h"
#include "attendance/DromiStudentnameAttentanceListViewController.h"
#include "attendance/DromiTeacherSearcherStudentNameViewController.h"
#include "attendance/SigleTimeIvGradeListingViewController.h"
#include "attendance/TDormitoryChooseDateViewController.h"
#include "attendance/TDormitoryChooseGradeViewController.h"
#include "attendance/TDormitoryChooseTimeViewController.h"
#include "attendance/TeacherSeacherStudentNameViewController.h"
#include "platform/Storyboard.h"

namespace
{
template <class Screen> void scene(const char* storyboard, const char* identifier)
{
    Storyboard::registerScene(QLatin1String(storyboard), QLatin1String(identifier),
                              [] { return new Screen(); });
}
} // namespace

void registerAttendanceQueryScenes()
{
    scene<DailyAttendanceViewController>("AttendanceSB", "DailyAttendanceViewController");
    scene<AttendanceDateViewController>("AttendanceSB", "AttendanceDateViewController");
    scene<AttendanceTimeViewController>("AttendanceSB", "AttendanceTimeViewController");
    scene<ChooseClassViewController>("AttendanceSB", "ChooseClassViewController");
    scene<TDormitoryChooseDateViewController>("DormitorySB", "TDormitoryChooseDateViewController");
    scene<TDormitoryChooseTimeViewController>("DormitorySB", "TDormitoryChooseTimeViewController");
    scene<TDormitoryChooseGradeViewController>("DormitorySB",
                                               "TDormitoryChooseGradeViewController");
    scene<SigleTimeIvGradeListingViewController>("AttendanceSB",
                                                 "SigleTimeIvGradeListingViewController");
    scene<DetailListingViewController>("AttendanceSB", "DetailListingViewController");
    scene<TeacherSeacherStudentNameViewController>("AttendanceSB",
                                                   "TeacherSeacherStudentNameViewController");
    scene<DetailListingNameViewController>("AttendanceSB", "DetailListingNameViewController");
    scene<DormiSigleTimeIvGradeLisitingViewController>(
        "DormitorySB", "DormiSigleTimeIvGradeLisitingViewController");
    scene<DormiDetailListingViewController>("DormitorySB", "DormiDetailListingViewController");
    scene<DromiTeacherSearcherStudentNameViewController>(
        "DormitorySB", "DromiTeacherSearcherStudentNameViewController");
    scene<DromiStudentnameAttentanceListViewController>(
        "DormitorySB", "DromiStudentnameAttentanceListViewController");
}
