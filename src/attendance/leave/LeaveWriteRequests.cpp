#include "attendance/leave/LeaveWriteRequests.h"

#include "attendance/AttendanceRequests.h"
#include "net/Connector.h"
#include "net/Request.h"
#include "platform/Dispatch.h"
#include "write/ReadBacks.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>
#include <memory>

namespace
{
constexpr int kPageSize = 20;
// A note written moments ago is among the newest; the look stops after this many pages.
constexpr int kPagesLooked = 10;

// A time as sent ("yyyy-MM-dd HH:mm:ss") or as listed (a "T" between date and time), to the
// minute.
QString minuteOf(const QString& time)
{
    QString text = time;
    text.replace(QLatin1Char('T'), QLatin1Char(' '));
    return text.left(16);
}

// A note carries the minute its writer pressed it; one dated before the first press that may
// have made the note looked for is another note, made and known before. The press goes a moment
// after it is made, which may fall in the next minute: the minute before the send counts too.
// Unreadable, a date rules nothing out.
bool writtenSince(const LeaveNoteModel& listed, const QDateTime& since)
{
    if (!since.isValid()) {
        return true;
    }
    const QDateTime written =
        QDateTime::fromString(minuteOf(listed.leave_date), QStringLiteral("yyyy-MM-dd HH:mm"));
    if (!written.isValid()) {
        return true;
    }
    const QDateTime sentMinute(since.date(), QTime(since.time().hour(), since.time().minute()));
    return written >= sentMinute.addSecs(-60);
}

bool listsNote(const LeaveNoteModel& listed, const QVariantMap& sent, const QDateTime& since)
{
    return writtenSince(listed, since) &&
           listed.uid_student == sent.value(QStringLiteral("uid_student")).toInt() &&
           minuteOf(listed.start_time) ==
               minuteOf(sent.value(QStringLiteral("start_time")).toString()) &&
           minuteOf(listed.end_time) ==
               minuteOf(sent.value(QStringLiteral("end_time")).toString()) &&
           listed.remark == sent.value(QStringLiteral("remark")).toString();
}

using FoundNote = std::function<void(WriteFlow::Found, const LeaveNoteModel&)>;

void lookOnPage(QPointer<QObject> owner, qint64 status, const QVariantMap& sent,
                const QDateTime& since, int page, std::shared_ptr<FoundNote> answer)
{
    AttendanceRequests::requestAskForLeaveStatus(
        status, {}, page,
        [owner, status, sent, since, page, answer](const AttendanceRequests::LeaveList& notes) {
            if (!owner) {
                return;
            }
            for (const LeaveNoteModel& note : notes) {
                if (listsNote(note, sent, since)) {
                    (*answer)(WriteFlow::Found::Yes, note);
                    return;
                }
            }
            if (notes.size() < kPageSize || page + 1 >= kPagesLooked) {
                (*answer)(WriteFlow::Found::No, {});
                return;
            }
            lookOnPage(owner, status, sent, since, page + 1, answer);
        },
        [owner, answer](const Error&) {
            if (owner) {
                (*answer)(WriteFlow::Found::Unknown, {});
            }
        });
}
} // namespace
#include "session/BaseUser.h"
#include "session/UserIdentity.h"

QString LeaveWriteRequests::writtenMessage(Note note)
{
    return note == Note::ParentNew ? QStringLiteral("发布成功") : QString();
}

WriteResult LeaveWriteRequests::judgeNote(const Reply& reply, Note note)
{
    return WriteResult::judge(reply, [note](const QVariant& context) {
        const QVariant res = context.toMap().value(QStringLiteral("res"));
        switch (note) {
        case Note::ParentNew:
            return res.toInt() >= 1 ? WriteResult::done(writtenMessage(note))
                                    : WriteResult::refused(QStringLiteral("发布失败"));
        case Note::TeacherNew:
            return res.toInt() >= 1 ? WriteResult::done(writtenMessage(note))
                                    : WriteResult::refused(QStringLiteral("发送失败，请重新发送"));
        case Note::ParentChange:
            break;
        }
        if (!res.isValid()) {
            return WriteResult::refused(QStringLiteral("修改失败"));
        }
        switch (res.toInt()) {
        case 0:
            return WriteResult::done(QStringLiteral("请假条可能已经被删除"));
        case 1:
            return WriteResult::done(QStringLiteral("修改成功"));
        case 2:
            return WriteResult::refused(QStringLiteral("修改失败"));
        case 3:
            return WriteResult::done(QStringLiteral("请假条已被审核不能修改"));
        default:
            return WriteResult::refused();
        }
    });
}

void LeaveWriteRequests::writeNote(QObject* owner, const QVariantMap& context, Note note,
                                   WriteBlock done)
{
    // The answer is judged also once the form has gone (its wait is the form's all the same):
    // what the service made of a new note is kept with the press, so that the same note pressed
    // on a form opened anew is asked about rather than made again. The block touches no screen.
    auto judged = [note, done = std::move(done)](const Reply& reply) {
        if (done) {
            done(judgeNote(reply, note));
        }
    };
    const QVariantMap params = Request::make(16, 3, context);
    if (!Connector::isValidJSONObject(params)) {
        // Nothing goes, and the press still needs its answer.
        dispatchMain([judged] { judged(Reply{std::nullopt, Request::invalidParametersError()}); });
        return;
    }
    Connector::writeDataWithParameter(
        params, true, true, true,
        [judged](std::optional<QVariantMap> reply, std::optional<Error> error) {
            judged(Reply{std::move(reply), std::move(error)});
        },
        {}, owner);
}

