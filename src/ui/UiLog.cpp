/*
 * Defines the UI logging category, with debug messages off by default.
 */
#include "ui/UiLog.h"

Q_LOGGING_CATEGORY(lcUi, "lumapost.ui", QtInfoMsg)
