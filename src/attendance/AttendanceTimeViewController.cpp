/*
 * Passes 0 to the shared time-bucket chooser and sets the object name.
 */
#include "attendance/AttendanceTimeViewController.h"

AttendanceTimeViewController::AttendanceTimeViewController(QWidget* parent)
    : TimeBucketChooserBase(0, parent)
{
    setObjectName(QStringLiteral("AttendanceTimeViewController"));
}
