/*
 * Turns calls from the attendance and leave screens into numbered command pairs with a context
 * map, and reshapes the replies into rows, groups or models. The methods with separate success and
 * failure blocks mostly go through sendOrFail; those that take an owner go through
 * ResultRequest::send with a converter and a single block. User data comes from the BaseUser
 * singleton and default classes and buckets from TeacherSharedSelections, both read at the time of
 * the call, so the session must be filled before a request is made. The class keeps no state of
 * its own.
 */
#include "attendance/AttendanceRequests.h"

#include "attendance/AttendanceLog.h"
#include "net/Request.h"
#include "net/ResultRequest.h"
#include "session/BaseUser.h"
#include "session/NaturalCompare.h"
#include "session/ReplyValue.h"
#include "session/SelectionMarks.h"

#include <algorithm>

namespace
{

// The sort in dailyRowsFrom reads rows through these keys, while the code that fills the rows
// spells the same keys as literals. The two spellings must stay equal, or the sort would compare
// empty values.
const QString kGradeTypeId = QStringLiteral("grade_type_id");
const QString kGradeName = QStringLiteral("grade_name");
const QString kClassName = QStringLiteral("class_name");

// Without an identity the id becomes 0, so a context carries the key "school_id" even then.
QVariant schoolId()
{
    const auto identity = BaseUser::shareInstance().userIdentity();
    return identity ? identity->school_id() : QVariant(0);
}

// "uid" (the user's id as text) and "school_id", the start of every group 4 context.
QVariantMap userContext()
{
    return {{QStringLiteral("uid"), BaseUser::shareInstance().resText()},
            {QStringLiteral("school_id"), schoolId()}};
}

// "uid", "user_type", "uid_child" and "school_id" of the identity (leave and count clearing).
QVariantMap identityFields()
{
    // The identity can be missing. The keys are still present then, with an empty uid, an invalid
    // user_type and 0 for the child.
    const auto identity = BaseUser::shareInstance().userIdentity();
    return {{QStringLiteral("uid"), identity ? identity->uid() : QString()},
            {QStringLiteral("user_type"), identity ? identity->user_type() : QVariant()},
            {QStringLiteral("uid_child"), identity ? identity->uid_child() : QVariant(0)},
            {QStringLiteral("school_id"), schoolId()}};
}

// Errors made here carry the class's own domain and an ErrorCode, while an error that came with a
// reply is handed on unchanged.
Error builderError(int code, const QString& description)
{
    return {AttendanceRequests::errorDomain(), code, description, QString()};
}

// Runs the block at once, before the request method that called it returns. Callers must therefore
// return right after it, so that nothing is sent. The text is logged even when there is no failure
// block.
void fail(const AttendanceRequests::FailureBlock& failure, int code, const QString& description)
{
    LPLOG(lcAttendance) << description;
    if (failure) {
        failure(builderError(code, description));
    }
}

// Sends the pair; a missing reply goes to failure, a reply to handle.
// Quietly: without the progress overlay, for a page the list shows under its own header.
void sendOrFail(int command, int command2, const QVariantMap& context,
                AttendanceRequests::FailureBlock failure, std::function<void(const Reply&)> handle,
                bool quietly = false)
{
    RequestOptions options;
    options.useIndicator = !quietly;
    Request::send(nullptr, Request::make(command, command2, context), options,
                  [failure = std::move(failure), handle = std::move(handle)](const Reply& reply) {
                      // Only an absent reply counts as a failure here. A reply without usable rows
                      // still goes to handle, which then sees empty lists. handle is called
                      // without a check, so it must hold a function; the methods below pass
                      // lambdas that test their own success block.
                      if (!reply.reply) {
                          if (failure) {
                              failure(reply.error.value_or(builderError(
                                  AttendanceRequests::NoReply, QStringLiteral("没有回复"))));
                          }
                          return;
                      }
                      handle(reply);
                  });
}

// A context that is not a list converts to an empty list, so callers get "no rows" and not an
// error.
QVariantList listOf(const QVariant& context)
{
    return context.toList();
}

qint64 integer(const QVariant& value)
{
    return ReplyValue::numberFrom(value).toLongLong();
}

// Rooms 7 and 8 give "7,8,": the comma follows each id, including the last. No rooms give an empty
// text.
QString roomIdsText(const AttendanceRequests::RoomList& rooms)
{
    QString text;
    for (const auto& room : rooms) {
        text += QStringLiteral("%1,").arg(room->id);
    }
    return text;
}

// A reply's list rows as five result groups.
AttendanceRequests::StateList statesOf(const Reply& reply, bool byResultField)
{
    // If the context is no map or has no "list", the rows are empty and the result is still five
    // groups, each without students.
    return AttendanceRequests::statesFrom(
        reply.context().toMap().value(QStringLiteral("list")).toList(), byResultField);
}

// Uses the caller's buckets if there are any, otherwise the holder's daily or dormitory ones. The
// holder's list may be unset or empty too, so the result can still be empty and must be checked
// before first() is called on it.
TeacherSharedSelections::TimeList orHolder(const TeacherSharedSelections::TimeList& buckets,
                                           bool daily)
{
    if (!buckets.isEmpty()) {
        return buckets;
    }
    const TeacherSharedSelections& info = TeacherSharedSelections::shareInstance();
    return (daily ? info.TPermissionTimeIV() : info.TPermissionDorTimeIV())
        .value_or(TeacherSharedSelections::TimeList());
}

// The holder stores grades, not classes, so the fallback goes through
// SelectionMarks::traversingArray to get a class list. An unset holder is passed on as an empty
// grade list.
TeacherSharedSelections::ClassList orHolder(const TeacherSharedSelections::ClassList& classes)
{
    if (!classes.isEmpty()) {
        return classes;
    }
    return SelectionMarks::traversingArray(
        TeacherSharedSelections::shareInstance().TPermissionGradeOriginal().value_or(
            TeacherSharedSelections::GradeList()));
}

const QString kNoBucket = QStringLiteral("没有可查询的考勤时段");
const QString kNoClass = QStringLiteral("没有可查询的班级");

} // namespace

