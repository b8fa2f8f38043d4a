/*
 * Configures the common class chooser with the dormitory title and object name.
 */
#include "attendance/DormitoryClassChooserScreen.h"

DormitoryClassChooserScreen::DormitoryClassChooserScreen(QWidget* parent)
    : GradeClassChooserBase(QStringLiteral("宿舍考勤"), false, parent)
{
    setObjectName(QStringLiteral("TDormitoryChooseGradeViewController"));
}
