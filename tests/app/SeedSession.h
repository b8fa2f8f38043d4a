#pragma once
// Helpers of the app tests that run screens against the sandbox's seed accounts.
#include "sandbox/SeedData.h"

#include <optional>

namespace seedsession
{

// True when the request layer has no request queued or running.
bool requestsIdle();

// Puts the seed account into the session as a login leaves it: its token, its user id and its
// identities, none of them chosen yet. None when the seed has no such account.
std::optional<sandbox::SeedAccount> logIn(const sandbox::SeedData& seed, const QString& user);

} // namespace seedsession
