#pragma once
// The log category of the terminal folder; use it with LPLOG from platform/Log.h.
#include "platform/Log.h"

Q_DECLARE_LOGGING_CATEGORY(lcTerminal)
