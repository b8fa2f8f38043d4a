#pragma once
// One student's scores in one subject over all exams (6/5 with a non-zero "ExamType").
#include "study/ExamChartHistory.h"
#include "study/StudentExamDetailModel.h"

#include <optional>

class SubjectScoreHistoryModel : public ExamChartHistory
{
public:
    QVariant ExamType;
    std::optional<QList<StudentExamDetailModel>> examGetAllResultForCoursesEntityResult;

    static SubjectScoreHistoryModel fromDictionary(const QVariantMap& context);

    // The chart's full marks: as sent, else the greatest max_score of the entries, computed on
    // the first read and kept.
    QVariant type();
    void setType(const QVariant& value) { m_type = value; }

    QString getExamChartInfo() override;

private:
    QVariant m_type;
};
