#pragma once
// One swipe of the parent's day log (4/1, 4/2).
#include <QString>
#include <QVariantMap>

struct ParentSwipeModel {
    QString swing_date;
    QString attendance_name;
    qint32 attendance_result = 0;
    qint32 attendance_id = 0;

    static ParentSwipeModel fromDictionary(const QVariantMap& d);
};
