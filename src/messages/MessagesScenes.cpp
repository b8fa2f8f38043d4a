#include "messages/MessagesScenes.h"

#include "messages/InternalMessageChatViewController.h"
#include "platform/Storyboard.h"

void registerMessagesScenes()
{
    Storyboard::registerScene(InternalMessageChatViewController::kStoryboard,
                              InternalMessageChatViewController::kIdentifier,
                              [] { return new InternalMessageChatViewController; });
}
