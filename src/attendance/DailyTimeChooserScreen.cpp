/*
 * Sets up the shared bucket chooser with type 0, for daily attendance.
 */
#include "attendance/DailyTimeChooserScreen.h"

DailyTimeChooserScreen::DailyTimeChooserScreen(QWidget* parent) : TimeBucketChooserBase(0, parent)
{
    setObjectName(QStringLiteral("AttendanceTimeViewController"));
}
