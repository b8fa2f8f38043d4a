#pragma once
// What a drill-down from a results screen was opened on (the whole state page, one grade or
// building, one class or room) and the ids and header lines its lists send and show.
#include "attendance/BuildingCountsModel.h"
#include "attendance/GroupCountsModel.h"
#include "session/TeacherSharedSelections.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>

template <class Group, class Unit> struct DrillDown {
    int lookType = 0; // 0 every row of a state, 1 one group, 2 one class or room
    QList<Group> originalArrays;
    Group groupModel;
    Unit model;
    QString currentDate;
    TeacherSharedSelections::TimeList curretTimeIv;
    int state = 0; // the attendance result code

    QString firstBucketName() const
    {
        return curretTimeIv.isEmpty() ? QString() : curretTimeIv.first()->name();
    }
    qint64 firstBucketId() const { return curretTimeIv.isEmpty() ? 0 : curretTimeIv.first()->id(); }
};

using DailyDrillDown = DrillDown<GroupCountsModel, ClassCountsModel>;
using DormiDrillDown = DrillDown<BuildingCountsModel, RoomCountsModel>;

namespace DrillDownValues
{
// The results screen hands its values over as properties of these names before the list
// loads; true when name was one of them.
template <class Group, class Unit>
bool applyProperty(DrillDown<Group, Unit>& d, const QObject* screen, const QByteArray& name)
{
    const QVariant value = screen->property(name.constData());
    if (name == "lookType") {
        d.lookType = value.toInt();
    } else if (name == "originalArrays") {
        d.originalArrays = qvariant_cast<QList<Group>>(value);
    } else if (name == "groupModel") {
        d.groupModel = qvariant_cast<Group>(value);
    } else if (name == "model") {
        d.model = qvariant_cast<Unit>(value);
    } else if (name == "currentDate") {
        d.currentDate = value.toString();
    } else if (name == "curretTimeIv") {
        d.curretTimeIv = qvariant_cast<TeacherSharedSelections::TimeList>(value);
    } else if (name == "state") {
        d.state = value.toInt();
    } else {
        return false;
    }
    return true;
}

// One class bare, a grade's classes each followed by a comma, the whole page's classes
// separated by commas with none at either end.
QString dailyClassIds(const DailyDrillDown& d);
// "%@%@ %@" for a class, "%@ %@" for a grade, "全校学生 %@" for the page, with bucketName.
QString dailyLabel(const DailyDrillDown& d, const QString& bucketName);
// The dormitory results screen's chosen classes, each followed by a comma.
QString dormiClassIds();
// One room bare, a building's or the page's rooms each followed by a comma.
QString dormiRoomIds(const DormiDrillDown& d);
// "全部宿舍", the building's name, or building and room.
QString dormiTitle(const DormiDrillDown& d);
// The context of one page of a state's students: 4/8 daily, 4/12 dormitory.
QVariantMap dailyStudentsContext(const QString& uid, const QString& classIds, int state,
                                 const QString& date, const QVariant& attendanceId, int pageSize,
                                 int pageIndex);
QVariantMap dormiStudentsContext(const QString& classIds, const QString& roomIds, int state,
                                 const QString& date, const QVariant& attendanceId, int pageSize,
                                 int pageIndex);
// BaseUser's resText and the identity's uid and school_id.
QString resText();
QString identityUid();
QVariant schoolId();
} // namespace DrillDownValues
