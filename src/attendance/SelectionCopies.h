#pragma once
// Deep copies of the teacher's shared selection lists: new model objects with the same fields
// and flags, so that a chooser can put back the state it found on entry.
#include "session/TeacherPermissionAllInfo.h"

namespace SelectionCopies
{
TeacherPermissionAllInfo::ClassList classes(const TeacherPermissionAllInfo::ClassList& list);
TeacherPermissionAllInfo::GradeList grades(const TeacherPermissionAllInfo::GradeList& list);
TeacherPermissionAllInfo::TimeList buckets(const TeacherPermissionAllInfo::TimeList& list);
} // namespace SelectionCopies
