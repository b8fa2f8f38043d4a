/*
 * Passes true to the shared date chooser and sets the object name.
 */
#include "attendance/AttendanceDateViewController.h"

AttendanceDateViewController::AttendanceDateViewController(QWidget* parent)
    : DateChooserBase(true, parent)
{
    setObjectName(QStringLiteral("AttendanceDateViewController"));
}
