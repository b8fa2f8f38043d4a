#pragma once
// The growth-record command pairs (group 18 but for 18/14): timelines in their four kinds,
// one record, its comments, likes, comments and deletions that change what the lists show,
// publishing, and the unread likes and comments of a user. The records are made on first use
// from seed/growth.json over the roster: every student's records over the last term, from
// teachers and parents, with pictures the HTTP side draws.
#include "sandbox/HandlerEntry.h"
#include "sandbox/handlers/UploadedAvatar.h"

#include <memory>

namespace sandbox
{

class SeedData;
class UnreadCounts;

// unread: where the home screen's growth-record counts (types 14 and 16) are read from the
// unread likes and comments; avatars: the users' uploaded avatars, which the records, comments
// and likes show (the stock picture for a user without one).
HandlerTable growthHandlers(const std::shared_ptr<SeedData>& seed,
                            const std::shared_ptr<UnreadCounts>& unread = nullptr,
                            AvatarLookup avatars = {});

// The records a growth store is made with; 0 keeps the seed's own (benchmarks ask for more
// or fewer about the seed parent's first child).
void setGrowthRecordCountForTesting(int recordsAboutParentChild);

} // namespace sandbox
