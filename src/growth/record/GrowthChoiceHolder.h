#pragma once
// The teacher's growth-record choice, shared by the publish screen and the timeline's student
// filter: the teacher's classes, the students of each class already loaded, and the last
// confirmed selection. One per process; only the publish screen clears it.
#include "growth/record/ClassStudentModel.h"
#include "study/HomeworkClassModel.h"

#include <QHash>
#include <QList>
#include <optional>

// The students chosen in one class and how many the class has.
struct GrowthClassEntry {
    QString classId;
    QList<ClassStudentModel> selectStudents;
    int allStudent = 0;
};

// A choice of students by class, in the order the classes were chosen, and the state of the
// all-classes box when it was confirmed.
struct GrowthSelection {
    QList<GrowthClassEntry> entries;
    int allButton = 0;

    const GrowthClassEntry* entry(const QString& classId) const;
    void put(const GrowthClassEntry& entry);
    void remove(const QString& classId);
    // Every chosen student, class entry by class entry.
    QList<ClassStudentModel> students() const;
};

class GrowthChoiceHolder
{
public:
    static GrowthChoiceHolder& shareInstance();
    // Forgets the classes, the loaded students and the confirmed selection.
    static void deleDatasource();

    std::optional<QList<HomeworkClassModel>> single_allClass;
    QHash<QString, QList<ClassStudentModel>> single_studentWithClass;
    std::optional<GrowthSelection> single_allSelectedStudent;

private:
    GrowthChoiceHolder() = default;
};
