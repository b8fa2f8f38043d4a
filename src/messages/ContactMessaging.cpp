/*
 * Turns a chosen contact into a chat or a phone text. For a chat with one contact, ownSide fills
 * the sender's half of the model from the current identity and messageModelFor adds the receiver's
 * half. openChat and openGroupChat create the chat screen, give it its data as properties and only
 * then push it, so the data is there when it appears. The phone text goes through the composer
 * instead and ends in an alert.
 */
#include "messages/ContactMessaging.h"

#include "messages/MessagesLog.h"
#include "platform/NavigationController.h"
#include "platform/PhoneServices.h"
#include "platform/Storyboard.h"
#include "platform/ViewController.h"
#include "session/BaseUser.h"
#include "uicore/AlertPresenter.h"

namespace
{
// Without an identity the sender's type and uid are both 0.
InternalMessageModel ownSide()
{
    InternalMessageModel m;
    const auto identity = BaseUser::shareInstance().userIdentity();
    m.send_type = identity ? identity->user_type().toLongLong() : 0;
    m.uid_send = identity ? identity->uid().toLongLong() : 0;
    m.uid_child_send = 0;
    m.pager = 1;
    m.last_mes_time = QStringLiteral("2020-01-01");
    return m;
}

// Takes charge of the chat: it goes onto the navigation stack, or is disposed of here when there
// is none, so callers must not use it after false.
bool push(ViewController* from, ViewController* chat)
{
    NavigationController* nav = from ? from->navigationController() : nullptr;
    if (!nav) {
        LPLOG(lcMessages) << "no navigation stack for the chat";
        chat->deleteLater();
        return false;
    }
    nav->pushViewController(chat, true);
    return true;
}
} // namespace

InternalMessageModel ContactMessaging::messageModelFor(const ParentContactsInfoModel& parent)
{
    InternalMessageModel m = ownSide();
    m.uid_get = parent.genearch_id.toLongLong();
    m.uid_child_get = parent.child_id.toLongLong();
    // 1 marks a parent as the receiver; the teacher overload sets 0.
    m.get_type = 1;
    m.to_uid_name = parent.genearch_name;
    m.to_uid_child_name = parent.child_name;
    m.gen_id = parent.gen_id.toLongLong();
    return m;
}

InternalMessageModel ContactMessaging::messageModelFor(const TeacherContactsInfo& teacher)
{
    InternalMessageModel m = ownSide();
    m.uid_get = teacher.uid.toLongLong();
    m.uid_child_get = 0;
    m.get_type = 0;
    m.to_uid_name = teacher.real_name;
    // A teacher is addressed without a child, so the child's id and name are cleared; gen_id stays
    // as the new model has it.
    m.to_uid_child_name = QString();
    return m;
}

bool ContactMessaging::openChat(ViewController* from, const InternalMessageModel& model)
{
    ViewController* chat = Storyboard::instantiate(kChatStoryboard, kChatIdentifier);
    if (!chat) {
        return false;
    }
    // The chat is known here only as a ViewController, so the data travels by property name. A
    // misspelt name would still compile, and the value would not reach the property meant.
    chat->setProperty("internalMessageModel", model.toDictionary());
    return push(from, chat);
}

bool ContactMessaging::openGroupChat(ViewController* from,
                                     const QList<TeacherContactsInfo>& teachers,
                                     const std::optional<QList<ParentContactsInfoModel>>& parents)
{
    ViewController* chat = Storyboard::instantiate(kChatStoryboard, kChatIdentifier);
    if (!chat) {
        return false;
    }
    chat->setProperty("chatType", 1);
    QVariantList teacherRows;
    for (const TeacherContactsInfo& t : teachers) {
        teacherRows.append(t.toArchive());
    }
    chat->setProperty("teacherContactsArr", teacherRows);
    // Without parents the property stays unset, whereas an empty list is passed on as an empty
    // list, so the two cases remain distinct.
    if (parents) {
        QVariantList parentRows;
        for (const ParentContactsInfoModel& p : *parents) {
            parentRows.append(p.toArchive());
        }
        chat->setProperty("parentContactsArr", parentRows);
    }
    return push(from, chat);
}

void ContactMessaging::showMessageViewWithTel(const QString& tel)
{
    if (!PhoneServices::canSendText()) {
        alertWithTitle(QStringLiteral("提示信息"), QStringLiteral("设备没有短信功能"));
        return;
    }
    // The callback captures nothing, so it does not depend on the screen that asked for the
    // composer.
    PhoneServices::composeText(
        tel, QStringLiteral("测试短信"), [](PhoneServices::ComposeResult result) {
            switch (result) {
            case PhoneServices::ComposeResult::Cancelled:
                alertWithTitle(QStringLiteral("提示信息"), QStringLiteral("发送取消"));
                break;
            case PhoneServices::ComposeResult::Sent:
                alertWithTitle(QStringLiteral("提示信息"), QStringLiteral("发送成功"));
                break;
            case PhoneServices::ComposeResult::Failed:
                alertWithTitle(QStringLiteral("提示信息"), QStringLiteral("发送失败"));
                break;
            }
        });
}

void ContactMessaging::alertWithTitle(const QString& title, const QString& msg)
{
    AlertPresenter::shareInstance().showTitle(title, msg, QStringLiteral("确定"), QString(), {});
}
