#pragma once
// The teacher's buildings and rooms kept in the selection holder (permissionInDormi), which
// the dormitory query form loads and the room choosers mark in place; plus the copies and
// restores those choosers need to undo a visit.
#include "attendance/AttendanceRequests.h"

namespace DormitoryBuildingList
{
using Buildings = AttendanceRequests::DormiGroupList;
using Building = std::shared_ptr<TeacherBuildingModel>;

// The holder's buildings (none when not loaded); the very objects, not copies.
Buildings shared();
// True when the holder has at least one building loaded.
bool isLoaded();
void setShared(const Buildings& buildings);
// Forgets the loaded rooms and their marks.
void clear();

// New objects with the same fields and marks.
Building copy(const Building& building);
Buildings copy(const Buildings& buildings);
// Puts the marks of saved back onto target's own objects, so that every holder of those
// objects sees the restored choice.
void restoreMarks(const Building& target, const Building& saved);
void restoreMarks(const Buildings& target, const Buildings& saved);

// Every chosen room, building by building, rooms in their order.
AttendanceRequests::RoomList chosenRooms(const Buildings& buildings);
int chosenCount(const Building& building);
} // namespace DormitoryBuildingList
