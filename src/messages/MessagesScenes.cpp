#include "messages/MessagesScenes.h"

void registerMessagesScenes() {}
