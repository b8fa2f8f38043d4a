#include "messages/MessagesScenes.h"

#include "messages/CGParentsContactsMultipleChooseViewController.h"
#include "messages/ComposeScenes.h"
#include "messages/InternalMessageChatViewController.h"
#include "messages/InternalMessageListViewController.h"
#include "messages/NotificationDetailsVC.h"
#include "messages/NotificationReadStatusVC.h"
#include "messages/NotificationViewController.h"
#include "messages/ParentsContactsViewController.h"
#include "messages/SearchContactsViewController.h"
#include "messages/TeacherContactsMutipleChooseViewController.h"
#include "messages/TeacherContactsViewController.h"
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
    Storyboard::registerScene(TeacherContactsViewController::kStoryboard,
                              TeacherContactsViewController::kIdentifier,
                              [] { return new TeacherContactsViewController; });
    Storyboard::registerScene(ParentsContactsViewController::kStoryboard,
                              ParentsContactsViewController::kIdentifier,
                              [] { return new ParentsContactsViewController; });
    Storyboard::registerScene(SearchContactsViewController::kStoryboard,
                              SearchContactsViewController::kIdentifier,
                              [] { return new SearchContactsViewController; });
    Storyboard::registerScene(TeacherContactsMutipleChooseViewController::kStoryboard,
                              TeacherContactsMutipleChooseViewController::kIdentifier,
                              [] { return new TeacherContactsMutipleChooseViewController; });
    Storyboard::registerScene(CGParentsContactsMultipleChooseViewController::kStoryboard,
                              CGParentsContactsMultipleChooseViewController::kIdentifier,
                              [] { return new CGParentsContactsMultipleChooseViewController; });
    Storyboard::registerScene(InternalMessageListViewController::kStoryboard,
                              InternalMessageListViewController::kIdentifier,
                              [] { return new InternalMessageListViewController; });
}