QString AttendanceRequests::classIdsText(const TeacherSharedSelections::ClassList& classes)
{
    QString text;
    for (const auto& item : classes) {
        text += item->class_id() + QLatin1Char(',');
    }
    return text;
}

// Joins the reply's rows with the chosen classes on the class id and drops rows that match none.
// With rows for classes 5, 9 and 12 and the chosen classes 12 and 5, the rows for 5 and 12 remain
// and are then sorted. The search does not stop at the first match, so a class listed twice yields
// its row twice.
QVariantList AttendanceRequests::dailyRowsFrom(const QVariantList& rows,
                                               const TeacherSharedSelections::ClassList& classes)
{
    QVariantList kept;
    for (const QVariant& item : rows) {
        const QVariantMap row = item.toMap();
        const qint64 classId = integer(row.value(QStringLiteral("class_id")));
        for (const auto& chosen : classes) {
            // The chosen class holds its id as text, so both sides are compared as numbers and the
            // type the reply uses for the id does not matter.
            if (chosen->class_id().toLongLong() != classId) {
                continue;
            }
            QVariantMap out;
            // Only these keys are carried over. A key the row lacks is still inserted, with an
            // invalid value, so the output rows all have the same keys.
            for (const char* key : {"grade_id", "grade_name", "class_name", "normal", "be_late",
                                    "leave_early", "ask_for_leave", "missing_card"}) {
                out.insert(QLatin1String(key), row.value(QLatin1String(key)));
            }
            out.insert(QStringLiteral("class_id"), classId);
            // The grade type is taken from the chosen class, not from the row. It has to be set
            // before the sort, which uses it as the first criterion.
            out.insert(QStringLiteral("grade_type_id"), chosen->grade_type_id());
            kept.append(out);
        }
    }
    // Grade type decides first, then grade name, then class name: a row of type 1 comes before a
    // row of type 2 whatever their names are. Rows equal in all three keep the order of the reply,
    // because the sort is stable.
    std::stable_sort(kept.begin(), kept.end(), [](const QVariant& l, const QVariant& r) {
        const QVariantMap a = l.toMap();
        const QVariantMap b = r.toMap();
        const qint64 ta = a.value(kGradeTypeId).toLongLong();
        const qint64 tb = b.value(kGradeTypeId).toLongLong();
        if (ta != tb) {
            return ta < tb;
        }
        // A result of 0 means equal grade names, and control then falls through to the class
        // names.
        if (const int c = NaturalCompare::compare(ReplyValue::textFrom(a.value(kGradeName)),
                                                  ReplyValue::textFrom(b.value(kGradeName)))) {
            return c < 0;
        }
        return NaturalCompare::compare(ReplyValue::textFrom(a.value(kClassName)),
                                       ReplyValue::textFrom(b.value(kClassName))) < 0;
    });
    return kept;
}

