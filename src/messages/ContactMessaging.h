#pragma once
// What the contact screens, the pickers and the search do for a chosen contact: a new
// conversation model for it, the chat screen opened for it (or for a group), and the text
// message through the phone's composer.
#include "messages/InternalMessageModel.h"
#include "messages/ParentContactsInfoModel.h"
#include "messages/TeacherContactsInfo.h"

#include <QList>

class ViewController;

class ContactMessaging
{
public:
    ContactMessaging() = delete;

    static inline const QString kChatStoryboard = QStringLiteral("InternalMessage");
    static inline const QString kChatIdentifier =
        QStringLiteral("InternalMessageChatViewController");

    // A conversation with the contact for the current identity, as a new chat starts it.
    static InternalMessageModel messageModelFor(const ParentContactsInfoModel& parent);
    static InternalMessageModel messageModelFor(const TeacherContactsInfo& teacher);

    // Pushes the chat for one conversation; false (logged) when the chat screen is missing.
    static bool openChat(ViewController* from, const InternalMessageModel& model);
    // Pushes the chat as a group send (chat type 1) to the teachers and, when given, parents.
    static bool openGroupChat(ViewController* from, const QList<TeacherContactsInfo>& teachers,
                              const std::optional<QList<ParentContactsInfoModel>>& parents);

    // The composer for the number, or "设备没有短信功能" where texts cannot be sent; its outcome
    // is reported in an alert.
    static void showMessageViewWithTel(const QString& tel);
    static void alertWithTitle(const QString& title, const QString& msg);
};
