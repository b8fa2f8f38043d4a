#pragma once
// The five counts of one dormitory room in one bucket of one day.
#include <QString>
#include <QVariantMap>

struct RoomCountsModel {
    QString dorm_id;
    qint32 room_id = 0;
    QString room_name;
    qint32 normal = 0;
    qint32 be_late = 0;
    qint32 leave_early = 0;
    qint32 ask_for_leave = 0;
    qint32 missing_card = 0;

    static RoomCountsModel fromDictionary(const QVariantMap& d);
    QVariantMap encodeWithCoder() const;
    static RoomCountsModel initWithCoder(const QVariantMap& coder);
};
