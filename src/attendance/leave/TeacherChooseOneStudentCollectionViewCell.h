#pragma once
// One student in the chooser's panel: the student's name on a tappable plate.
#include "attendance/ClassInStudentInfoModel.h"
#include "platform/Button.h"

class TeacherChooseOneStudentCollectionViewCell : public Button
{
    Q_OBJECT
public:
    explicit TeacherChooseOneStudentCollectionViewCell(QWidget* parent = nullptr);

    void setState(const ClassInStudentInfoModel& state);
    const ClassInStudentInfoModel& state() const { return m_state; }

private:
    ClassInStudentInfoModel m_state;
};
