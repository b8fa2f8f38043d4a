/*
 * Reads a student's total scores from a reply and turns them into chart text, one point of date
 * and total for each exam, in the reply's order.
 */
#include "study/TotalScoreHistoryModel.h"

TotalScoreHistoryModel TotalScoreHistoryModel::fromDictionary(const QVariantMap& context)
{
    TotalScoreHistoryModel model;
    model.max_score = ExamValue::number(context, "max_score");
    const QVariant list = context.value(QStringLiteral("examResultAllSumEntityResult"));
    // A missing list leaves the optional unset, while an empty one is stored as empty;
    // getExamChartInfo returns an empty string for both.
    if (!ReplyValue::isNone(list)) {
        QList<StudentSumGradeModel> entries;
        for (const QVariant& v : list.toList()) {
            entries.append(StudentSumGradeModel::fromDictionary(v.toMap()));
        }
        model.examResultAllSumEntityResult = entries;
    }
    return model;
}

QString TotalScoreHistoryModel::getExamChartInfo()
{
    const QList<StudentSumGradeModel> entries =
        examResultAllSumEntityResult.value_or(QList<StudentSumGradeModel>());
    QList<Point> points;
    for (const auto& entry : entries) {
        points.append({entry.exam_start(), entry.total});
    }
    // Must come before first() below, which requires a non-empty list. The names are taken from
    // the first entry alone.
    if (points.isEmpty()) {
        return {};
    }
    return chartText(entries.first().real_name, entries.first().study_name, max_score, points);
}
