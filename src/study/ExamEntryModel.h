#pragma once
// One exam of the exam list (6/1, 6/3): its texts read as "" while the reply had none.
#include "study/ExamValue.h"

#include <QList>

struct ExamEntryModel {
    QString name;
    QString exam_type;
    QString exam_start;
    QVariant row_id;
    QVariant exam_id;
    QVariant class_count;
    QVariant result_published; // 1 published, 0 not yet

    static ExamEntryModel fromDictionary(const QVariantMap& d)
    {
        return {ExamValue::text(d, "name"),
                ExamValue::text(d, "exam_type"),
                ExamValue::text(d, "exam_start"),
                ExamValue::number(d, "row_id"),
                ExamValue::number(d, "exam_id"),
                ExamValue::number(d, "class_count"),
                ExamValue::number(d, "result_published")};
    }
    // The exams under key of a list reply's context, in the order sent (none without the key).
    static QList<ExamEntryModel> listFrom(const QVariantMap& context, const QString& key)
    {
        QList<ExamEntryModel> list;
        for (const QVariant& v : context.value(key).toList()) {
            list.append(fromDictionary(v.toMap()));
        }
        return list;
    }
};
