#pragma once
// The reply context of the teacher's homework list of one day (5/2).
#include "app/summary/CGMainHomeworkModel.h"

#include <QList>

struct CGMainHomeworkResultModel {
    QList<CGMainHomeworkModel> homeworkTeacherGetEntityResult;

    // Elements that are not objects are skipped.
    static CGMainHomeworkResultModel fromDictionary(const QVariantMap& context);
};
