#pragma once
// The reply context of the latest-attendance request (4/17): the period's name and its counts.
#include "app/summary/TeacherMainAttendenceModel.h"

#include <QList>
#include <QString>

struct MainVCAttendenceResultModel {
    QString att_name;
    QList<TeacherMainAttendenceModel> list;
    QVariant attendance_type;
    QVariant normal_attendance_id;

    // Elements of "list" that are not objects are skipped.
    static MainVCAttendenceResultModel fromDictionary(const QVariantMap& context);
};
