#pragma once
// The attendance drill-down pairs: the students of one bucket and result (4/8 daily, 4/12
// dormitory) a page at a time, one student's swipes of a day (4/5), the search of students by
// name (4/4) and the teacher's dormitory rooms (4/14). The daily rows are the seed's swipes, so
// they agree with the daily counts; the dormitory rows come from seed/dormitory.json.
#include "sandbox/HandlerEntry.h"

#include <memory>

namespace sandbox
{

class SeedData;

HandlerTable attendanceQueryHandlers(const std::shared_ptr<SeedData>& seed);

} // namespace sandbox
