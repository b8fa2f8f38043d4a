#pragma once
// The teacher summary's command pairs: the latest attendance counts (4/17), the latest notice
// or internal message (3/31), a day's homework of a class (5/2) and the teacher's latest
// homework (5/9). The attendance counts come from the seed's swipes; the texts are the rows of
// seed/summary.json. The exam lists and timetables the summary also reads are the study
// handlers'.
#include "sandbox/HandlerEntry.h"

#include <memory>

namespace sandbox
{

class SeedData;

HandlerTable summaryHandlers(const std::shared_ptr<SeedData>& seed);

} // namespace sandbox
