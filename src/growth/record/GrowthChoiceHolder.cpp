#include "growth/record/GrowthChoiceHolder.h"

const GrowthClassEntry* GrowthSelection::entry(const QString& classId) const
{
    for (const GrowthClassEntry& e : entries) {
        if (e.classId == classId) {
            return &e;
        }
    }
    return nullptr;
}

void GrowthSelection::put(const GrowthClassEntry& entry)
{
    for (GrowthClassEntry& e : entries) {
        if (e.classId == entry.classId) {
            e = entry;
            return;
        }
    }
    entries.append(entry);
}

void GrowthSelection::remove(const QString& classId)
{
    entries.removeIf([&classId](const GrowthClassEntry& e) { return e.classId == classId; });
}

QList<ClassStudentModel> GrowthSelection::students() const
{
    QList<ClassStudentModel> all;
    for (const GrowthClassEntry& e : entries) {
        all.append(e.selectStudents);
    }
    return all;
}

GrowthChoiceHolder& GrowthChoiceHolder::shareInstance()
{
    static GrowthChoiceHolder* single = new GrowthChoiceHolder; // lives for the process
    return *single;
}

void GrowthChoiceHolder::deleDatasource()
{
    GrowthChoiceHolder& single = shareInstance();
    single.single_allClass.reset();
    single.single_studentWithClass.clear();
    single.single_allSelectedStudent.reset();
}
