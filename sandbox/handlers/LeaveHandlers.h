#pragma once
// The leave notes' command pairs over one store of notes: a page of notes for a parent's child
// or a teacher's classes (16/1), agree or refuse (16/2), write or change a note (16/3), the
// students of a class (16/5), one note (16/6) and delete (16/7). The notes of the seed
// children are made from seed/leave.json; writes change what the lists then show.
#include "sandbox/HandlerEntry.h"

#include <memory>

namespace sandbox
{

class SeedData;

HandlerTable leaveHandlers(const std::shared_ptr<SeedData>& seed);

} // namespace sandbox