void LeaveWriteRequests::decide(QObject* owner, qint64 noteId, int status, WriteBlock done)
{
    const auto identity = BaseUser::shareInstance().userIdentity();
    const QVariantMap context{
        {QStringLiteral("ids"), QString::number(noteId)},
        {QStringLiteral("status"), status},
        {QStringLiteral("uid_auditing"), identity ? identity->uid() : QString()}};
    Request::send(owner, Request::make(16, 2, context),
                  [status, done = std::move(done)](const Reply& reply) {
                      if (!done) {
                          return;
                      }
                      done(WriteResult::judge(reply, [status](const QVariant& answer) {
                          const int res = answer.toMap().value(QStringLiteral("res")).toInt();
                          if (res == 1) {
                              return WriteResult::done(QStringLiteral("操作成功"), status);
                          }
                          if (res == kAlreadyDecided) {
                              // Not a failure to tell: the note is decided, the screen is behind.
                              WriteResult decided = WriteResult::refused();
                              decided.value = kAlreadyDecided;
                              return decided;
                          }
                          return WriteResult::refused(QStringLiteral("操作失败"));
                      }));
                  });
}

void LeaveWriteRequests::deleteNote(QObject* owner, qint64 noteId, WriteBlock done)
{
    const auto identity = BaseUser::shareInstance().userIdentity();
    const QVariantMap context{
        {QStringLiteral("uid"), BaseUser::shareInstance().resText()},
        {QStringLiteral("school_id"), identity ? identity->school_id() : QVariant(0)},
        {QStringLiteral("id"), noteId},
        {QStringLiteral("user_type"), identity ? identity->user_type() : QVariant()}};
    Request::send(owner, Request::make(16, 7, context),
                  [done = std::move(done)](const Reply& reply) {
                      if (done) {
                          done(WriteResult::judge(reply, [](const QVariant& answer) {
                              return answer.toMap().value(QStringLiteral("res")).toInt() == 1
                                         ? WriteResult::done()
                                         : WriteResult::refused(QStringLiteral("删除失败"));
                          }));
                      }
                  });
}

void LeaveWriteRequests::findNote(QObject* owner, const QVariantMap& context, Note note,
                                  const QDateTime& since,
                                  std::function<void(WriteFlow::Found found)> answer)
{
    findWritten(owner, context, note, since,
                [answer = std::move(answer)](WriteFlow::Found found, const LeaveNoteModel&) {
                    answer(found);
                });
}

void LeaveWriteRequests::findWritten(
    QObject* owner, const QVariantMap& context, Note note, const QDateTime& since,
    std::function<void(WriteFlow::Found found, const LeaveNoteModel& listed)> answer)
{
    if (note == Note::ParentChange) {
        answer(WriteFlow::Found::No, {});
        return;
    }
    // A parent's list of all the child's notes (-1); the notes a teacher has handled (3), where
    // a note the teacher wrote, agreed at once, is listed.
    const qint64 status = note == Note::TeacherNew ? 3 : -1;
    lookOnPage(owner, status, context, since, 0, std::make_shared<FoundNote>(std::move(answer)));
}

bool LeaveWriteRequests::sameNote(const QVariantMap& one, const QVariantMap& other)
{
    // What the note says; the moment of sending is no part of it.
    for (const char* key : {"uid_student", "class_id", "start_time", "end_time", "remark"}) {
        const QString name = QString::fromLatin1(key);
        if (one.value(name).toString() != other.value(name).toString()) {
            return false;
        }
    }
    return true;
}

QString LeaveWriteRequests::heldState(const LeaveNoteModel& note)
{
    const QJsonArray state = note.status == 0
                                 ? QJsonArray{QStringLiteral("waiting"), minuteOf(note.start_time),
                                              minuteOf(note.end_time), note.remark}
                                 : QJsonArray{QStringLiteral("decided"), note.status};
    return QString::fromUtf8(QJsonDocument(state).toJson(QJsonDocument::Compact));
}

QString LeaveWriteRequests::askedState(const QList<QVariantMap>& requests)
{
    QString asked;
    for (const QVariantMap& params : requests) {
        if (params.value(QStringLiteral("command")).toInt() != 16) {
            continue;
        }
        const QVariantMap context = params.value(QStringLiteral("context")).toMap();
        LeaveNoteModel note;
        switch (params.value(QStringLiteral("command2")).toInt()) {
        case 3:
            if (context.value(QStringLiteral("type")).toInt() != 1) {
                continue; // a new note is a record, told by its print
            }
            // A change is taken only while the note waits, and leaves it waiting.
            note.start_time = context.value(QStringLiteral("start_time")).toString();
            note.end_time = context.value(QStringLiteral("end_time")).toString();
            note.remark = context.value(QStringLiteral("remark")).toString();
            break;
        case 2:
            note.status = context.value(QStringLiteral("status")).toInt();
            if (note.status == 0) {
                continue;
            }
            break;
        default:
            continue;
        }
        asked = heldState(note);
    }
    return asked;
}

void LeaveWriteRequests::addReadBacks()
{
    // A parent's change and a teacher's decision write to the same note, in one order.
    ReadBacks::add({QStringLiteral("leave:*"),
                    [](const QStringList&, const QList<QVariantMap>& requests) {
                        return askedState(requests);
                    },
                    [](const QStringList& parts,
                       std::function<void(const std::optional<QString>& held)> answer) {
                        const qint64 id = parts.value(1).toLongLong();
                        if (id <= 0) {
                            answer(std::nullopt);
                            return;
                        }
                        AttendanceRequests::requestLeaveDetail(
                            nullptr, id,
                            [id, answer](const Result<LeaveNoteModel>& read) {
                                // A note gone holds nothing a change or a decision could set.
                                if (!read.value || read.value->id != id) {
                                    answer(std::nullopt);
                                    return;
                                }
                                answer(heldState(*read.value));
                            },
                            true);
                    }});
}
