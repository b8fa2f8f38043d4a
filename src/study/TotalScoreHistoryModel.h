#pragma once
// One student's total scores over all joint exams (6/5 with "ExamType" 0 or none).
#include "study/ExamChartHistory.h"
#include "study/ExamValue.h"

#include <QList>
#include <optional>

struct StudentSumGradeModel {
    QVariant uid;
    QVariant total;
    QString real_name;
    QString study_name;
    QString stored_exam_start;
    QString exam_name;
    QString exam_type_name;

    // The exam's date: the first ten characters of what was sent, never past its end.
    QString exam_start() const { return ExamValue::dateOf(stored_exam_start); }

    static StudentSumGradeModel fromDictionary(const QVariantMap& d)
    {
        return {ExamValue::number(d, "uid"),         ExamValue::number(d, "total"),
                ExamValue::text(d, "real_name"),     ExamValue::text(d, "study_name"),
                ExamValue::text(d, "exam_start"),    ExamValue::text(d, "exam_name"),
                ExamValue::text(d, "exam_type_name")};
    }
};

class TotalScoreHistoryModel : public ExamChartHistory
{
public:
    QVariant max_score;
    std::optional<QList<StudentSumGradeModel>> examResultAllSumEntityResult;

    static TotalScoreHistoryModel fromDictionary(const QVariantMap& context);

    QString getExamChartInfo() override;
};
