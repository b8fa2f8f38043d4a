#pragma once
// One class of the teacher's class list (7/2), as the class hub and the growth-record class
// chooser show it; every field is text.
#include <QString>
#include <QVariantMap>

struct HomeworkClassModel {
    QString class_id;
    QString class_name;
    QString grade_id;
    QString grade_name;
    QString grade_type_id;
    QString school_id;
    QString remark;

    // Filled by key; numbers become their decimal text, missing keys stay empty.
    static HomeworkClassModel fromDictionary(const QVariantMap& dictionary);
};
