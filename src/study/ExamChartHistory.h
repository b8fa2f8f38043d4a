#pragma once
// A student's score history (reply of 6/5), as the trend chart page reads it: either the scores
// of one subject or the total scores of the joint exams.
#include <QString>
#include <QVariant>

class ExamChartHistory
{
public:
    virtual ~ExamChartHistory() = default;

    // The object literal handed to the chart page's draw(): Name, Identity, Type (the score
    // axis's top) and Scores [{year, score}] in the order sent; "" without entries. Texts from
    // the service go in as escaped string literals and missing values as "" or 0, so the
    // literal stays valid script whatever the reply held.
    virtual QString getExamChartInfo() = 0;

protected:
    struct Point {
        QString year;
        QVariant score;
    };
    static QString chartText(const QString& name, const QString& identity, const QVariant& scale,
                             const QList<Point>& points);
};
