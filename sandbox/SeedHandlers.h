#pragma once
// The handlers the sandbox answers with, over the seed data: one table of command pairs per
// feature (sandbox/handlers/<Feature>Handlers), collected by a HandlerRegistry. A feature that
// adds command pairs adds its table file and one line below; its records go into
// sandbox/seed/<feature>.json.
#include "sandbox/handlers/AccountHandlers.h"
#include "sandbox/handlers/UploadedAvatar.h"

#include <memory>

namespace sandbox
{

class HandlerRegistry;
class SandboxClock;
class SandboxServer;

// Every feature's table, over one new seed dated by the clock (a clock of its own if none);
// the accounts' avatars are those the lookup finds (none without one), and the authorizations
// they have granted those the other lookup finds (none without one).
HandlerRegistry seedHandlerRegistry(std::shared_ptr<SandboxClock> clock = nullptr,
                                    AvatarLookup avatars = {}, AuthorizationLookup authorized = {});

// Installs seedHandlerRegistry(server.clock(), the server's avatars and authorizations) into
// the server. When two tables claim one pair, nothing is installed, the conflict is logged and
// the server refuses to start; false then.
bool registerSeedHandlers(SandboxServer& server);

} // namespace sandbox
