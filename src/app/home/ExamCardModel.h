#pragma once
// The exam list reply context as the exam card reads it: the parent's or the teacher's list
// of exams, each with its "name" and "exam_start" (yyyy-MM-ddTHH:mm:ss).
#include <QVariantList>
#include <QVariantMap>
#include <optional>

struct ExamCardModel {
    std::optional<QVariantList> examParentGetListEntityResult;
    std::optional<QVariantList> examTeacherGetListEntityResult;

    // A missing key or a null leaves the list unset.
    static ExamCardModel fromDictionary(const QVariantMap& context);
};
