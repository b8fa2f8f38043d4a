/*
 * Turns a list of score points into the script literal for the chart page, keeping their order.
 * The name, identity and years go through scriptString, the scale and scores through numberText.
 */
#include "study/ExamChartHistory.h"

#include "study/ExamValue.h"

QString ExamChartHistory::chartText(const QString& name, const QString& identity,
                                    const QVariant& scale, const QList<Point>& points)
{
    if (points.isEmpty()) {
        return {};
    }
    QString text = QStringLiteral("{ \"Name\": ") + ExamValue::scriptString(name) +
                   QStringLiteral(",\"Identity\": ") + ExamValue::scriptString(identity) +
                   QStringLiteral(",\"Type\": ") + ExamValue::numberText(scale) +
                   QStringLiteral(",\"Scores\": [");
    for (qsizetype i = 0; i < points.size(); ++i) {
        if (i > 0) {
            text += QLatin1Char(',');
        }
        // Works on a copy, so the point keeps its text: "2020-01-02T08:00" goes out as "2020-01-02
        // 08:00".
        QString year = points[i].year;
        year.replace(QLatin1Char('T'), QLatin1Char(' '));
        text += QStringLiteral("{'year':") + ExamValue::scriptString(year) +
                QStringLiteral(",'score':") + ExamValue::numberText(points[i].score) +
                QLatin1Char('}');
    }
    return text + QStringLiteral("]}");
}
