#pragma once
// The account-settings command pairs: the user name (3/11), the own and student passwords
// (3/7 with "type" 3 and 4), push on or off (3/12, 3/14) and whether the phone number is
// public (3/13, 3/15). The switches live here, per user id, behind a mutex; a saved name
// renames the seed account.
#include <memory>

namespace sandbox
{

class SandboxServer;
class SeedData;

// Registers after the account handlers: it takes 3/7 over and answers the password-reset
// form (any other "type") as before.
void registerSettingsHandlers(SandboxServer& server, const std::shared_ptr<SeedData>& seed);

} // namespace sandbox
