/*
 * Hands the notice tests' login to the shared seed login helper unchanged.
 */
#include "messages/NoticeSession.h"

#include "support/SeedLogIn.h"

namespace noticesession
{

bool logInAs(const sandbox::SeedData& seed, const QString& user, int userType)
{
    return testsupport::logInSeedIdentity(seed, user, userType);
}

} // namespace noticesession
