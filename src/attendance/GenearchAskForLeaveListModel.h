/*
 * Holds one leave note as plain values, built either from a few known fields or from a reply's
 * dictionary. Numbers start at 0, so a fresh note counts as waiting.
 */
#pragma once
// One leave note (16/1 lists, 16/6 detail).
#include <QString>
#include <QVariantMap>
#include <utility>

struct GenearchAskForLeaveListModel {
    GenearchAskForLeaveListModel() = default;
    // Sets three fields; the others keep their initial values, so id stays 0.
    GenearchAskForLeaveListModel(QString studentName, qint32 classId, QString reason)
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
    // A mark kept on this side: fromDictionary does not read it, so a parsed note starts unchosen.
    bool choose = false;

    bool isChoose() const { return choose; }

    // A missing key gives an empty text or 0, with no error. For example, {"id": "12"} gives id 12
    // and status 0, which reads as waiting.
    static GenearchAskForLeaveListModel fromDictionary(const QVariantMap& d)
    {
        GenearchAskForLeaveListModel m;
        const auto text = [&d](const char* k) { return d.value(QLatin1String(k)).toString(); };
        const auto num = [&d](const char* k) { return d.value(QLatin1String(k)).toInt(); };
        m.student_name = text("student_name");
        m.class_id = num("class_id");
        m.remark = text("remark");
        m.id = num("id");
        m.status = num("status");
        m.uid_student = num("uid_student");
        m.uid_auditing = num("uid_auditing");
        m.auditer_name = text("auditer_name");
        m.start_time = text("start_time");
        m.end_time = text("end_time");
        m.leave_date = text("leave_date");
        m.tel = text("tel");
        return m;
    }
};
