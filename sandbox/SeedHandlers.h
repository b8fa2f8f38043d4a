#pragma once
// The handlers the sandbox answers with, over the seed data: one table of command pairs per
// feature (sandbox/handlers/<Feature>Handlers), collected by a HandlerRegistry. A feature that
// adds command pairs adds its table file and one line below; its records go into
// sandbox/seed/<feature>.json.
namespace sandbox
{

class HandlerRegistry;
class SandboxServer;

// Every feature's table, over one new seed.
HandlerRegistry seedHandlerRegistry();

// Installs seedHandlerRegistry() into the server. When two tables claim one pair, nothing is
// installed, the conflict is logged and the server refuses to start; false then.
bool registerSeedHandlers(SandboxServer& server);

} // namespace sandbox
