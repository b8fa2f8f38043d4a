/*
 * Turns the reply for a class's results table into typed values. The table model reads its own
 * three numbers, then hands each list entry to the row struct, which picks its fields out of the
 * entry's map. Both steps are static and keep nothing between calls.
 */
#pragma once
// One row of a class's results table (6/4), and the table reply.
#include "study/ExamValue.h"

#include <QList>

struct StudentGradeDetail {
    QString exam_name;
    QString exam_type_name; // "统考" marks a joint exam
    QString real_name;
    QString study_name; // "多科目" marks a row over several subjects
    QVariant class_id;
    QVariant exam_result_type; // full marks of the subject
    QVariant rank;
    QVariant row_id;
    QVariant study_id;
    QVariant total;
    QVariant uid;

    static StudentGradeDetail fromDictionary(const QVariantMap& d)
    {
        // The values are matched to the fields by position, four strings and then seven variants,
        // so this list must follow the declaration order; two swapped fields of one type would
        // still compile.
        return {ExamValue::text(d, "exam_name"),  ExamValue::text(d, "exam_type_name"),
                ExamValue::text(d, "real_name"),  ExamValue::text(d, "study_name"),
                ExamValue::number(d, "class_id"), ExamValue::number(d, "exam_result_type"),
                ExamValue::number(d, "rank"),     ExamValue::number(d, "row_id"),
                ExamValue::number(d, "study_id"), ExamValue::number(d, "total"),
                ExamValue::number(d, "uid")};
    }
};

struct TeacherCheckGradeDetailModel {
    QVariant class_id;
    QVariant exam_id;
    QVariant current_page;
    QList<StudentGradeDetail> examTeacherGetDetailEntityResult;

    static TeacherCheckGradeDetailModel fromDictionary(const QVariantMap& context)
    {
        TeacherCheckGradeDetailModel model{ExamValue::number(context, "class_id"),
                                           ExamValue::number(context, "exam_id"),
                                           ExamValue::number(context, "current_page"),
                                           {}};
        // A missing list gives no rows. An entry that is no map still adds a row, built from an
        // empty map.
        for (const QVariant& v :
             context.value(QStringLiteral("examTeacherGetDetailEntityResult")).toList()) {
            model.examTeacherGetDetailEntityResult.append(
                StudentGradeDetail::fromDictionary(v.toMap()));
        }
        return model;
    }
};
