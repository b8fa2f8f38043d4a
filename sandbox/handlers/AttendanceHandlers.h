#pragma once
// The school-day attendance pairs, answered from the seed's generated swipes: counts per class
// (4/7), the students of one class (4/18), the parent's month marks (4/3) and a child's swipes
// of one day (4/1). Bucket names come from the time buckets of seed/identity.json.
#include "sandbox/HandlerEntry.h"

#include <memory>

namespace sandbox
{

class SeedData;

HandlerTable attendanceHandlers(const std::shared_ptr<SeedData>& seed);

} // namespace sandbox
