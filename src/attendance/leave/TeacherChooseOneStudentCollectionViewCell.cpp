#include "attendance/leave/TeacherChooseOneStudentCollectionViewCell.h"

#include "ui/Theme.h"

TeacherChooseOneStudentCollectionViewCell::TeacherChooseOneStudentCollectionViewCell(
    QWidget* parent)
    : Button(parent)
{
    setObjectName(QStringLiteral("collecitCell"));
    setTitleColor(Theme::kTextPrimary);
    setFixedHeight(36);
    setStyleSheet(QStringLiteral("background: rgb(240, 240, 240); border-radius: 4px;"));
}

void TeacherChooseOneStudentCollectionViewCell::setState(const ClassInStudentInfoModel& state)
{
    m_state = state;
    setTitle(state.real_name);
}
