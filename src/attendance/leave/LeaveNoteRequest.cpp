/*
 * Builds the context map of each leave request, sends it through Request with a pair of numbers
 * that selects the call, and hands the outcome to the caller. The user's fields are read from
 * BaseUser when the request is built, so they follow the identity current at that moment; without
 * one the helpers give substitutes and the request still goes out. Only the list call turns its
 * reply into models; the others pass on the raw Reply or, for the unread count, log it.
 */
#include "attendance/leave/LeaveNoteRequest.h"

#include "net/Request.h"
#include "attendance/leave/LeaveLog.h"
#include "session/BaseUser.h"
#include "session/UserIdentity.h"

namespace
{

constexpr int kPageSize = 20;

std::shared_ptr<UserIdentity> identity()
{
    return BaseUser::shareInstance().userIdentity();
}

// Without an identity this is the number 0, whereas uid() gives an empty string and userType() an
// invalid QVariant.
QVariant schoolId()
{
    const auto current = identity();
    return current ? current->school_id() : QVariant(0);
}

QString uid()
{
    const auto current = identity();
    return current ? current->uid() : QString();
}

QVariant userType()
{
    const auto current = identity();
    return current ? current->user_type() : QVariant();
}

} // namespace

void LeaveNoteRequest::requestAskForLeaveStatus(QObject* owner, int status, int indexPage,
                                                ResultBlock<Notes> block)
{
    const auto current = identity();
    // A child's id is sent only for user type 1; another type sends 0, and so does a missing
    // identity, because the && stops before the pointer is used.
    const bool parent = current && current->user_type().toInt() == 1;
    const QVariantMap context{
        {QStringLiteral("uid"), uid()},
        {QStringLiteral("user_type"), userType()},
        {QStringLiteral("uid_child"), parent ? current->uid_child().toInt() : 0},
        {QStringLiteral("school_id"), schoolId()},
        {QStringLiteral("status"), status},
        {QStringLiteral("index"), indexPage},
        {QStringLiteral("size"), kPageSize},
        {QStringLiteral("flag"), 1}};
    Request::send(owner, Request::make(16, 1, context), [block](const Reply& reply) {
        Result<Notes> result;
        result.error = reply.error;
        // The value is set only when there is a reply, so a caller can tell a missing reply from a
        // page without rows, which arrives as an empty list.
        if (reply.reply) {
            Notes notes;
            // A missing key or a value of another type converts to an empty map or list, so such a
            // reply ends as a page without notes.
            const QVariantList rows = reply.context()
                                          .toMap()
                                          .value(QStringLiteral("getAskLeaveListEntityResultReturn"))
                                          .toList();
            for (const QVariant& row : rows) {
                notes.append(GenearchAskForLeaveListModel::fromDictionary(row.toMap()));
            }
            result.value = notes;
        }
        if (block) {
            block(result);
        }
    });
}

void LeaveNoteRequest::requestRemoveNotiTipsNumber(QObject* owner, int messageType)
{
    // Here uid_child goes out as the identity holds it, whatever the user type; the list request
    // converts it to an int and sends it for type 1 only.
    const auto current = identity();
    const QVariantMap context{{QStringLiteral("uid"), uid()},
                              {QStringLiteral("user_type"), userType()},
                              {QStringLiteral("uid_child"),
                               current ? current->uid_child() : QVariant(0)},
                              {QStringLiteral("school_id"), schoolId()},
                              {QStringLiteral("message_type_id"), messageType}};
    RequestOptions options;
    // No screen waits for this reply, so the call asks for no indicator.
    options.useIndicator = false;
    Request::send(owner, Request::make(18, 14, context), options, [](const Reply& reply) {
        LPLOG(lcLeave) << "18/14: " << reply.map();
    });
}

void LeaveNoteRequest::requestAuditing(QObject* owner, qint32 noteId, int status,
                                       ReplyBlock block)
{
    // The key is plural but one id is sent, as text: note 57 goes out as the string "57", while
    // the detail and delete requests send the number.
    const QVariantMap context{{QStringLiteral("ids"), QString::number(noteId)},
                              {QStringLiteral("status"), status},
                              {QStringLiteral("uid_auditing"), uid()}};
    Request::send(owner, Request::make(16, 2, context), std::move(block));
}

void LeaveNoteRequest::requestWriteNote(QObject* owner, const QVariantMap& context,
                                        ReplyBlock block)
{
    // Sent as given: no user fields are added, so the caller's context has to hold everything the
    // call needs.
    Request::send(owner, Request::make(16, 3, context), std::move(block));
}

void LeaveNoteRequest::requestClassStudents(QObject* owner, const QString& classId,
                                            ReplyBlock block)
{
    const QVariantMap context{{QStringLiteral("uid"), uid()},
                              {QStringLiteral("class_id"), classId},
                              {QStringLiteral("school_id"), schoolId()}};
    // The reply is not parsed here; the caller's block reads both the error and the students from
    // it.
    Request::send(owner, Request::make(16, 5, context), std::move(block));
}

void LeaveNoteRequest::requestNoteDetail(QObject* owner, qint32 noteId, ReplyBlock block)
{
    const QVariantMap context{{QStringLiteral("uid"), uid()},
                              {QStringLiteral("school_id"), schoolId()},
                              {QStringLiteral("id"), noteId}};
    Request::send(owner, Request::make(16, 6, context), std::move(block));
}

void LeaveNoteRequest::requestDeleteNote(QObject* owner, qint32 noteId, ReplyBlock block)
{
    const QVariantMap context{{QStringLiteral("uid"), BaseUser::shareInstance().resText()},
                              {QStringLiteral("school_id"), schoolId()},
                              {QStringLiteral("id"), noteId},
                              {QStringLiteral("user_type"), userType()}};
    Request::send(owner, Request::make(16, 7, context), std::move(block));
}
