#pragma once
// Deep copies of the teacher's shared selection lists: new model objects with the same fields
// and flags, so that a chooser can put back the state it found on entry.
#include "session/TeacherSharedSelections.h"

namespace SelectionCopies
{
TeacherSharedSelections::ClassList classes(const TeacherSharedSelections::ClassList& list);
TeacherSharedSelections::GradeList grades(const TeacherSharedSelections::GradeList& list);
TeacherSharedSelections::TimeList buckets(const TeacherSharedSelections::TimeList& list);
} // namespace SelectionCopies
