/*
 * Turns one map of a student list into a plain struct.
 */
#pragma once
// One student of a class, offered when a teacher writes a leave note (16/5).
#include <QString>
#include <QVariantMap>

struct ClassInStudentInfoModel {
    qint32 uid = 0;
    QString real_name;
    QString study_num;
    qint32 class_id = 0;
    QString class_name;
    qint32 grade_id = 0;
    QString grade_name;

    static ClassInStudentInfoModel fromDictionary(const QVariantMap& d)
    {
        // The braces fill the fields by position, so these values must keep the order of the
        // declarations above. An absent key gives an invalid QVariant, which reads as 0 or an
        // empty string.
        return {d.value(QStringLiteral("uid")).toInt(), d.value(QStringLiteral("real_name")).toString(),
                d.value(QStringLiteral("study_num")).toString(),
                d.value(QStringLiteral("class_id")).toInt(),
                d.value(QStringLiteral("class_name")).toString(),
                d.value(QStringLiteral("grade_id")).toInt(),
                d.value(QStringLiteral("grade_name")).toString()};
    }
};
