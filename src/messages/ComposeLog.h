#pragma once
// The log category of the compose screen and its choosers; use it with LPLOG from platform/Log.h.
#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcCompose)
