/*
 * Builds one subject's score history from a reply and turns it into the text its chart is drawn
 * from. The full marks are settled only when first asked for, so the chart text goes through
 * type() and not the stored value.
 */
#include "study/SubjectScoreHistoryModel.h"

SubjectScoreHistoryModel SubjectScoreHistoryModel::fromDictionary(const QVariantMap& context)
{
    SubjectScoreHistoryModel model;
    model.ExamType = ExamValue::number(context, "ExamType");
    model.m_type = ExamValue::number(context, "type");
    // A list that counts as none leaves the optional unset, which keeps it apart from a list sent
    // empty; the readers below treat both as no entries.
    const QVariant list = context.value(QStringLiteral("examGetAllResultForCoursesEntityResult"));
    if (!ReplyValue::isNone(list)) {
        model.examGetAllResultForCoursesEntityResult = StudentExamDetailModel::listFrom(list);
    }
    return model;
}

QVariant SubjectScoreHistoryModel::type()
{
    if (!m_type.isValid()) {
        QVariant greatest;
        for (const auto& entry :
             examGetAllResultForCoursesEntityResult.value_or(QList<StudentExamDetailModel>())) {
            // Entries without full marks are passed over: 100, none, 150 gives 150.
            if (entry.max_score.isValid() &&
                (!greatest.isValid() || entry.max_score.toDouble() > greatest.toDouble())) {
                greatest = entry.max_score;
            }
        }
        m_type = greatest;
    }
    return m_type;
}

QString SubjectScoreHistoryModel::getExamChartInfo()
{
    const QList<StudentExamDetailModel> entries =
        examGetAllResultForCoursesEntityResult.value_or(QList<StudentExamDetailModel>());
    QList<Point> points;
    for (const auto& entry : entries) {
        points.append({entry.exam_start(), entry.result});
    }
    if (points.isEmpty()) {
        return {};
    }
    // The names come from the first entry, which exists because points is not empty.
    return chartText(entries.first().real_name, entries.first().study_name, type(), points);
}
