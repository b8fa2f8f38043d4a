/*
 * Sets up the shared class chooser for the daily query form.
 */
#include "attendance/DailyClassChooserScreen.h"

DailyClassChooserScreen::DailyClassChooserScreen(QWidget* parent)
    : GradeClassChooserBase(QStringLiteral("日常考勤"), true, parent)
{
    setObjectName(QStringLiteral("ChooseClassViewController"));
}
