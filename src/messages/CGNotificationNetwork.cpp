/*
 * Publishes, changes and fetches notifications through Request, and reads the replies.
 * publishContext builds the fields for both a new notification and a change, and isPublishDone
 * judges the answer; the publishing call joins the two, tells the user of a success and passes the
 * outcome to its block. The edit call fetches one notification and turns the reply into a
 * NotificationDetailsModel. User fields come from the current identity, which may be absent.
 */
#include "messages/CGNotificationNetwork.h"

#include "messages/MessagesLog.h"
#include "net/Request.h"
#include "session/BaseUser.h"
#include "uicore/XZAlertView.h"

namespace
{
// Turns an unset value into an explicit null variant, so that the field is sent as null.
QVariant orNull(const QVariant& value)
{
    return value.isValid() ? value : QVariant::fromValue(nullptr);
}

// Qt tells a null QString from an empty one; this makes every null text an empty one and leaves
// others as they are.
QString orEmpty(const QString& text)
{
    return text.isNull() ? QStringLiteral("") : text;
}
} // namespace

QVariantMap CGNotificationNetwork::publishContext(bool isModify, const QString& notificationID,
                                                  const QString& context, const QString& classids,
                                                  const QString& group_ids, bool isMes,
                                                  const QString& plan_time,
                                                  const QString& imageString, bool isStudent,
                                                  const QString& title)
{
    const std::shared_ptr<UserIdentity> identity = BaseUser::shareInstance().userIdentity();
    QVariantMap c{
        {QStringLiteral("context"), orEmpty(context)},
        {QStringLiteral("uid_send"), identity ? QVariant(identity->uid()) : QVariant()},
        {QStringLiteral("grade_ids"), QStringLiteral("")},
        {QStringLiteral("class_ids"), orEmpty(classids)},
        {QStringLiteral("school_id"), orNull(identity ? identity->school_id() : QVariant())},
        {QStringLiteral("string_sender"), isStudent ? QStringLiteral("genearch") : QString("")},
        {QStringLiteral("group_ids"), orEmpty(group_ids)},
        {QStringLiteral("mes"), isMes ? 1 : 0},
        {QStringLiteral("send_type"), orNull(identity ? identity->user_type() : QVariant())},
        {QStringLiteral("title"), orEmpty(title)},
        {QStringLiteral("pic_mes"), pictureCount(imageString)},
        {QStringLiteral("mes_pic"), orEmpty(imageString)},
        {QStringLiteral("plan_time"), orEmpty(plan_time)},
    };
    // A change names the notification it applies to, while a new one has no id yet and carries
    // source instead.
    if (isModify) {
        c.insert(QStringLiteral("id"), orEmpty(notificationID));
    } else {
        c.insert(QStringLiteral("source"), 1);
    }
    return c;
}

int CGNotificationNetwork::pictureCount(const QString& imageString)
{
    // Empty parts are skipped, so "a.png,,b.png," counts as 2 and an empty or null text as 0.
    return int(imageString.split(QLatin1Char(','), Qt::SkipEmptyParts).size());
}

bool CGNotificationNetwork::isPublishDone(const QVariant& context)
{
    // Only text can mean success; a reply of another type, a map or a bare number included, counts
    // as failure.
    if (context.typeId() != QMetaType::QString) {
        return false;
    }
    // The service answers with a count as bare text; read its leading integer as the old
    // clients did, so "3 rows" still counts as done.
    const QString text = context.toString().trimmed();
    // end moves past an optional sign and the digits after it, so "+3 rows" is cut to "+3".
    qsizetype end = 0;
    if (end < text.size() &&
        (text.at(end) == QLatin1Char('-') || text.at(end) == QLatin1Char('+'))) {
        ++end;
    }
    while (end < text.size() && text.at(end).isDigit()) {
        ++end;
    }
    bool ok = false;
    const qint64 value = text.left(end).toLongLong(&ok);
    // Text without a leading number leaves nothing to parse and fails, as does a number too large
    // for 64 bits; "0" and "-1" parse but still mean that nothing was done.
    return ok && value > 0;
}

void CGNotificationNetwork::notification_networkByPublishWith_isModifyNotification(
    QObject* owner, bool isModify, const QString& notificationID, const QString& context,
    const QString& classids, const QString& group_ids, bool isMes, const QString& plan_time,
    const QString& imageString, bool isStudent, const QString& title, DoneBlock block)
{
    const QVariantMap c = publishContext(isModify, notificationID, context, classids, group_ids,
                                         isMes, plan_time, imageString, isStudent, title);
    // Taken now because the handler needs it when the reply comes. It only chooses the wording of
    // the success message; the request code and the id field follow isModify.
    const bool hasId = !notificationID.isNull();
    Request::send(owner, Request::make(10, isModify ? 5 : 4, c),
                  [hasId, block = std::move(block)](const Reply& reply) {
                      const bool done = isPublishDone(reply.context());
                      if (done) {
                          XZAlertView::shareInstance().showMessage(
                              hasId ? QStringLiteral("修改成功") : QStringLiteral("发布成功"));
                      } else {
                          // A failure is only logged here; the block is then called with false, so
                          // telling the user is up to the caller.
                          LPLOG(lcMessages) << "通知发布失败: " << reply.context().toString();
                      }
                      if (block) {
                          block(done);
                      }
                  });
}

void CGNotificationNetwork::notification_networkWithEdit(QObject* owner, const QString& notiID,
                                                         EditBlock finish)
{
    const std::shared_ptr<UserIdentity> identity = BaseUser::shareInstance().userIdentity();
    const QVariantMap c{
        {QStringLiteral("id"), orEmpty(notiID)},
        {QStringLiteral("school_id"), orNull(identity ? identity->school_id() : QVariant())}};
    Request::send(owner, Request::make(10, 3, c), [finish = std::move(finish)](const Reply& reply) {
        if (!finish) {
            return;
        }
        const QVariant context = reply.context();
        // Anything but a map means there are no details; the block still gets an answer, false
        // with an empty model, so a waiting caller is not left hanging.
        if (context.typeId() != QMetaType::QVariantMap) {
            finish(false, NotificationDetailsModel());
            return;
        }
        QVariantMap copy = context.toMap();
        // The id is added under a second key before the model is built; the original id entry
        // stays in place.
        copy.insert(QStringLiteral("notiID"), copy.value(QStringLiteral("id")));
        finish(true, NotificationDetailsModel::fromDictionary(copy));
    });
}
