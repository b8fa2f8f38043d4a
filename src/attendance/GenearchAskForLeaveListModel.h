#pragma once
// One leave note as a summary card reads it: the student, the student's class and the reason.
#include <QString>
#include <QVariantMap>

struct GenearchAskForLeaveListModel {
    QString student_name;
    qint32 class_id = 0;
    QString remark;

    static GenearchAskForLeaveListModel fromDictionary(const QVariantMap& d)
    {
        return {d.value(QStringLiteral("student_name")).toString(),
                d.value(QStringLiteral("class_id")).toInt(),
                d.value(QStringLiteral("remark")).toString()};
    }
};
