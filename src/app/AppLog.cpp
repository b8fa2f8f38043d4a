/*
 * Defines the app's logging category, with messages below info off by default.
 */
#include "app/AppLog.h"

Q_LOGGING_CATEGORY(lcApp, "lumapost.app", QtInfoMsg)
