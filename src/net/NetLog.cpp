/*
 * Defines the lumapost.net logging category, with debug messages off by default.
 */
#include "net/NetLog.h"

Q_LOGGING_CATEGORY(lcNet, "lumapost.net", QtInfoMsg)
