#pragma once
// The home screen's command pairs: unread counts per message type (7/48), clearing one
// type's count (18/14) and the terminals bound to a user's children (7/45). The counts live
// here, per user and identity type, and fall to 0 as they are cleared.
#include <memory>

namespace sandbox
{

class SandboxServer;
class SeedData;

void registerHomeHandlers(SandboxServer& server, const std::shared_ptr<SeedData>& seed);

} // namespace sandbox
