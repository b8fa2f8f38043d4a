#pragma once
// The five counts of one class in one bucket of one day.
#include <QString>
#include <QVariantMap>

struct ClassCountsModel {
    QString grade_id;
    QString grade_name;
    qint32 class_id = 0;
    QString class_name;
    qint32 normal = 0;
    qint32 be_late = 0;
    qint32 leave_early = 0;
    qint32 ask_for_leave = 0;
    qint32 missing_card = 0;
    qint32 grade_type_id = 0;

    static ClassCountsModel fromDictionary(const QVariantMap& d);
    // Keyed archive: every field under its own name.
    QVariantMap encodeWithCoder() const;
    static ClassCountsModel initWithCoder(const QVariantMap& coder);
};
