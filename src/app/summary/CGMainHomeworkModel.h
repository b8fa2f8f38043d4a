#pragma once
// One homework of the teacher's homework list (reply 5/2).
#include <QString>
#include <QVariantMap>

struct CGMainHomeworkModel {
    QString study_names;
    QString context;

    static CGMainHomeworkModel fromDictionary(const QVariantMap& dictionary);
};
