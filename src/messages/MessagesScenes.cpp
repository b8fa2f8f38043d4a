#include "messages/MessagesScenes.h"

#include "messages/ComposeScenes.h"

void registerMessagesScenes()
{
    registerComposeScenes();
}
