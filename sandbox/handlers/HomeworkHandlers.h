#pragma once
// The homework area: parents' and teachers' lists (5/1, 5/2, also a class's day as the teacher
// summary asks it), delete (5/3), modify (5/4), publish (5/5), a month's homework days (5/6),
// one homework (5/7) and a child's subjects (6/12). Rows are generated from seed/homework.json
// and kept in memory, so writes change what the lists then show. Parents see a homework only
// once it is approved: one waiting for review or refused is in its teacher's list alone.
#include "sandbox/HandlerEntry.h"

#include <memory>

namespace sandbox
{

class SeedData;
class UnreadCounts;

// unread: where a parent's homework count (type 3) is read from what the parent has opened,
// and a teacher's is cleared by the homework list.
HandlerTable homeworkHandlers(const std::shared_ptr<SeedData>& seed,
                              const std::shared_ptr<UnreadCounts>& unread = nullptr);

} // namespace sandbox
