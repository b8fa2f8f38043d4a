#pragma once
// One student of a class as the class's student list (16/5) gives it; a growth record is
// published for students by their uid, and a previous choice is found again by study_num.
#include <QString>
#include <QVariantMap>

struct ClassStudentModel {
    QString uid;
    QString real_name;
    QString study_num;
    QString class_id;
    QString class_name;
    QString grade_id;
    QString grade_name;

    static ClassStudentModel fromDictionary(const QVariantMap& dictionary);
    // Whether two entries name the same student: by student number, or by uid when either
    // has no number (such students would otherwise never be found again).
    bool isSameStudent(const ClassStudentModel& other) const;
};
