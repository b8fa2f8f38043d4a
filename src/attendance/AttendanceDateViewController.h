#pragma once
// The daily query form's date chooser.
#include "attendance/DateChooserBase.h"

class AttendanceDateViewController : public DateChooserBase
{
    Q_OBJECT
public:
    explicit AttendanceDateViewController(QWidget* parent = nullptr);
};
