/*
 * Defines the platform code's log category; debug messages are off by default.
 */
#include "platform/PlatformLog.h"

Q_LOGGING_CATEGORY(lcPlatform, "lumapost.platform", QtInfoMsg)
