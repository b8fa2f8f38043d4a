#pragma once
// The crash report a client sends after its user chose "发送" (1/4): the device, the system and
// program versions and the reason with its stack excerpt. The service only takes it in; the
// sandbox logs it and answers that it arrived.
#include "sandbox/HandlerEntry.h"

namespace sandbox
{

HandlerTable crashReportHandlers();

} // namespace sandbox
