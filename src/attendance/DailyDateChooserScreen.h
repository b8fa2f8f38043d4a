#pragma once
// The daily query form's date chooser.
#include "attendance/DateChooserBase.h"

class DailyDateChooserScreen : public DateChooserBase
{
    Q_OBJECT
public:
    explicit DailyDateChooserScreen(QWidget* parent = nullptr);
};
