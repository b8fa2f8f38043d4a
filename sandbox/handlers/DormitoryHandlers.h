#pragma once
// The dormitory attendance pairs, answered from the generated dormitory of the seed school:
// rooms of classes (4/9), counts per room of chosen rooms (4/10) or of classes (4/11), the
// students of one room (4/19), the child's room and keeper (4/15) and a child's dormitory
// swipes of one day (4/2). Keepers come from seed/dormitory_keepers.json.
#include "sandbox/HandlerEntry.h"

#include <memory>

namespace sandbox
{

class SeedData;

HandlerTable dormitoryHandlers(const std::shared_ptr<SeedData>& seed);

} // namespace sandbox
