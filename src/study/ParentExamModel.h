/*
 * Turns reply dictionaries into plain values: the list model walks the array and has each entry
 * read by the exam model. Nothing is checked for completeness here.
 */
#pragma once
// One exam of a parent's exam list (6/1), and the list reply itself.
#include "study/ExamValue.h"

#include <QList>
#include <optional>

struct ParentExamModel {
    QString name;
    QString exam_type;
    QString exam_start;
    QString exam_over;
    QVariant row_id;
    QVariant exam_id;
    QVariant class_count;
    QVariant result_published;

    static ParentExamModel fromDictionary(const QVariantMap& d)
    {
        // The values are matched to the fields by position, so this order must follow the
        // declarations: four texts, then four numbers. Swapping two fields of one type would
        // compile and mix up their contents.
        return {ExamValue::text(d, "name"),          ExamValue::text(d, "exam_type"),
                ExamValue::text(d, "exam_start"),    ExamValue::text(d, "exam_over"),
                ExamValue::number(d, "row_id"),      ExamValue::number(d, "exam_id"),
                ExamValue::number(d, "class_count"), ExamValue::number(d, "result_published")};
    }
};

struct ParentExamListModel {
    // Unset when the reply holds no usable list, but set and empty when the list came with no
    // entries.
    std::optional<QList<ParentExamModel>> examParentGetListEntityResult;

    static ParentExamListModel fromDictionary(const QVariantMap& context)
    {
        ParentExamListModel model;
        const QVariant list = context.value(QStringLiteral("examParentGetListEntityResult"));
        if (list.canConvert<QVariantList>() && !ReplyValue::isNone(list)) {
            QList<ParentExamModel> exams;
            for (const QVariant& v : list.toList()) {
                // An entry that is not a dictionary becomes an empty map and still adds an exam,
                // so rows keep the reply's count.
                exams.append(ParentExamModel::fromDictionary(v.toMap()));
            }
            model.examParentGetListEntityResult = exams;
        }
        return model;
    }
};
