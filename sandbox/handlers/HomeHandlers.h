#pragma once
// The home screen's command pairs: unread counts per message type (7/48), clearing one
// type's count (18/14) and the terminals bound to a user's children (7/45). The counts live
// here, per user and identity type, start from seed/home.json and fall to 0 as they are
// cleared.
#include "sandbox/HandlerEntry.h"

#include <memory>

namespace sandbox
{

class SeedData;

HandlerTable homeHandlers(const std::shared_ptr<SeedData>& seed);

} // namespace sandbox
