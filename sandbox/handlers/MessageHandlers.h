#pragma once
// The internal-message command pairs: a page of one conversation older or newer than a time
// (12/2), a send (12/5) and one message by id (12/6). The conversation list (12/1) is the
// contacts table's; every send is noted in the log the two share.
// Messages live here behind a mutex, seeded from seed/messages.json, and sends are stored, so
// the other side sees them in its pages.
#include "sandbox/HandlerEntry.h"

#include <memory>

namespace sandbox
{

class ConversationLog;
class SeedData;

HandlerTable messageHandlers(const std::shared_ptr<SeedData>& seed,
                             const std::shared_ptr<ConversationLog>& log);

} // namespace sandbox
