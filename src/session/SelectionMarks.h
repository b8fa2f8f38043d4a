#pragma once
// Clears the choice marks the class and bucket choosers leave on the shared selections, and
// groups attendance count rows by grade or building. Main thread only.
#include "session/TeacherSharedSelections.h"

class SelectionMarks
{
public:
    SelectionMarks() = delete;

    // Every grade's open and check flags and every class's and bucket's choose flag in the
    // shared TeacherSharedSelections become false; absent lists are skipped.
    static void recoverInitialState();
    // The same for the grade flags of the two given lists only.
    static void recoverInitialStateOriginal(const TeacherSharedSelections::GradeList& original,
                                            const TeacherSharedSelections::GradeList& backup);

    // Per-class count rows (4/7) -> one row per class (counts summed), grouped by grade:
    // {"group", "group_name", "sumlater", "sumAskForLeave", "sumleave", "sumNormal",
    // "sumMissCard"}. Rows are gathered by key wherever they stand, groups ordered by their
    // first row, so a reply that is not sorted neither repeats nor loses a class.
    static QVariantList orderClassGrouping(const QVariantList& rows);
    // Per-room count rows (4/10, 4/11) grouped by "dorm_id" the same way, named "%@栋".
    static QVariantList orderDormitoryGrouping(const QVariantList& rows);
    // The classes of the grade groups; with two or more groups the first (the all-grades
    // entry, which holds none) is left out.
    static TeacherSharedSelections::ClassList
    traversingArray(const TeacherSharedSelections::GradeList& grades);
};
