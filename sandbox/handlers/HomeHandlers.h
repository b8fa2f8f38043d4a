#pragma once
// The home screen's command pairs: unread counts per message type (7/48) and clearing one
// type's count (18/14), both on the shared unread counts (UnreadCounts). The terminal lookup
// (7/45) is the terminal handlers'.
#include "sandbox/HandlerEntry.h"
#include "sandbox/handlers/IdentityHandlers.h"

#include <memory>

namespace sandbox
{

class SeedData;
class UnreadCounts;

// unread: the counts the feature tables also keep; without it, counts of the seed's alone.
// A parent identity is counted only the kinds it can open: none of the school-family section's
// when its rights (parentRights; none given: every right) lack that section.
HandlerTable homeHandlers(const std::shared_ptr<SeedData>& seed,
                          std::shared_ptr<UnreadCounts> unread = nullptr,
                          ParentRightLookup parentRights = {});

} // namespace sandbox
