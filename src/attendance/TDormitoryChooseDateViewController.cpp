/*
 * Configures the shared date chooser base for the dormitory form, passing false.
 */
#include "attendance/TDormitoryChooseDateViewController.h"

TDormitoryChooseDateViewController::TDormitoryChooseDateViewController(QWidget* parent)
    : DateChooserBase(false, parent)
{
    setObjectName(QStringLiteral("TDormitoryChooseDateViewController"));
}
