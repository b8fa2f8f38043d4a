#pragma once
// The chosen child's dormitory place (4/15).
#include <QString>
#include <QVariantMap>

struct ChildDormitoryPlaceModel {
    qint32 uid = 0;
    QString real_name; // the room keeper's name as shown
    qint32 dom_id = 0;
    QString dom_name;
    qint32 room_id = 0;
    QString room_name;
    qint64 tel = 0;

    static ChildDormitoryPlaceModel fromDictionary(const QVariantMap& d);
};
