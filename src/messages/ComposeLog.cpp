/*
 * Defines the lcCompose category, whose debug messages are off by default.
 */
#include "messages/ComposeLog.h"

Q_LOGGING_CATEGORY(lcCompose, "lumapost.compose", QtInfoMsg)
