#pragma once
// Timetable entries: one lesson as the week screen reads it (all texts), one lesson as the
// summary card reads it (numbers), and a parent's timetable reply (8/1).
#include "study/ExamValue.h"

#include <QList>

struct TimetableModel {
    QString study_id;
    QString name;
    QString class_id;
    QString day; // "1" Monday ... "7" Sunday
    QString class_hour;

    static TimetableModel fromDictionary(const QVariantMap& d)
    {
        return {ExamValue::text(d, "study_id"), ExamValue::text(d, "name"),
                ExamValue::text(d, "class_id"), ExamValue::text(d, "day"),
                ExamValue::text(d, "class_hour")};
    }
};

struct SummaryLessonModel {
    QVariant study_id;
    QVariant class_id;
    QVariant day; // 1 Monday ... 7 Sunday
    QVariant class_hour;
    QString name;

    static SummaryLessonModel fromDictionary(const QVariantMap& d)
    {
        return {ExamValue::number(d, "study_id"), ExamValue::number(d, "class_id"),
                ExamValue::number(d, "day"), ExamValue::number(d, "class_hour"),
                ExamValue::text(d, "name")};
    }
    static QList<SummaryLessonModel> listFrom(const QVariant& list)
    {
        QList<SummaryLessonModel> lessons;
        for (const QVariant& v : list.toList()) {
            lessons.append(fromDictionary(v.toMap()));
        }
        return lessons;
    }
};

struct ParentTimetableModel {
    QList<SummaryLessonModel> context;
};
