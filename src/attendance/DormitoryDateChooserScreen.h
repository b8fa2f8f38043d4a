#pragma once
// The dormitory query form's date chooser.
#include "attendance/DateChooserBase.h"

class DormitoryDateChooserScreen : public DateChooserBase
{
    Q_OBJECT
public:
    explicit DormitoryDateChooserScreen(QWidget* parent = nullptr);
};
