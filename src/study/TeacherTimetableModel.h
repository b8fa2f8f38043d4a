#pragma once
// A teacher's timetable of one class (reply context of 8/2): the lessons and the class's name.
#include <QString>
#include <QVariantList>

struct TeacherTimetableModel {
    QVariantList GetSyllabusByTeacherEntityResultList;
    QString className;
};
