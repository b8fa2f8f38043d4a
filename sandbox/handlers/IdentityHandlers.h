#pragma once
// The identity area's command pairs: the identity choice (3/34), feature rights of teacher
// (7/3) and parent (7/44) identities, the teacher's classes (7/2), the school's classes (7/1)
// and the attendance time buckets (4/6). The rights granted and the time buckets are the rows
// of seed/identity.json.
#include "sandbox/HandlerEntry.h"

#include <functional>
#include <memory>

namespace sandbox
{

class SeedData;

HandlerTable identityHandlers(const std::shared_ptr<SeedData>& seed);

// Whether the parent identities of the user uid may use the item (the rights 7/44 answers for
// a parent, from the same rows).
using ParentRightLookup = std::function<bool(qint64 uid, int item)>;
ParentRightLookup parentRightLookup();

} // namespace sandbox
