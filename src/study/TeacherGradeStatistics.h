#pragma once
// The statistics of one class in one exam (an entry of 6/10), and the statistics reply.
#include "session/SaturatingCount.h"

#include "study/ExamValue.h"

#include <QList>

struct TeacherGradeStatistics {
    QVariant class_id;
    QVariant exam_id;
    QVariant grade_id;
    QVariant grade_type_id;
    QVariant rowid;
    QString class_name;
    QString exam_name;
    QString exam_type_name;
    QString grade_name;
    QVariant totalPersonNum;     // should sit the exam
    QVariant realPersonNum;      // sat it
    QVariant fail;               // failed
    QVariant excellentPersonNum; // excellent results
    QVariant averageScore;
    QVariant maxScore;
    QVariant minScore;
    QVariant fullScorePersonNum;
    QVariant zeroScorePersonNum;

    // Who should have sat the exam and did not; computed, never taken from the reply.
    qint64 absentPersonNum() const
    {
        return SaturatingCount::minus(totalPersonNum.toLongLong(), realPersonNum.toLongLong());
    }

    static TeacherGradeStatistics fromDictionary(const QVariantMap& d);
    QVariantMap dictionary() const;
};

struct TeacherGradeStatisticsArrayModel {
    QList<TeacherGradeStatistics> examTeacherAskForStatisticsInfoEntityResult;

    static TeacherGradeStatisticsArrayModel fromDictionary(const QVariantMap& context)
    {
        TeacherGradeStatisticsArrayModel model;
        for (const QVariant& v :
             context.value(QStringLiteral("examTeacherAskForStatisticsInfoEntityResult"))
                 .toList()) {
            model.examTeacherAskForStatisticsInfoEntityResult.append(
                TeacherGradeStatistics::fromDictionary(v.toMap()));
        }
        return model;
    }

    // The name of the class at row as a teacher tells it from the exam's other classes: its
    // own, with its grade's before it when another class of the list has the same name
    // (classes of two grades are often both "(1)班").
    QString classLabel(int row) const;
};
