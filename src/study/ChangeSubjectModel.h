#pragma once
// One class's subjects in the 5/8 reply: the class and the comma-separated ids of its
// subjects; every field is text.
#include <QString>
#include <QVariantMap>

struct ChangeSubjectModel {
    QString class_id;
    QString study_ids;
    QString class_uids;
    QString grade_uids;

    static ChangeSubjectModel fromDictionary(const QVariantMap& dictionary);
};
