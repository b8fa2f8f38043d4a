#include "attendance/SelectionCopies.h"

TeacherPermissionAllInfo::ClassList
SelectionCopies::classes(const TeacherPermissionAllInfo::ClassList& list)
{
    TeacherPermissionAllInfo::ClassList copy;
    for (const auto& item : list) {
        copy.append(item ? DetailClassModel::initWithCoder(item->encodeWithCoder()) : item);
    }
    return copy;
}

TeacherPermissionAllInfo::GradeList
SelectionCopies::grades(const TeacherPermissionAllInfo::GradeList& list)
{
    TeacherPermissionAllInfo::GradeList copy;
    for (const auto& grade : list) {
        copy.append(grade ? GradeGroupModel::initWithCoder(grade->encodeWithCoder()) : grade);
    }
    return copy;
}

TeacherPermissionAllInfo::TimeList
SelectionCopies::buckets(const TeacherPermissionAllInfo::TimeList& list)
{
    TeacherPermissionAllInfo::TimeList copy;
    for (const auto& bucket : list) {
        copy.append(bucket ? std::make_shared<TeacherChooseTime>(*bucket) : bucket);
    }
    return copy;
}
