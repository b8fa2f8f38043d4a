/*
 * Walks the shared grade and bucket lists and switches their marks off in place; the lists
 * themselves keep their entries and order.
 */
#include "session/JDTools.h"

namespace
{

// The list is const but its elements are pointers, so the change reaches the grade objects
// themselves and shows wherever else they are held.
void clearGrades(const TeacherPermissionAllInfo::GradeList& grades)
{
    for (const auto& grade : grades) {
        grade->setOpen(false);
        grade->setCheck(false);
        for (const auto& item : grade->group()) {
            item->setChoose(false);
        }
    }
}

void clearBuckets(const std::optional<TeacherPermissionAllInfo::TimeList>& buckets)
{
    // An absent list becomes an empty temporary, which the range-for keeps alive until the loop
    // ends.
    for (const auto& bucket : buckets.value_or(TeacherPermissionAllInfo::TimeList())) {
        bucket->setChoose(false);
    }
}

} // namespace

void JDTools::recoverInitialState()
{
    const TeacherPermissionAllInfo& info = TeacherPermissionAllInfo::shareInstance();
    recoverInitialStateOriginal(
        info.TPermissionGradeOriginal().value_or(TeacherPermissionAllInfo::GradeList()),
        info.TPermissionGradeback().value_or(TeacherPermissionAllInfo::GradeList()));
    clearBuckets(info.TPermissionTimeIV());
    clearBuckets(info.TPermissionDorTimeIV());
}

void JDTools::recoverInitialStateOriginal(const TeacherPermissionAllInfo::GradeList& original,
                                          const TeacherPermissionAllInfo::GradeList& backup)
{
    clearGrades(original);
    clearGrades(backup);
}
