#pragma once
// One building with the teacher's rooms in it, as the dormitory choosers show and mark it.
// Main thread only.
#include "session/TeacherRoomModel.h"

#include <QList>

struct TeacherBuildingModel {
    QList<std::shared_ptr<TeacherRoomModel>> group;
    QString groupName; // "%@栋" with the building's name
    qint32 groupAllDromi = 0;
    bool choose = false;

    bool isChoose() const { return choose; }

    QVariantMap encodeWithCoder() const;
    static std::shared_ptr<TeacherBuildingModel> initWithCoder(const QVariantMap& coder);
};
