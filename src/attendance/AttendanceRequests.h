#pragma once
// Builds the attendance and leave requests and turns their replies into the lists the screens
// show. The teacher's classes and the time buckets these requests default to are loaded by the
// session's TeacherSelectionRequests. Main thread only.
//
// Success blocks are not tied to a screen: callers that touch one wrap them with
// Request::tie. The failure block runs once when no reply arrived (the request layer has
// already shown its alert) or when the request could not be built (it is then not sent); a
// cancelled request calls neither.
#include "attendance/ChildDormitoryPlaceModel.h"
#include "attendance/ParentSwipeModel.h"
#include "attendance/StudentSwipeModel.h"
#include "net/Reply.h"
#include "platform/Error.h"
#include "session/LeaveNoteModel.h"
#include "session/TeacherBuildingModel.h"
#include "session/TeacherSharedSelections.h"
#include "session/UnitStudentSwipeModel.h"

#include <QObject>
#include <QVariantList>
#include <functional>

class AttendanceRequests
{
public:
    using ListBlock = std::function<void(const QVariantList& list)>;
    // Called when an exchange fails (the request layer has shown its alert) or when there is
    // nothing to ask, so a screen waiting on the answer can stop waiting.
    using FailureBlock = std::function<void(const Error& error)>;

    using RoomList = QList<std::shared_ptr<TeacherRoomModel>>;
    using DormiGroupList = QList<std::shared_ptr<TeacherBuildingModel>>;
    using DormiBlock = std::function<void(const DormiGroupList& buildings)>;
    using LeaveList = QList<LeaveNoteModel>;
    using LeaveBlock = std::function<void(const LeaveList& notes)>;
    // One of the five result groups of a class's or room's students: state is the result code.
    struct StateGroup {
        int state = 0;
        QList<UnitStudentSwipeModel> stateArrays;
    };
    using StateList = QList<StateGroup>;
    using StateBlock = std::function<void(const StateList& states)>;

    // The domain of the failures the builder reports itself.
    static QString errorDomain() { return QStringLiteral("com.attendance.request"); }
    enum ErrorCode { NoReply = 1, NothingToAsk = 2 };

    AttendanceRequests() = delete;

    // 4/7: per-class counts of the classes (none: all of the holder's) in the first bucket
    // (none: the holder's daily buckets), sorted by grade type, grade name and class name.
    static void requestDailyAttendanceResult(const QString& date,
                                             const TeacherSharedSelections::TimeList& buckets,
                                             const TeacherSharedSelections::ClassList& classes,
                                             ListBlock success, FailureBlock failure);
    // 4/14: all of the teacher's rooms, grouped by building.
    static void requestPermissionsAllDormitorySuccess(DormiBlock success, FailureBlock failure);
    // 4/9: the rooms of the classes, grouped by building.
    static void
    requestClassPermissionsAllDormitory(const TeacherSharedSelections::ClassList& classes,
                                        DormiBlock success, FailureBlock failure);
    // 4/11: per-room counts of the classes (none: all) in the first bucket (none: the holder's
    // dormitory buckets).
    static void requestDontChooseDormitoryAttendance(
        const TeacherSharedSelections::ClassList& classes, const QString& date,
        const TeacherSharedSelections::TimeList& buckets, ListBlock success, FailureBlock failure);
    // 4/10: per-room counts of the chosen rooms.
    static void requestChooseDormitoryAttendance(const TeacherSharedSelections::ClassList& classes,
                                                 const RoomList& rooms, const QString& date,
                                                 const TeacherSharedSelections::TimeList& buckets,
                                                 ListBlock success, FailureBlock failure);
    // 4/18: the students of the last class of the list in five groups by attendance_result.
    static void requestAttendanceResult(const QString& date,
                                        const TeacherSharedSelections::TimeList& buckets,
                                        const TeacherSharedSelections::ClassList& classes,
                                        qint64 state, StateBlock success, FailureBlock failure);
    // 4/19: the students of one room in five groups by result.
    static void requestSingleDormitoryAttendanceResultRoomId(
        const QString& roomId, const TeacherSharedSelections::ClassList& classes,
        const QString& date, const TeacherSharedSelections::TimeList& buckets, StateBlock success,
        FailureBlock failure);
    // 4/5: the dormitory swipes of a day of the student under "uid" of the list's first entry.
    static void requestStudentList(const QVariantList& students, const QString& date,
                                   std::function<void(const QVariant& list)> success,
                                   FailureBlock failure);
    // 4/4 then 4/14: the students of that name who have a room, and their rooms' texts.
    static void requestStudenName(const QString& name, ListBlock success, FailureBlock failure);
    // 16/1: a page of 20 leave notes of the status (0 waiting, 3 handled, -1 the child's);
    // quietly without the progress overlay (a page the list shows under its own header).
    static void requestAskForLeaveStatus(qint64 status, const QVariantMap& notiDic,
                                         qint64 indexPage, LeaveBlock success, FailureBlock failure,
                                         bool quietly = false);

