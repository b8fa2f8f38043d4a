#pragma once
// The teacher summary's command pairs: the latest attendance counts (4/17), the latest notice
// or internal message (3/31), the exam lists (6/1 parent, 6/3 teacher), a day's homework of
// a class (5/2), the teacher's latest homework (5/9) and a class timetable (8/2). The texts
// they show are the rows of seed/summary.json.
#include "sandbox/HandlerEntry.h"

#include <memory>

namespace sandbox
{

class SeedData;

HandlerTable summaryHandlers(const std::shared_ptr<SeedData>& seed);

} // namespace sandbox