// Converts the rows to rooms, sorts them, and cuts the sorted list into one building per run of
// equal dom_id. The buildings share the room objects through shared_ptr, and no rows give no
// buildings.
AttendanceRequests::DormiGroupList AttendanceRequests::buildingsFrom(const QVariantList& rows)
{
    QList<std::shared_ptr<TeacherRoomModel>> rooms;
    for (const QVariant& row : rows) {
        rooms.append(TeacherRoomModel::fromDictionary(row.toMap()));
    }
    // The grouping below only compares neighbours, so the rooms of one building must be adjacent.
    // Without dom_id as the first criterion, a building could be split into several groups.
    std::stable_sort(rooms.begin(), rooms.end(), [](const auto& a, const auto& b) {
        return a->dom_id != b->dom_id ? a->dom_id < b->dom_id : a->id < b->id;
    });
    DormiGroupList buildings;
    qsizetype start = 0;
    // With the dom_ids 3, 3, 5, the first pass takes indexes 0 and 1 and sets start to 2, and the
    // second takes index 2 and ends the loop. The inner loop accepts the room at start itself, so
    // each pass moves on by at least one.
    while (start < rooms.size()) {
        auto building = std::make_shared<TeacherBuildingModel>();
        qsizetype end = start;
        while (end < rooms.size() && rooms.at(end)->dom_id == rooms.at(start)->dom_id) {
            building->group.append(rooms.at(end));
            ++end;
        }
        // The name comes from the first room of the run, the one with the lowest id, and stands
        // for the whole building.
        building->groupName = QStringLiteral("%1栋").arg(rooms.at(start)->dom_name);
        building->groupAllDromi = qint32(building->group.size());
        buildings.append(building);
        start = end;
    }
    return buildings;
}

// Distributes the rows over five groups by result code; within a group they keep the order of the
// reply. Codes 0, 2, 2 and 7 put one student in group 0 and two in group 2, and the last row is
// left out.
AttendanceRequests::StateList AttendanceRequests::statesFrom(const QVariantList& rows,
                                                             bool byResultField)
{
    StateList states;
    // All groups are created up front so that a group's index equals its code, which the indexing
    // below relies on. Callers also receive the groups that stay empty.
    for (int i = 0; i < 5; ++i) {
        states.append(StateGroup{i, {}});
    }
    for (const QVariant& row : rows) {
        const UnitStudentSwipeModel model = UnitStudentSwipeModel::fromDictionary(row.toMap());
        const int code = byResultField ? model.result : model.attendance_result;
        // The range check keeps an unexpected code from indexing past the five groups.
        if (code >= 0 && code < 5) {
            states[code].stateArrays.append(model);
        }
    }
    return states;
}

