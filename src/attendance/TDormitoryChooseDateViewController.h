#pragma once
// The dormitory query form's date chooser.
#include "attendance/DateChooserBase.h"

class TDormitoryChooseDateViewController : public DateChooserBase
{
    Q_OBJECT
public:
    explicit TDormitoryChooseDateViewController(QWidget* parent = nullptr);
};
