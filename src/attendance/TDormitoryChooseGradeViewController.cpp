/*
 * Configures the shared grade and class chooser base with the dormitory attendance text.
 */
#include "attendance/TDormitoryChooseGradeViewController.h"

TDormitoryChooseGradeViewController::TDormitoryChooseGradeViewController(QWidget* parent)
    : GradeClassChooserBase(QStringLiteral("宿舍考勤"), false, parent)
{
    setObjectName(QStringLiteral("TDormitoryChooseGradeViewController"));
}