// Falls back to the holder for both lists but insists only on a bucket. With no classes at all the
// request is still sent with an empty "class_ids", and the merge then keeps no row, so success
// receives an empty list.
void AttendanceRequests::requestDailyAttendanceResult(
    const QString& date, const TeacherSharedSelections::TimeList& buckets,
    const TeacherSharedSelections::ClassList& classes, ListBlock success, FailureBlock failure)
{
    const auto timeList = orHolder(buckets, true);
    const auto classList = orHolder(classes);
    if (timeList.isEmpty()) {
        fail(failure, NothingToAsk, kNoBucket);
        return;
    }
    QVariantMap context = userContext();
    context.insert(QStringLiteral("ids_type"), 2);
    context.insert(QStringLiteral("attendance_id"), timeList.first()->id());
    context.insert(QStringLiteral("type"), 0);
    context.insert(QStringLiteral("class_ids"), classIdsText(classList));
    context.insert(QStringLiteral("date"), date);
    // The class list is captured by value, so the reply is merged with the same list the request
    // named even if the holder's selection has changed in the meantime.
    sendOrFail(4, 7, context, std::move(failure),
               [classList, success = std::move(success)](const Reply& reply) {
                   if (success) {
                       success(dailyRowsFrom(listOf(reply.context()), classList));
                   }
               });
}

// Sends no class ids and type 1, while requestClassPermissionsAllDormitory sends its classes with
// type 0. Both replies are grouped by buildingsFrom.
void AttendanceRequests::requestPermissionsAllDormitorySuccess(DormiBlock success,
                                                               FailureBlock failure)
{
    QVariantMap context = userContext();
    context.insert(QStringLiteral("class_ids"), QString(QLatin1String("")));
    context.insert(QStringLiteral("type"), 1);
    sendOrFail(4, 14, context, std::move(failure), [success = std::move(success)](const Reply& r) {
        if (success) {
            success(buildingsFrom(listOf(r.context())));
        }
    });
}

// The classes are sent as given, without the holder's fallback: an empty list goes out as an empty
// "class_ids".
void AttendanceRequests::requestClassPermissionsAllDormitory(
    const TeacherSharedSelections::ClassList& classes, DormiBlock success, FailureBlock failure)
{
    QVariantMap context = userContext();
    context.insert(QStringLiteral("type"), 0);
    context.insert(QStringLiteral("class_ids"), classIdsText(classes));
    sendOrFail(4, 9, context, std::move(failure), [success = std::move(success)](const Reply& r) {
        if (success) {
            success(buildingsFrom(listOf(r.context())));
        }
    });
}

// Takes missing buckets from the holder's dormitory list and missing classes from its grades. Only
// the lack of a bucket stops the request. Unlike the daily counterpart, it hands on the reply's
// rows without filtering or sorting them.
void AttendanceRequests::requestDontChooseDormitoryAttendance(
    const TeacherSharedSelections::ClassList& classes, const QString& date,
    const TeacherSharedSelections::TimeList& buckets, ListBlock success, FailureBlock failure)
{
    const auto timeList = orHolder(buckets, false);
    if (timeList.isEmpty()) {
        fail(failure, NothingToAsk, kNoBucket);
        return;
    }
    QVariantMap context = userContext();
    context.insert(QStringLiteral("ids_type"), 2);
    context.insert(QStringLiteral("attendance_id"), timeList.first()->id());
    context.insert(QStringLiteral("class_ids"), classIdsText(orHolder(classes)));
    context.insert(QStringLiteral("date"), date);
    sendOrFail(4, 11, context, std::move(failure), [success = std::move(success)](const Reply& r) {
        if (success) {
            success(listOf(r.context()));
        }
    });
}

