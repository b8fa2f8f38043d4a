#pragma once
// The school notices' command pairs: list pages by read state (10/1), own notices (10/9),
// search by title (10/10), detail (10/2 received, 10/11 own), read status (10/8), delete
// (10/6 own, 10/7 received) and the compose screen's publish (10/4), change (10/5) and fetch
// for editing (10/3). The notices come from seed/notices.json; reads, deletions and published
// notices persist for the table's lifetime.
#include "sandbox/HandlerEntry.h"

#include <memory>

namespace sandbox
{

class SeedData;
class UnreadCounts;

// unread: where the home screens' notice count (type 2) is read from what each account
// has opened.
HandlerTable noticeHandlers(const std::shared_ptr<SeedData>& seed,
                            const std::shared_ptr<UnreadCounts>& unread = nullptr);

} // namespace sandbox
