#pragma once
// The dormitory query form's class chooser; shows an empty list when no classes are known.
#include "attendance/GradeClassChooserBase.h"

class DormitoryClassChooserScreen : public GradeClassChooserBase
{
    Q_OBJECT
public:
    explicit DormitoryClassChooserScreen(QWidget* parent = nullptr);
    void returnChooseGrade(ChooseBlock block) { setChooseBlock(std::move(block)); }
};
