#pragma once
// The home screen's command pairs: unread counts per message type (7/48) and clearing one
// type's count (18/14), both on the shared unread counts (UnreadCounts). The terminal lookup
// (7/45) is the terminal handlers'.
#include "sandbox/HandlerEntry.h"

#include <memory>

namespace sandbox
{

class SeedData;
class UnreadCounts;

// unread: the counts the feature tables also keep; without it, counts of the seed's alone.
HandlerTable homeHandlers(const std::shared_ptr<SeedData>& seed,
                          std::shared_ptr<UnreadCounts> unread = nullptr);

} // namespace sandbox
