#pragma once
// The leave notes' requests as the leave screens send them: a page of notes (16/1), agree or
// refuse (16/2), write or change (16/3), the students of a class (16/5), one note (16/6),
// delete (16/7) and clearing an unread count (18/14). Every reply is tied to its owner.
#include "attendance/GenearchAskForLeaveListModel.h"
#include "net/Reply.h"

#include <QList>
#include <QObject>

class LeaveNoteRequest
{
public:
    using Notes = QList<GenearchAskForLeaveListModel>;

    LeaveNoteRequest() = delete;

    // 16/1, 20 notes a page: status 0 waiting for this teacher, 3 handled by this teacher,
    // -1 every note of the parent's child. A failure comes back with an error.
    static void requestAskForLeaveStatus(QObject* owner, int status, int indexPage,
                                         ResultBlock<Notes> block);
    // 18/14; the reply is only logged.
    static void requestRemoveNotiTipsNumber(QObject* owner, int messageType);
    // 16/2: status 1 agree, 2 refuse.
    static void requestAuditing(QObject* owner, qint32 noteId, int status, ReplyBlock block);
    // 16/3 with the context the form built.
    static void requestWriteNote(QObject* owner, const QVariantMap& context, ReplyBlock block);
    // 16/5.
    static void requestClassStudents(QObject* owner, const QString& classId, ReplyBlock block);
    // 16/6.
    static void requestNoteDetail(QObject* owner, qint32 noteId, ReplyBlock block);
    // 16/7.
    static void requestDeleteNote(QObject* owner, qint32 noteId, ReplyBlock block);
};
