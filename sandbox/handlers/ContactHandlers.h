#pragma once
// The contacts' and the conversation list's command pairs: a parent's teachers (11/1), the
// parents of one class (11/2), the school's teachers (11/3) and the user's conversations and
// terminals (12/1), a parent's terminals being those the terminal list gives it. The school's
// own rows come from the seed; seed/contacts.json adds the subject teachers and the unpublished
// numbers. The conversations are those of the messages (seeded or sent since), the one with the
// latest message first.
#include "sandbox/HandlerEntry.h"
#include "sandbox/handlers/TerminalHandlers.h"
#include "sandbox/handlers/VoiceHandlers.h"

#include <memory>

namespace sandbox
{

class ConversationLog;
class SeedData;
class UnreadCounts;

// unread: where the home screen's message count (type 1) is read from the conversations;
// terminals: the terminals a parent holds, whose voice chats the conversation list names (none
// without it); lastVoice: when each chat last had a message (without it, or for a terminal with
// no history, the seed's latest).
HandlerTable contactHandlers(const std::shared_ptr<SeedData>& seed,
                             const std::shared_ptr<ConversationLog>& log,
                             const std::shared_ptr<UnreadCounts>& unread = nullptr,
                             HeldTerminals terminals = {}, LastVoiceOf lastVoice = {});

} // namespace sandbox
