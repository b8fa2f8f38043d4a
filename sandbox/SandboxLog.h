#pragma once
// The log category of the sandbox service.
#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcSandbox)
