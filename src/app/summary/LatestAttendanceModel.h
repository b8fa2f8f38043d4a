#pragma once
// The reply context of the latest-attendance request (4/17): the period's name and its counts.
#include "app/summary/TeacherPeriodCountsModel.h"

#include <QList>
#include <QString>

struct LatestAttendanceModel {
    QString att_name;
    QList<TeacherPeriodCountsModel> list;
    QVariant attendance_type;
    QVariant normal_attendance_id;

    // Elements of "list" that are not objects are skipped.
    static LatestAttendanceModel fromDictionary(const QVariantMap& context);
};
