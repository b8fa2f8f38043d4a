/*
 * Keeps the chosen students class by class, with put holding the list to one entry per class id,
 * and offers one process-wide object whose shared state deleDatasource empties.
 */
#include "growth/record/GrowthProcess_Single.h"

// The pointer leads into entries, so it must not be kept across a put or remove.
const GrowthClassEntry* GrowthSelection::entry(const QString& classId) const
{
    for (const GrowthClassEntry& e : entries) {
        if (e.classId == classId) {
            return &e;
        }
    }
    return nullptr;
}

// A known class keeps its place in the order; only a new one goes to the end.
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

QList<Process_studentModel> GrowthSelection::students() const
{
    QList<Process_studentModel> all;
    for (const GrowthClassEntry& e : entries) {
        all.append(e.selectStudents);
    }
    return all;
}

GrowthProcess_Single& GrowthProcess_Single::shareInstance()
{
    static GrowthProcess_Single* single = new GrowthProcess_Single; // lives for the process
    return *single;
}

void GrowthProcess_Single::deleDatasource()
{
    GrowthProcess_Single& single = shareInstance();
    single.single_allClass.reset();
    single.single_studentWithClass.clear();
    single.single_allSelectedStudent.reset();
}
