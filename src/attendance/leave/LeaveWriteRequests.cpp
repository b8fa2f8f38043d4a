#include "attendance/leave/LeaveWriteRequests.h"

#include "net/Request.h"
#include "session/BaseUser.h"
#include "session/UserIdentity.h"

WriteResult LeaveWriteRequests::judgeNote(const Reply& reply, Note note)
{
    return WriteResult::judge(reply, [note](const QVariant& context) {
        const QVariant res = context.toMap().value(QStringLiteral("res"));
        switch (note) {
        case Note::ParentNew:
            return res.toInt() >= 1 ? WriteResult::done(QStringLiteral("发布成功"))
                                    : WriteResult::refused(QStringLiteral("发布失败"));
        case Note::TeacherNew:
            return res.toInt() >= 1 ? WriteResult::done()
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
    Request::send(owner, Request::make(16, 3, context),
                  [note, done = std::move(done)](const Reply& reply) {
                      if (done) {
                          done(judgeNote(reply, note));
                      }
                  });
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
                          return answer.toMap().value(QStringLiteral("res")).toInt() == 1
                                     ? WriteResult::done(QStringLiteral("操作成功"), status)
                                     : WriteResult::refused(QStringLiteral("操作失败"));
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
