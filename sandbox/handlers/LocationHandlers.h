#pragma once
// The location map's pairs: the school's position and circle (7/36), a terminal's or a
// child's current position (15/1), a parent's default terminals (15/8), the school's pupils
// in and out of school page by page (15/4), a pupil's search by name (15/5), the default
// terminal's choice (7/64), listening (7/51) and ringing a watch (7/52). Positions lie in the
// sandbox's town (TownMap): most pupils inside the school, the others around it, some moving.
#include "sandbox/HandlerEntry.h"

#include <memory>

namespace sandbox
{

class SeedData;

HandlerTable locationHandlers(const std::shared_ptr<SeedData>& seed);

} // namespace sandbox