// There is no fallback to the holder: the caller must pass at least one bucket, otherwise failure
// runs and nothing is sent. Rooms and classes are not checked, and empty lists go out as empty
// texts.
void AttendanceRequests::requestChooseDormitoryAttendance(
    const TeacherSharedSelections::ClassList& classes, const RoomList& rooms, const QString& date,
    const TeacherSharedSelections::TimeList& buckets, ListBlock success, FailureBlock failure)
{
    if (buckets.isEmpty()) {
        fail(failure, NothingToAsk, kNoBucket);
        return;
    }
    QVariantMap context = userContext();
    context.insert(QStringLiteral("room_ids"), roomIdsText(rooms));
    context.insert(QStringLiteral("attendance_id"), buckets.first()->id());
    context.insert(QStringLiteral("class_ids"), classIdsText(classes));
    context.insert(QStringLiteral("date"), date);
    sendOrFail(4, 10, context, std::move(failure), [success = std::move(success)](const Reply& r) {
        if (success) {
            success(listOf(r.context()));
        }
    });
}

// Needs both a bucket and a class from the caller, since first() and last() below must not be
// called on an empty list. The bucket is checked first, so its message is the one reported when
// both are missing.
void AttendanceRequests::requestAttendanceResult(const QString& date,
                                                 const TeacherSharedSelections::TimeList& buckets,
                                                 const TeacherSharedSelections::ClassList& classes,
                                                 qint64 state, StateBlock success,
                                                 FailureBlock failure)
{
    if (buckets.isEmpty()) {
        fail(failure, NothingToAsk, kNoBucket);
        return;
    }
    if (classes.isEmpty()) {
        fail(failure, NothingToAsk, kNoClass);
        return;
    }
    QVariantMap context = userContext();
    // The class is taken from the end of the list but the bucket from the front: with classes 5,
    // 9, 12 and buckets 1, 2, the request asks for class 12 in bucket 1.
    context.insert(QStringLiteral("class_id"), classes.last()->class_id());
    context.insert(QStringLiteral("result"), -1);
    context.insert(QStringLiteral("date"), date);
    context.insert(QStringLiteral("attendance_id"), QString::number(buckets.first()->id()));
    context.insert(QStringLiteral("attendance_type"), state);
    // One request for page 0 stands for the whole class; there is no paging here.
    context.insert(QStringLiteral("pagesize"), 500);
    context.insert(QStringLiteral("pageindex"), 0);
    sendOrFail(4, 18, context, std::move(failure), [success = std::move(success)](const Reply& r) {
        if (success) {
            success(statesOf(r, false));
        }
    });
}

// Asks for one room in the first bucket. The reply is grouped by the field result, where
// requestAttendanceResult groups by attendance_result, so the flag given to statesOf must differ
// between the two.
void AttendanceRequests::requestSingleDormitoryAttendanceResultRoomId(
    const QString& roomId, const TeacherSharedSelections::ClassList& classes, const QString& date,
    const TeacherSharedSelections::TimeList& buckets, StateBlock success, FailureBlock failure)
{
    if (buckets.isEmpty()) {
        fail(failure, NothingToAsk, kNoBucket);
        return;
    }
    if (classes.isEmpty()) {
        fail(failure, NothingToAsk, kNoClass);
        return;
    }
    QVariantMap context = userContext();
    context.insert(QStringLiteral("room_id"), roomId);
    context.insert(QStringLiteral("date"), date);
    context.insert(QStringLiteral("attendance_id"), buckets.first()->id());
    context.insert(QStringLiteral("pagesize"), 100);
    context.insert(QStringLiteral("pageindex"), 0);
    // Only the first class is named, as a bare id without the trailing comma that classIdsText
    // would add.
    context.insert(QStringLiteral("class_ids"), classes.first()->class_id());
    sendOrFail(4, 19, context, std::move(failure), [success = std::move(success)](const Reply& r) {
        if (success) {
            success(statesOf(r, true));
        }
    });
}

