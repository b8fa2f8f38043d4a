#pragma once
// One subject result of one student (entries of 6/2 and of a subject history, 6/5), and the
// results of one student in one exam (6/2).
#include "study/ExamValue.h"

#include <QList>

struct StudentExamDetailModel {
    QVariant result;
    QVariant uid;
    QVariant study_id;
    QVariant max_score;
    QVariant rank_num;
    QVariant exam_id;
    QString real_name;
    QString study_name;
    QString exam_type_name;
    QString stored_exam_start;

    // The exam's date: the first ten characters of what was sent, never past its end.
    QString exam_start() const { return ExamValue::dateOf(stored_exam_start); }

    static StudentExamDetailModel fromDictionary(const QVariantMap& d)
    {
        return {ExamValue::number(d, "result"),       ExamValue::number(d, "uid"),
                ExamValue::number(d, "study_id"),     ExamValue::number(d, "max_score"),
                ExamValue::number(d, "rank_num"),     ExamValue::number(d, "exam_id"),
                ExamValue::text(d, "real_name"),      ExamValue::text(d, "study_name"),
                ExamValue::text(d, "exam_type_name"), ExamValue::text(d, "exam_start")};
    }
    static QList<StudentExamDetailModel> listFrom(const QVariant& list)
    {
        QList<StudentExamDetailModel> entries;
        for (const QVariant& v : list.toList()) {
            entries.append(fromDictionary(v.toMap()));
        }
        return entries;
    }
};

struct StudentExamDetailModelList {
    QVariant sum_result;
    QVariant sum_result_rank;
    QVariant exam_id;
    QList<StudentExamDetailModel> examGetStudentExamDetailEntityResult;

    static StudentExamDetailModelList fromDictionary(const QVariantMap& context)
    {
        return {ExamValue::number(context, "sum_result"),
                ExamValue::number(context, "sum_result_rank"),
                ExamValue::number(context, "exam_id"),
                StudentExamDetailModel::listFrom(
                    context.value(QStringLiteral("examGetStudentExamDetailEntityResult")))};
    }
};
