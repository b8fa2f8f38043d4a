#pragma once
// The account command pairs: login (3/1), base information (3/2), identities (3/3), SMS
// codes (3/5, 3/6), password reset (3/7) and registration (3/30), over the shared seed.
#include <memory>

namespace sandbox
{

class SandboxServer;
class SeedData;

void registerAccountHandlers(SandboxServer& server, const std::shared_ptr<SeedData>& seed);

} // namespace sandbox
