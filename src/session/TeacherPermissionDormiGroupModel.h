#pragma once
// One building with the teacher's rooms in it, as the dormitory choosers show and mark it.
// Main thread only.
#include "session/TeacherPermissionDormiModel.h"

#include <QList>

struct TeacherPermissionDormiGroupModel {
    QList<std::shared_ptr<TeacherPermissionDormiModel>> group;
    QString groupName; // "%@栋" with the building's name
    qint32 groupAllDromi = 0;
    bool choose = false;

    bool isChoose() const { return choose; }

    QVariantMap encodeWithCoder() const;
    static std::shared_ptr<TeacherPermissionDormiGroupModel>
    initWithCoder(const QVariantMap& coder);
};
