#pragma once
// The exam and timetable command pairs: the exam lists (6/1 parent, 6/3 teacher), a student's
// results (6/2), a class's results table (6/4), score histories (6/5), the statistics of an
// exam by class (6/10), and a class's week timetable (8/1 parent, 8/2 teacher). The exams,
// subjects and timetable subjects are the rows of seed/study.json; scores are generated.
#include "sandbox/HandlerEntry.h"

#include <memory>

namespace sandbox
{

class SeedData;
class UnreadCounts;

// unread: where a parent's exam count (type 4) is cleared once the child's results are seen.
HandlerTable studyHandlers(const std::shared_ptr<SeedData>& seed,
                           const std::shared_ptr<UnreadCounts>& unread = nullptr);

} // namespace sandbox
