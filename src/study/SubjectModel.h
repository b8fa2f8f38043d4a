#pragma once
#include <QString>
#include <QVariantMap>

// One school subject of the 3/18 list.
struct SubjectModel {
    QString study_id;
    QString study_name;

    static SubjectModel fromDictionary(const QVariantMap& dictionary);
};
