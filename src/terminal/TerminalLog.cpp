/*
 * Defines the terminal log category, with debug messages disabled by default.
 */
#include "terminal/TerminalLog.h"

Q_LOGGING_CATEGORY(lcTerminal, "lumapost.terminal", QtInfoMsg)
