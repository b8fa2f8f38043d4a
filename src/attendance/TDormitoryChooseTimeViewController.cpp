/*
 * Runs the shared time-bucket chooser as type 2, on the dormitory list.
 */
#include "attendance/TDormitoryChooseTimeViewController.h"

TDormitoryChooseTimeViewController::TDormitoryChooseTimeViewController(QWidget* parent)
    : TimeBucketChooserBase(2, parent)
{
    setObjectName(QStringLiteral("TDormitoryChooseTimeViewController"));
}
