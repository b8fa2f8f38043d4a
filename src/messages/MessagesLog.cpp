/*
 * Defines the messages logging category, with debug output off by default.
 */
#include "messages/MessagesLog.h"

Q_LOGGING_CATEGORY(lcMessages, "lumapost.messages", QtInfoMsg)
