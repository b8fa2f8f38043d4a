#pragma once
// One class's subjects in the 5/8 reply: the class and the comma-separated ids of its
// subjects; every field is text.
#include <QString>
#include <QVariantMap>

struct ClassSubjectsModel {
    QString class_id;
    QString study_ids;
    QString class_uids;
    QString grade_uids;

    static ClassSubjectsModel fromDictionary(const QVariantMap& dictionary);
};
