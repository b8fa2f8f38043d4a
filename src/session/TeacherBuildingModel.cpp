/*
 * Turns a building and its rooms into a plain map and back. Going through both steps yields new
 * room objects, so a mark set in the copy does not reach the original.
 */
#include "session/TeacherBuildingModel.h"

#include <QVariantList>

QVariantMap TeacherBuildingModel::encodeWithCoder() const
{
    QVariantList rooms;
    for (const auto& room : group) {
        // Rooms keep their order; group must hold no null pointer, since each entry is
        // dereferenced here.
        rooms.append(room->encodeWithCoder());
    }
    return {{QStringLiteral("group"), rooms},
            {QStringLiteral("groupName"), groupName},
            {QStringLiteral("groupAllDromi"), groupAllDromi},
            {QStringLiteral("choose"), choose}};
}

std::shared_ptr<TeacherBuildingModel> TeacherBuildingModel::initWithCoder(const QVariantMap& coder)
{
    auto building = std::make_shared<TeacherBuildingModel>();
    // An absent "group" key reads as an empty list and gives a building without rooms.
    for (const QVariant& room : coder.value(QStringLiteral("group")).toList()) {
        building->group.append(TeacherRoomModel::initWithCoder(room.toMap()));
    }
    building->groupName = coder.value(QStringLiteral("groupName")).toString();
    building->groupAllDromi = coder.value(QStringLiteral("groupAllDromi")).toInt();
    building->choose = coder.value(QStringLiteral("choose")).toBool();
    return building;
}
