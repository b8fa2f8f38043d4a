#pragma once
// A terminal's footprints (15/2): one fix a minute over the asked period within the last three
// days, walking the sandbox town's streets from home to school, to the park and home again,
// with stops, satellite and base-station fixes mixed, positions in the service's datum.
#include "sandbox/HandlerEntry.h"

#include <memory>

namespace sandbox
{

class SeedData;

HandlerTable footprintHandlers(const std::shared_ptr<SeedData>& seed);

} // namespace sandbox
