#pragma once
// The home screen's command pairs: unread counts per message type (7/48) and clearing one
// type's count (18/14). The counts live here, per user and identity type, start from
// seed/home.json and fall to 0 as they are cleared. The terminal lookup (7/45) is the terminal
// handlers'.
#include "sandbox/HandlerEntry.h"

#include <memory>

namespace sandbox
{

class SeedData;

HandlerTable homeHandlers(const std::shared_ptr<SeedData>& seed);

} // namespace sandbox
