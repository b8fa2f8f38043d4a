/*
 * Defines the lcSandbox logging category, so its messages can be filtered by name.
 */
#include "sandbox/SandboxLog.h"

Q_LOGGING_CATEGORY(lcSandbox, "lumapost.sandbox")
