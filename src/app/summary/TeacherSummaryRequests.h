#pragma once
// Requests for a teacher's home summaries: the latest attendance counts, the latest notice or
// message, the first class's timetable, today's homework of the first class and the teacher's
// latest homework. Each calls its block once, on the main thread, while owner (if any) lives.
// The attendance and message summaries load without a waiting overlay: a home that refreshes
// them on every appearance shows its own pull header meanwhile, and a silent service must not
// cover its buttons for the minute a reply may take.
#include "app/summary/LatestAttendanceModel.h"
#include "app/summary/TeacherDayHomeworkListModel.h"
#include "app/summary/TeacherLatestHomeworkModel.h"
#include "net/Reply.h"
#include "session/UserIdentity.h"
#include "study/TeacherTimetableModel.h"

#include <QObject>
#include <memory>

class TeacherSummaryRequests
{
public:
    template <typename Model> using Block = ResultBlock<Model>;

    TeacherSummaryRequests() = delete;

    // 4/17 with the attendance type for identity; always a model (empty without a reply).
    static void requestLastAttendanceWithType(QObject* owner,
                                              const std::shared_ptr<UserIdentity>& identity,
                                              int attendanceType,
                                              Block<LatestAttendanceModel> block);
    // 3/31: identity's latest summary of messageType (2 notices, 1 messages); the reply's
    // context dictionary, none when it is missing or empty.
    static void requestLatestMessageWithType(QObject* owner,
                                             const std::shared_ptr<UserIdentity>& identity,
                                             int messageType, Block<QVariantMap> block);
    // The session identity's classes (7/2), then 8/2 for the first; no class: no value, no error.
    static void requestTimeTableWithBlock(QObject* owner, Block<TeacherTimetableModel> block);
    // The classes, then 5/2 for today and the first class; no class: no value, no error.
    static void requestHomeWorkWithBlock(QObject* owner, Block<TeacherDayHomeworkListModel> block);
    // 5/9; a reply without a context gives no model.
    static void requestTeacherHomeworkWithBlock(QObject* owner,
                                                Block<TeacherLatestHomeworkModel> block);
};
