#include "attendance/leave/TeacherChooseOneStudentCollectionViewCell.h"

#include "ui/Theme.h"
#include "ui/UiPictures.h"

TeacherChooseOneStudentCollectionViewCell::TeacherChooseOneStudentCollectionViewCell(
    QWidget* parent)
    : Button(parent)
{
    setObjectName(QStringLiteral("collecitCell"));
    setTitleColor(Theme::kTextPrimary);
    setFixedHeight(36);
}

void TeacherChooseOneStudentCollectionViewCell::setState(const ClassInStudentInfoModel& state)
{
    m_state = state;
    setTitle(state.real_name);
    setBackgroundImage(namedOrDrawnPlate(QString(), QSize(80, 36), Theme::kBackground));
}
