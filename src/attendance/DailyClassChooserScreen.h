#pragma once
// The daily query form's class chooser; loads the teacher's classes when none are known yet.
#include "attendance/GradeClassChooserBase.h"

class DailyClassChooserScreen : public GradeClassChooserBase
{
    Q_OBJECT
public:
    explicit DailyClassChooserScreen(QWidget* parent = nullptr);
    void returnChooseGrades(ChooseBlock block) { setChooseBlock(std::move(block)); }
};