// Only the first entry's "uid" is used; further students in the list are ignored. An empty list is
// reported through failure before first() is reached.
void AttendanceRequests::requestStudentList(const QVariantList& students, const QString& date,
                                            std::function<void(const QVariant& list)> success,
                                            FailureBlock failure)
{
    if (students.isEmpty()) {
        fail(failure, NothingToAsk, QStringLiteral("没有要查询的学生"));
        return;
    }
    QVariantMap context = userContext();
    context.insert(QStringLiteral("student_id"),
                   students.first().toMap().value(QStringLiteral("uid")));
    context.insert(QStringLiteral("date"), date);
    context.insert(QStringLiteral("type"), 2);
    sendOrFail(4, 5, context, std::move(failure), [success = std::move(success)](const Reply& r) {
        if (success) {
            // The value is passed on unconverted, so success receives an invalid QVariant when the
            // reply has no "list".
            success(r.context().toMap().value(QStringLiteral("list")));
        }
    });
}

// Runs two requests in sequence: the first finds students by name, and its reply handler asks for
// the teacher's rooms to join them with. If either reply is missing, failure runs and success does
// not. The room request is sent even when no student was found, and success then gets two empty
// lists.
void AttendanceRequests::requestStudenName(const QString& name, ListBlock success,
                                           FailureBlock failure)
{
    QVariantMap context = userContext();
    context.insert(QStringLiteral("student_name"), name);
    QVariantMap params = Request::make(4, 4, context);
    // The token goes into the finished parameters beside the context, not inside it. sendOrFail
    // builds its parameters itself and has no place for it, which is why this request is sent
    // directly.
    params.insert(QStringLiteral("token"), BaseUser::shareInstance().tokenText());
    // failure is copied, not moved, because both steps need it: this handler calls it if the
    // search gets no reply, and otherwise passes it on to the room request.
    Request::send(nullptr, params, [success = std::move(success), failure](const Reply& reply) {
        if (!reply.reply) {
            if (failure) {
                failure(reply.error.value_or(builderError(NoReply, QStringLiteral("没有回复"))));
            }
            return;
        }
        const QVariantList found = reply.context().toMap().value(QStringLiteral("list")).toList();
        QVariantMap rooms = userContext();
        rooms.insert(QStringLiteral("class_ids"), QString(QLatin1String("")));
        rooms.insert(QStringLiteral("type"), 1);
        // Without the rooms the search has not failed to find anyone: it has failed, and the
        // caller must not report "no such student".
        sendOrFail(4, 14, rooms, failure, [found, success](const Reply& roomReply) {
            // Both lists are appended to together, so the text at index i belongs to the student
            // at index i. A student whose room is not among the rows appears in neither.
            QVariantList students;
            QVariantList texts;
            const QVariantList roomRows = listOf(roomReply.context());
            for (const QVariant& s : found) {
                const QVariantMap student = s.toMap();
                for (const QVariant& r : roomRows) {
                    const QVariantMap room = r.toMap();
                    if (student.value(QStringLiteral("room_id")) ==
                        room.value(QStringLiteral("id"))) {
                        students.append(student);
                        // Both parts are given to a single arg() call, which replaces the
                        // placeholders in one pass, so a percent sign in a building name is not
                        // taken for a placeholder.
                        texts.append(
                            QStringLiteral("%1栋 %2号")
                                .arg(ReplyValue::textFrom(room.value(QStringLiteral("dom_name"))),
                                     ReplyValue::textFrom(room.value(QStringLiteral("name")))));
                    }
                }
            }
            if (success) {
                // Each list is wrapped in a QVariant to become one element: the result has exactly
                // two entries, the students first and the texts second.
                success(QVariantList{QVariant(students), QVariant(texts)});
            }
        });
    });
}

