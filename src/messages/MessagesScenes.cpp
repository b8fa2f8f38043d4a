/*
 * Ties storyboard and scene names to factories for the screens of this feature. Each factory
 * builds a new screen when it is called, so registering constructs none of them. A scene has to be
 * registered before a segue or another feature asks for it by name. The compose scenes are added
 * through their own function, called from here.
 */
#include "messages/MessagesScenes.h"

#include "messages/ChatScreen.h"
#include "messages/ComposeScenes.h"
#include "messages/ContactSearchScreen.h"
#include "messages/ConversationListScreen.h"
#include "messages/NoticeDetailScreen.h"
#include "messages/NoticeListScreen.h"
#include "messages/NoticeReadStatusScreen.h"
#include "messages/ParentContactsScreen.h"
#include "messages/ParentRecipientPickerScreen.h"
#include "messages/TeacherContactsScreen.h"
#include "messages/TeacherRecipientPickerScreen.h"
#include "platform/Storyboard.h"

void registerMessagesScenes()
{
    // Screens that declare kStoryboard and kIdentifier are registered through those constants,
    // which keeps the name in one place.
    Storyboard::registerScene(ChatScreen::kStoryboard, ChatScreen::kIdentifier,
                              [] { return new ChatScreen; });
    const QString notification = QStringLiteral("Notification");
    // These names are repeated as plain text where they are opened: NoticeDetailScreen's segue
    // asks for "Notification" and "NotificationReadStatusVC". Changing one here means changing it
    // there too, or the segue no longer finds its scene.
    Storyboard::registerScene(notification, QStringLiteral("NotificationViewController"),
                              [] { return new NoticeListScreen; });
    Storyboard::registerScene(notification, QStringLiteral("NotificationDetailsVC"),
                              [] { return new NoticeDetailScreen; });
    Storyboard::registerScene(notification, QStringLiteral("NotificationReadStatusVC"),
                              [] { return new NoticeReadStatusScreen; });
    registerComposeScenes();
    Storyboard::registerScene(TeacherContactsScreen::kStoryboard,
                              TeacherContactsScreen::kIdentifier,
                              [] { return new TeacherContactsScreen; });
    Storyboard::registerScene(ParentContactsScreen::kStoryboard, ParentContactsScreen::kIdentifier,
                              [] { return new ParentContactsScreen; });
    Storyboard::registerScene(ContactSearchScreen::kStoryboard, ContactSearchScreen::kIdentifier,
                              [] { return new ContactSearchScreen; });
    Storyboard::registerScene(TeacherRecipientPickerScreen::kStoryboard,
                              TeacherRecipientPickerScreen::kIdentifier,
                              [] { return new TeacherRecipientPickerScreen; });
    Storyboard::registerScene(ParentRecipientPickerScreen::kStoryboard,
                              ParentRecipientPickerScreen::kIdentifier,
                              [] { return new ParentRecipientPickerScreen; });
    Storyboard::registerScene(ConversationListScreen::kStoryboard,
                              ConversationListScreen::kIdentifier,
                              [] { return new ConversationListScreen; });
}
