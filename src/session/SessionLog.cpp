/*
 * Defines the session's log category, whose debug messages are off by default.
 */
#include "session/SessionLog.h"

Q_LOGGING_CATEGORY(lcSession, "lumapost.session", QtInfoMsg)
