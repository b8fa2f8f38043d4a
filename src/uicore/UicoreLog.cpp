/*
 * Defines the lcUicore category; debug messages stay off unless rules enable them.
 */
#include "uicore/UicoreLog.h"

Q_LOGGING_CATEGORY(lcUicore, "lumapost.uicore", QtInfoMsg)
