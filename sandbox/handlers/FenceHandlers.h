#pragma once
// The geofence pairs: a terminal's fences (7/29) and adding, changing and deleting one (7/30).
// Every terminal starts with the fences of seed/fences.json around the school; a change acts
// only on a fence of the terminal the request names.
#include "sandbox/HandlerEntry.h"

#include <memory>

namespace sandbox
{

class SeedData;

HandlerTable fenceHandlers(const std::shared_ptr<SeedData>& seed);

} // namespace sandbox
