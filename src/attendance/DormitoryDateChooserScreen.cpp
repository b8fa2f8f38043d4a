/*
 * Configures the common date chooser for the dormitory form by object name.
 */
#include "attendance/DormitoryDateChooserScreen.h"

DormitoryDateChooserScreen::DormitoryDateChooserScreen(QWidget* parent)
    : DateChooserBase(false, parent)
{
    setObjectName(QStringLiteral("TDormitoryChooseDateViewController"));
}
