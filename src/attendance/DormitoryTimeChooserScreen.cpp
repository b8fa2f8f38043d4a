/*
 * Runs the shared time-bucket chooser with value 2 and its own object name.
 */
#include "attendance/DormitoryTimeChooserScreen.h"

DormitoryTimeChooserScreen::DormitoryTimeChooserScreen(QWidget* parent)
    : TimeBucketChooserBase(2, parent)
{
    setObjectName(QStringLiteral("TDormitoryChooseTimeViewController"));
}
