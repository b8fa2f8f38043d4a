#pragma once
// The compose screen's choosers: the teacher's custom recipient groups (7/4), the school's
// subjects (3/18) and the subjects of given classes (5/8). The rows are seed/compose.json.
#include "sandbox/HandlerEntry.h"

#include <memory>

namespace sandbox
{

class SeedData;

HandlerTable composeHandlers(const std::shared_ptr<SeedData>& seed);

} // namespace sandbox
