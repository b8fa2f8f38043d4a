#pragma once
// The contacts' and the conversation list's command pairs: a parent's teachers (11/1), the
// parents of one class (11/2), the school's teachers (11/3) and the user's conversations and
// terminals (12/1). The school's own rows come from the seed; seed/contacts.json adds the
// subject teachers, the unpublished numbers, the class whose first parents request is dropped
// once, and the times of the conversations; a conversation with a message sent through the
// sandbox since shows that message's time and comes first.
#include "sandbox/HandlerEntry.h"

#include <memory>

namespace sandbox
{

class ConversationLog;
class SeedData;

HandlerTable contactHandlers(const std::shared_ptr<SeedData>& seed,
                             const std::shared_ptr<ConversationLog>& log);

} // namespace sandbox
