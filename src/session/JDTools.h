#pragma once
// Clears the choice marks the class and bucket choosers leave on the shared selections.
// Main thread only.
#include "session/TeacherPermissionAllInfo.h"

class JDTools
{
public:
    JDTools() = delete;

    // Every grade's open and check flags and every class's and bucket's choose flag in the
    // shared TeacherPermissionAllInfo become false; absent lists are skipped.
    static void recoverInitialState();
    // The same for the grade flags of the two given lists only.
    static void recoverInitialStateOriginal(const TeacherPermissionAllInfo::GradeList& original,
                                            const TeacherPermissionAllInfo::GradeList& backup);
};
