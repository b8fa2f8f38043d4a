#pragma once
// Class activities' command pairs: list pages of own and received activities (9/1), detail
// (9/2), delete own (9/3) and received (9/4), publish (9/6) and change (9/7), comment (9/8),
// comment pages (9/9), like (9/10), like count (9/11), liked or not (9/12) and unlike (9/13).
// The activities come from seed/activities.json; every write persists for the table's
// lifetime, so lists and details show it.
#include "sandbox/HandlerEntry.h"

#include <memory>

namespace sandbox
{

class SeedData;

HandlerTable activityHandlers(const std::shared_ptr<SeedData>& seed);

} // namespace sandbox
