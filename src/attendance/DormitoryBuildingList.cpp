/*
 * Reads and replaces the dormitory buildings kept in the shared selection holder, and copies,
 * restores and collects the choice marks on them. shared() hands out pointers to the held objects,
 * so a mark set through one is seen by all who hold it. To undo marks, a caller takes a copy first
 * and later gives it to restoreMarks.
 */
#include "attendance/DormitoryBuildingList.h"

#include "platform/Archive.h"
#include "session/TeacherSharedSelections.h"

namespace DormitoryBuildingList
{

Buildings shared()
{
    Buildings buildings;
    const auto held = TeacherSharedSelections::shareInstance().permissionInDormi();
    for (const QVariant& entry : held.value_or(QVariantList())) {
        // An entry of another type converts to a null pointer and is skipped, so the result holds
        // no nulls.
        if (auto building = entry.value<Building>()) {
            buildings.append(building);
        }
    }
    return buildings;
}

bool isLoaded()
{
    return !shared().isEmpty();
}

void setShared(const Buildings& buildings)
{
    QVariantList list;
    for (const Building& building : buildings) {
        list.append(QVariant::fromValue(building));
    }
    TeacherSharedSelections::shareInstance().setPermissionInDormi(list);
}

void clear()
{
    TeacherSharedSelections::shareInstance().setPermissionInDormi(std::nullopt);
}

Building copy(const Building& building)
{
    if (!building) {
        return nullptr;
    }
    // The archive round trip builds a separate object; copying the shared_ptr would only add an
    // owner to the same one.
    const auto coder = Archive::decode(Archive::encode(building->encodeWithCoder()));
    return TeacherBuildingModel::initWithCoder(coder.value_or(QVariantMap()));
}

Buildings copy(const Buildings& buildings)
{
    Buildings copies;
    for (const Building& building : buildings) {
        // A null entry stays in the list as null, which keeps positions aligned for restoreMarks.
        copies.append(copy(building));
    }
    return copies;
}

void restoreMarks(const Building& target, const Building& saved)
{
    if (!target || !saved) {
        return;
    }
    target->choose = saved->choose;
    // Rooms are paired by position, not by id, so both sides need the same order. With 5 rooms and
    // 3 saved, the last two keep their marks.
    for (qsizetype i = 0; i < target->group.size() && i < saved->group.size(); ++i) {
        target->group[i]->choose = saved->group.at(i)->choose;
    }
}

void restoreMarks(const Buildings& target, const Buildings& saved)
{
    for (qsizetype i = 0; i < target.size() && i < saved.size(); ++i) {
        restoreMarks(target.at(i), saved.at(i));
    }
}

AttendanceRequests::RoomList chosenRooms(const Buildings& buildings)
{
    AttendanceRequests::RoomList rooms;
    for (const Building& building : buildings) {
        for (const auto& room : building->group) {
            if (room->choose) {
                rooms.append(room);
            }
        }
    }
    return rooms;
}

int chosenCount(const Building& building)
{
    int count = 0;
    for (const auto& room : building->group) {
        count += room->choose ? 1 : 0;
    }
    return count;
}

} // namespace DormitoryBuildingList