void AttendanceRequests::requestAskForLeaveStatus(qint64 status, const QVariantMap& notiDic,
                                                  qint64 indexPage, LeaveBlock success,
                                                  FailureBlock failure, bool quietly)
{
    Q_UNUSED(notiDic)
    QVariantMap context = identityFields();
    // The child's id is sent only for user_type 1; the insert below overwrites the value from
    // identityFields. With uid_child 42, type 1 sends 42 and another type sends 0.
    const bool parent = integer(context.value(QStringLiteral("user_type"))) == 1;
    context.insert(QStringLiteral("uid_child"),
                   parent ? integer(context.value(QStringLiteral("uid_child"))) : 0);
    context.insert(QStringLiteral("status"), status);
    context.insert(QStringLiteral("index"), indexPage);
    context.insert(QStringLiteral("size"), 20);
    context.insert(QStringLiteral("flag"), 1);
    sendOrFail(
        16, 1, context, std::move(failure),
        [success = std::move(success)](const Reply& r) {
            LeaveList notes;
            const QVariantList rows =
                r.context()
                    .toMap()
                    .value(QStringLiteral("getAskLeaveListEntityResultReturn"))
                    .toList();
            // A reply without the expected key leaves notes empty, so success reports an empty
            // page and failure is not called.
            for (const QVariant& row : rows) {
                notes.append(LeaveNoteModel::fromDictionary(row.toMap()));
            }
            if (success) {
                success(notes);
            }
        },
        quietly);
}

// Without an identity the request is still sent, with an empty uid and student 0. The type is
// passed through unchecked.
void AttendanceRequests::requestParentMonth(QObject* owner, qint64 type, const QString& date,
                                            ResultBlock<QVariantList> block)
{
    const auto identity = BaseUser::shareInstance().userIdentity();
    const QVariantMap context{
        {QStringLiteral("uid"), identity ? identity->uid() : QString()},
        {QStringLiteral("school_id"), schoolId()},
        {QStringLiteral("student_id"), identity ? identity->uid_child() : QVariant(0)},
        {QStringLiteral("date"), date},
        {QStringLiteral("type"), type}};
    ResultRequest::send<QVariantList>(
        owner, Request::make(4, 3, context),
        ResultRequest::listUnder(QStringLiteral("attendanceParentGetMonthEntityResult")),
        std::move(block));
}

void AttendanceRequests::requestParentDayLog(QObject* owner, qint64 type, const QString& day,
                                             ResultBlock<QList<ParentSwipeModel>> block)
{
    const auto identity = BaseUser::shareInstance().userIdentity();
    // The service reads this pair's keys capitalised.
    const QVariantMap context{
        {QStringLiteral("Uid"), BaseUser::shareInstance().resText()},
        {QStringLiteral("SchoolID"), schoolId()},
        {QStringLiteral("StudentID"), identity ? identity->uid_child() : QVariant(0)},
        {QStringLiteral("Date"), day},
        {QStringLiteral("Type"), type}};
    // Type 2 selects command 2, and every other value selects command 1. The type also travels in
    // the context, so command and context follow from the same argument.
    ResultRequest::send<QList<ParentSwipeModel>>(
        owner, Request::make(4, type == 2 ? 2 : 1, context),
        ResultRequest::modelsUnder<ParentSwipeModel>(
            QStringLiteral("AttendanceLogEntityResultList")),
        std::move(block));
}

// The reply's context is itself the room, with no key around it. A context that is not a map
// reaches fromDictionary as an empty map.
void AttendanceRequests::requestChildRoom(QObject* owner,
                                          ResultBlock<ChildDormitoryPlaceModel> block)
{
    const auto identity = BaseUser::shareInstance().userIdentity();
    const QVariantMap context{
        {QStringLiteral("uid"), identity ? identity->uid() : QString()},
        {QStringLiteral("school_id"), schoolId()},
        {QStringLiteral("student_id"), identity ? identity->uid_child() : QVariant(0)}};
    ResultRequest::send<ChildDormitoryPlaceModel>(
        owner, Request::make(4, 15, context),
        [](const QVariant& room) { return ChildDormitoryPlaceModel::fromDictionary(room.toMap()); },
        std::move(block));
}

