#pragma once
// The parameters of the latest-attendance request as a model.
#include <QVariant>

struct LatestAttendanceParamModel {
    QVariant school_id;
    QVariant uid;
    QVariant attendance_type;
};
