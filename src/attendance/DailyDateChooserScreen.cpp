/*
 * Sets up the shared date chooser for the daily form.
 */
#include "attendance/DailyDateChooserScreen.h"

DailyDateChooserScreen::DailyDateChooserScreen(QWidget* parent) : DateChooserBase(true, parent)
{
    setObjectName(QStringLiteral("AttendanceDateViewController"));
}
