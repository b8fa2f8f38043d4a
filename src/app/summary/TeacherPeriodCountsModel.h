#pragma once
// Counts of one attendance period of a teacher's classes: late, left early, normal, missing
// swipe and on leave. Fields are the reply's numbers (an invalid QVariant when absent).
#include <QVariant>
#include <QVariantMap>

struct TeacherPeriodCountsModel {
    QVariant be_late;
    QVariant leave_early;
    QVariant normal;
    QVariant missing_card;
    QVariant ask_for_leave;

    static TeacherPeriodCountsModel fromDictionary(const QVariantMap& dictionary);
};
