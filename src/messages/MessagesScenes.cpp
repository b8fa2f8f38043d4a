#include "messages/MessagesScenes.h"

#include "messages/ComposeScenes.h"
#include "messages/InternalMessageChatViewController.h"
#include "messages/NotificationDetailsVC.h"
#include "messages/NotificationReadStatusVC.h"
#include "messages/NotificationViewController.h"
#include "platform/Storyboard.h"

void registerMessagesScenes()
{
    Storyboard::registerScene(InternalMessageChatViewController::kStoryboard,
                              InternalMessageChatViewController::kIdentifier,
                              [] { return new InternalMessageChatViewController; });
    const QString notification = QStringLiteral("Notification");
    Storyboard::registerScene(notification, QStringLiteral("NotificationViewController"),
                              [] { return new NotificationViewController; });
    Storyboard::registerScene(notification, QStringLiteral("NotificationDetailsVC"),
                              [] { return new NotificationDetailsVC; });
    Storyboard::registerScene(notification, QStringLiteral("NotificationReadStatusVC"),
                              [] { return new NotificationReadStatusVC; });
    registerComposeScenes();
}
