#pragma once
// Puts a sandbox seed account into the session with one of its identities chosen, as a login
// and the identity choice leave it, for the notice tests.
#include "sandbox/SeedData.h"

#include <QString>

namespace noticesession
{

// The account's identity of userType (0 teacher, 1 parent) becomes the current one; false when
// the seed has no such account or identity.
bool logInAs(const sandbox::SeedData& seed, const QString& user, int userType);

} // namespace noticesession
