/*
 * Forwards the idle check to the shared client and the seed login to testsupport.
 */
#include "app/SeedSession.h"

#include "net/Client.h"
#include "session/BaseUser.h"
#include "session/UserIdentity.h"
#include "support/SeedLogIn.h"

namespace seedsession
{

bool requestsIdle()
{
    // Holds only for this moment, so tests poll it through waitUntil.
    return Client::shareInstance().usedOperations().isEmpty();
}

std::optional<sandbox::SeedAccount> logIn(const sandbox::SeedData& seed, const QString& user)
{
    return testsupport::logInSeedAccount(seed, user);
}

} // namespace seedsession
