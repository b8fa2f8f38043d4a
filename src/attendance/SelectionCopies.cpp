/*
 * Builds new lists in the same order, with a separate object for each non-null entry. Null entries
 * stay null, so positions match the source list.
 */
#include "attendance/SelectionCopies.h"

TeacherSharedSelections::ClassList
SelectionCopies::classes(const TeacherSharedSelections::ClassList& list)
{
    TeacherSharedSelections::ClassList copy;
    for (const auto& item : list) {
        // The copy goes through the coder's map, so a field that the coder leaves out would not
        // reach it.
        copy.append(item ? DetailClassModel::initWithCoder(item->encodeWithCoder()) : item);
    }
    return copy;
}

TeacherSharedSelections::GradeList
SelectionCopies::grades(const TeacherSharedSelections::GradeList& list)
{
    TeacherSharedSelections::GradeList copy;
    for (const auto& grade : list) {
        copy.append(grade ? GradeGroupModel::initWithCoder(grade->encodeWithCoder()) : grade);
    }
    return copy;
}

TeacherSharedSelections::TimeList
SelectionCopies::buckets(const TeacherSharedSelections::TimeList& list)
{
    TeacherSharedSelections::TimeList copy;
    for (const auto& bucket : list) {
        copy.append(bucket ? std::make_shared<TimeBucketModel>(*bucket) : bucket);
    }
    return copy;
}
