#pragma once
// The handlers the sandbox answers with, one per command pair, over the seed data. Each
// feature that adds command pairs adds its handlers here.
namespace sandbox
{

class SandboxServer;

void registerSeedHandlers(SandboxServer& server);

} // namespace sandbox
