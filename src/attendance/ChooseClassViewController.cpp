/*
 * Passes a fixed text and true to the shared grade and class chooser.
 */
#include "attendance/ChooseClassViewController.h"

ChooseClassViewController::ChooseClassViewController(QWidget* parent)
    : GradeClassChooserBase(QStringLiteral("日常考勤"), true, parent)
{
    setObjectName(QStringLiteral("ChooseClassViewController"));
}
