#pragma once
// One student in the chooser's panel: the student's name on a tappable plate.
#include "attendance/LeaveStudentModel.h"
#include "platform/Button.h"

class LeaveStudentTileCell : public Button
{
    Q_OBJECT
public:
    explicit LeaveStudentTileCell(QWidget* parent = nullptr);

    void setState(const LeaveStudentModel& state);
    const LeaveStudentModel& state() const { return m_state; }

private:
    LeaveStudentModel m_state;
};
