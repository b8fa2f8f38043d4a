#pragma once
// One leave note (16/1 lists, 16/6 detail). The first three fields lead so that a summary card
// can be built from them alone.
#include <QString>
#include <QVariantMap>
#include <utility>

struct LeaveNoteModel {
    LeaveNoteModel() = default;
    LeaveNoteModel(QString studentName, qint32 classId, QString reason)
        : student_name(std::move(studentName)), class_id(classId), remark(std::move(reason))
    {
    }

    QString student_name;
    qint32 class_id = 0;
    QString remark;
    qint32 id = 0;
    qint32 status = 0; // 0 waiting, 1 agreed, 2 refused
    qint32 uid_student = 0;
    qint32 uid_auditing = 0;
    QString auditer_name;
    QString start_time;
    QString end_time;
    QString leave_date; // date and time joined by a T, as sent
    QString tel;
    bool choose = false;

    bool isChoose() const { return choose; }

    static LeaveNoteModel fromDictionary(const QVariantMap& d);
};
