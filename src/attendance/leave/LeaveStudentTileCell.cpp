/*
 * Makes a button of fixed height into a tile that keeps its own copy of the student and shows the
 * name.
 */
#include "attendance/leave/LeaveStudentTileCell.h"

#include "ui/Theme.h"
#include "ui/UiPictures.h"

LeaveStudentTileCell::LeaveStudentTileCell(QWidget* parent) : Button(parent)
{
    setObjectName(QStringLiteral("collecitCell"));
    setTitleColor(Theme::kTextPrimary);
    setFixedHeight(36);
}

void LeaveStudentTileCell::setState(const LeaveStudentModel& state)
{
    m_state = state;
    setTitle(state.real_name);
    setPlateBackground(this, Theme::kBackground);
}