    // The pairs whose answers a screen takes as they are; the block runs while owner lives,
    // with no value when no reply arrived.
    // 4/3: the parent's month marks, type 0 school day or 2 dormitory: the month's day
    // entries ("date", "status").
    static void requestParentMonth(QObject* owner, qint64 type, const QString& date,
                                   ResultBlock<QVariantList> block);
    // 4/1 (type 0) or 4/2 (type 2): the swipes of the chosen child on one day.
    static void requestParentDayLog(QObject* owner, qint64 type, const QString& day,
                                    ResultBlock<QList<ParentSwipeModel>> block);
    // 4/15: the chosen child's dormitory room.
    static void requestChildRoom(QObject* owner, ResultBlock<ChildDormitoryPlaceModel> block);
    // 4/8 (daily) and 4/12 (dormitory): a page of the students of one bucket and result, as
    // the reply's "list" rows.
    static void requestDailyStateStudents(QObject* owner, const QVariantMap& context,
                                          ResultBlock<QVariantList> block);
    static void requestDormiStateStudents(QObject* owner, const QVariantMap& context,
                                          ResultBlock<QVariantList> block);
    // 16/5: the students of one class, as the reply lists them.
    static void requestClassStudents(QObject* owner, const QString& classId,
                                     ResultBlock<QVariantList> block);
    // 16/6: one note. Quietly: without the waiting sign and the error alert, for a load the
    // user did not ask for.
    static void requestLeaveDetail(QObject* owner, qint64 noteId, ResultBlock<LeaveNoteModel> block,
                                   bool quietly = false);
    // 4/5: one student's swipes of one day; context holds the screen's keys (uid, school,
    // student, date and any of its own).
    static void requestStudentDay(QObject* owner, const QVariantMap& context,
                                  ResultBlock<QList<StudentSwipeModel>> block);
    // 4/4: the school's students whose name holds name ("list" rows), sent with the
    // session's token.
    static void requestSearchStudent(QObject* owner, const QString& name, const QVariant& uid,
                                     const QVariant& schoolId, ResultBlock<QVariantList> block);

    // Reply processing, public for the screens' own callers and tests.
    // The 4/7 rows kept and merged with the classes of the list, sorted (see above).
    static QVariantList dailyRowsFrom(const QVariantList& rows,
                                      const TeacherSharedSelections::ClassList& classes);
    // Rooms sorted by dom_id, then id, grouped into buildings.
    static DormiGroupList buildingsFrom(const QVariantList& rows);
    // Five groups (result codes 0..4) of the rows, split on attendance_result or result.
    static StateList statesFrom(const QVariantList& rows, bool byResultField);
    // "12,13," from class ids.
    static QString classIdsText(const TeacherSharedSelections::ClassList& classes);
};
