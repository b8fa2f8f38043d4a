#pragma once
// One entry the check grid offers: a subject, or a custom group shown the same way.
#include <QList>
#include <QString>

struct SubjectEntry {
    QString subjectID;
    QString subjectName;

    bool operator==(const SubjectEntry&) const = default;
};

using SubjectEntries = QList<SubjectEntry>;
