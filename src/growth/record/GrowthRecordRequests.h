#pragma once
// The growth-record command pairs (group 18, and a class's students 16/5): each read answers
// a typed Result, each write the judged WriteResult. Growth writes answer a bare number
// text: "0" done, another number refused; a JSON null means no result came back.
#include "growth/record/ClassStudentModel.h"
#include "growth/record/GrowthCommentModel.h"
#include "growth/record/GrowthRecordModel.h"
#include "growth/record/GrowthUnreadModel.h"
#include "net/Reply.h"
#include "write/WriteFlow.h"
#include "write/WriteResult.h"

#include <QDateTime>
#include <QList>
#include <QObject>

class GrowthRecordRequests
{
public:
    GrowthRecordRequests() = delete;

    // What a timeline page asks for (18/5).
    struct ListQuery {
        int type = 0; // 0 main, 1 own records, 2 the child's, 3 teachers' about the child
        int pageIndex = 0;
        int pageSize = 10;
        QString teacherChildIDs; // list 0: the teacher's student filter
    };
    // Reads wait under the progress overlay, or, quietly, under no sign of the request layer's
    // (a load the screen shows under its own header, or one the user did not ask for).
    // The rows when the reply holds "growUpSelResult"; no value otherwise.
    static void list(QObject* owner, const ListQuery& query,
                     ResultBlock<QList<GrowthRecordModel>> block, bool quietly = false);
    static void unreadCount(QObject* owner, ResultBlock<GrowthUnreadModel> block,
                            bool quietly = false);
    static void record(QObject* owner, const QString& id, ResultBlock<GrowthRecordModel> block,
                       bool quietly = false);
    static void comments(QObject* owner, const QString& id,
                         ResultBlock<QList<GrowthCommentModel>> block, bool quietly = false);
    static void unreadList(QObject* owner, ResultBlock<QList<GrowthUnreadModel>> block,
                           bool quietly = false);
    // True when the service marked the entry read.
    static void markRead(QObject* owner, const QString& noReadId, ResultBlock<bool> block);
    static void students(QObject* owner, const QString& classId,
                         ResultBlock<QList<ClassStudentModel>> block);

    // Whether the user's own records (18/5, list 1) hold one with this text made since sentAt,
    // and whether a record's comments (18/2) hold one of the user's with this text made since
    // sentAt: a write whose answer was lost may have been stored. Answered while owner lives.
    static void findOwnRecord(QObject* owner, const QString& text, const QDateTime& sentAt,
                              std::function<void(WriteFlow::Found found)> answer);
    static void findComment(QObject* owner, const QString& recordId, const QString& text,
                            const QDateTime& sentAt,
                            std::function<void(WriteFlow::Found found)> answer);

    // Writes: no owner, so that a reply is judged even after the screen that asked went; the
    // block gets one answer, also when the request is cancelled before its reply (uncertain),
    // so nothing waits on it for ever, and a second one when the answer came only after the
    // reply wait had run out (the late answer).
    static void like(const QString& recordId, WriteBlock done);
    static void unlike(const QString& recordId, WriteBlock done);
    static void comment(const QString& recordId, const QString& text, WriteBlock done);
    static void deleteRecord(const QString& recordId, WriteBlock done);
    static void deleteComment(const QString& commentId, WriteBlock done);
    static void publish(const QVariantMap& context, WriteBlock done);

    // Tells the press journal how the user's like of a record ("growth:<id>:like", 18/7 and
    // 18/9) is read back from the service: by the record (18/10), which says whether the user
    // likes it.
    static void addReadBacks();

    // A bare number context: "0" done, another number refused with refusedMessage; a null
    // context (an empty dictionary) refused with nullMessage, or uncertain when that is empty.
    static WriteResult judgeNumberText(const Reply& reply, const QString& refusedMessage,
                                       const QString& nullMessage);
};
