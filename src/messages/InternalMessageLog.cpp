/*
 * Defines the chat's logging category, which by default drops debug messages.
 */
#include "messages/InternalMessageLog.h"

Q_LOGGING_CATEGORY(lcInternalMessage, "lumapost.messages.chat", QtInfoMsg)
