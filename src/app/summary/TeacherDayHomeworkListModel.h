#pragma once
// The reply context of the teacher's homework list of one day (5/2).
#include "app/summary/TeacherDayHomeworkModel.h"

#include <QList>

struct TeacherDayHomeworkListModel {
    QList<TeacherDayHomeworkModel> homeworkTeacherGetEntityResult;

    // Elements that are not objects are skipped.
    static TeacherDayHomeworkListModel fromDictionary(const QVariantMap& context);
};
