#pragma once
// The leave writes: a note written or changed (16/3), deleted (16/7) and a teacher's decision
// on one (16/2), each judged from its pair's result codes into a WriteResult that answers once,
// later: a note's also after its form has gone, a deletion's and a decision's while the owner
// lives.
#include "attendance/LeaveNoteModel.h"
#include "write/WriteFlow.h"
#include "write/WriteResult.h"

#include <QDateTime>
#include <QObject>
#include <QVariantMap>

class LeaveWriteRequests
{
public:
    // Who wrote the note, which decides how the service's answer reads.
    enum class Note {
        ParentNew,    // "res" 1 or more: done, "发布成功"; else refused, "发布失败"
        ParentChange, // 1 done "修改成功"; 0 and 3 done (the note is gone or already
                      // reviewed, the form has nothing left to do) with their texts; 2 or no
                      // code refused "修改失败"; another code refused without a text
        TeacherNew,   // 1 or more: done; else refused, "发送失败，请重新发送"
    };

    LeaveWriteRequests() = delete;

    // 16/3 with the note's full context; owner's screen shows its wait. done is called also
    // once owner has gone (it must guard what it touches), so that the press journal learns
    // what the service made of the note.
    static void writeNote(QObject* owner, const QVariantMap& context, Note note, WriteBlock done);
    // 16/2 {"ids", "status" (1 agree, 2 disagree), "uid_auditing"}: "res" 1 done "操作成功"
    // with the status decided as its value; "res" 3 (the note was decided already) refused
    // without a text, with kAlreadyDecided as its value; anything else refused "操作失败".
    static void decide(QObject* owner, qint64 noteId, int status, WriteBlock done);
    static constexpr int kAlreadyDecided = 3;
    // 16/7 deletes the parent's note: "res" 1 done, any other code refused "删除失败".
    static void deleteNote(QObject* owner, qint64 noteId, WriteBlock done);

    // Whether the service lists the note a new-note context would write (its student, times
    // and reason), written since the first press that may have made it (a note dated earlier
    // is another, settled one), looked for in the writer's list: a parent's notes, or those a
    // teacher has handled. A change is never looked for: sending it again changes nothing more.
    static void findNote(QObject* owner, const QVariantMap& context, Note note,
                         const QDateTime& since,
                         std::function<void(WriteFlow::Found found)> answer);
    // As findNote, with the note found as listed (its id among it).
    static void
    findWritten(QObject* owner, const QVariantMap& context, Note note, const QDateTime& since,
                std::function<void(WriteFlow::Found found, const LeaveNoteModel& listed)> answer);
    // Whether two note contexts write the same note: its student, class, times and reason.
    static bool sameNote(const QVariantMap& one, const QVariantMap& other);

    // What a note the service holds says of what its writes set, as one text: a note still
    // waiting holds its times and reason (what a change sets), a decided one its decision (what
    // a decision sets; its times and reason can change no more).
    static QString heldState(const LeaveNoteModel& note);
    // The same of what one press's requests (as sent) ask the note to hold: a change (16/3 of
    // type 1) or a decision (16/2); empty for anything else.
    static QString askedState(const QList<QVariantMap>& requests);
    // Tells the press journal how a note's changes and decisions ("leave:<id>") are read back
    // (ReadBacks): with the note's own load, quietly.
    static void addReadBacks();

    // What a new note the service took tells, answered or found after a lost answer (a change
    // is told by its code).
    static QString writtenMessage(Note note);

    // The judgement of a note's answer, for the builder's own checks.
    static WriteResult judgeNote(const Reply& reply, Note note);
};