// The context is sent exactly as the caller built it. Nothing from the session is added, so it
// must already hold the user, school and paging keys the service needs.
void AttendanceRequests::requestDailyStateStudents(QObject* owner, const QVariantMap& context,
                                                   ResultBlock<QVariantList> block)
{
    ResultRequest::send<QVariantList>(owner, Request::make(4, 8, context),
                                      ResultRequest::listUnder(QStringLiteral("list")),
                                      std::move(block));
}

// Works like requestDailyStateStudents but with command 12 in place of 8; here too the caller
// supplies the complete context.
void AttendanceRequests::requestDormiStateStudents(QObject* owner, const QVariantMap& context,
                                                   ResultBlock<QVariantList> block)
{
    ResultRequest::send<QVariantList>(owner, Request::make(4, 12, context),
                                      ResultRequest::listUnder(QStringLiteral("list")),
                                      std::move(block));
}

// The reply's context is the list itself, so it is converted directly and not looked up under
// "list" as in the two requests above.
void AttendanceRequests::requestClassStudents(QObject* owner, const QString& classId,
                                              ResultBlock<QVariantList> block)
{
    const auto identity = BaseUser::shareInstance().userIdentity();
    const QVariantMap context{{QStringLiteral("uid"), identity ? identity->uid() : QString()},
                              {QStringLiteral("class_id"), classId},
                              {QStringLiteral("school_id"), schoolId()}};
    ResultRequest::send<QVariantList>(
        owner, Request::make(16, 5, context),
        [](const QVariant& students) { return students.toList(); }, std::move(block));
}

void AttendanceRequests::requestLeaveDetail(QObject* owner, qint64 noteId,
                                            ResultBlock<LeaveNoteModel> block, bool quietly)
{
    const auto identity = BaseUser::shareInstance().userIdentity();
    const QVariantMap context{{QStringLiteral("uid"), identity ? identity->uid() : QString()},
                              {QStringLiteral("school_id"), schoolId()},
                              {QStringLiteral("id"), noteId}};
    RequestOptions options;
    options.useIndicator = !quietly;
    // Quiet mode here switches off the error alert as well as the indicator, whereas the quiet
    // mode of sendOrFail changes only the indicator.
    options.useErrorAlertView = !quietly;
    ResultRequest::send<LeaveNoteModel>(
        owner, Request::make(16, 6, context), options,
        [](const QVariant& note) { return LeaveNoteModel::fromDictionary(note.toMap()); },
        std::move(block));
}

// Sends the same command pair as requestStudentList, but with the caller's own context, and
// converts the rows to StudentSwipeModel where that method hands on the raw list.
void AttendanceRequests::requestStudentDay(QObject* owner, const QVariantMap& context,
                                           ResultBlock<QList<StudentSwipeModel>> block)
{
    ResultRequest::send<QList<StudentSwipeModel>>(
        owner, Request::make(4, 5, context),
        ResultRequest::modelsUnder<StudentSwipeModel>(QStringLiteral("list")), std::move(block));
}

// Does only the search step of requestStudenName, so students without a room stay in the result.
// Inside this method the parameter schoolId hides the helper function of the same name: the
// caller's value is sent, not the session's.
void AttendanceRequests::requestSearchStudent(QObject* owner, const QString& name,
                                              const QVariant& uid, const QVariant& schoolId,
                                              ResultBlock<QVariantList> block)
{
    QVariantMap params = Request::make(4, 4,
                                       {{QStringLiteral("uid"), uid},
                                        {QStringLiteral("school_id"), schoolId},
                                        {QStringLiteral("student_name"), name}});
    // As in requestStudenName, the token is added after Request::make has built the parameters, so
    // it stays outside the context.
    params.insert(QStringLiteral("token"), BaseUser::shareInstance().tokenText());
    ResultRequest::send<QVariantList>(
        owner, params, ResultRequest::listUnder(QStringLiteral("list")), std::move(block));
}
