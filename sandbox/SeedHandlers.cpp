#include "sandbox/SeedHandlers.h"

#include "sandbox/SandboxServer.h"
#include "sandbox/SeedData.h"
#include "sandbox/handlers/AccountHandlers.h"
#include "sandbox/handlers/HomeHandlers.h"
#include "sandbox/handlers/IdentityHandlers.h"
#include "sandbox/handlers/SummaryHandlers.h"
#include "sandbox/handlers/SettingsHandlers.h"

#include <memory>

namespace sandbox
{

void registerSeedHandlers(SandboxServer& server)
{
    // One seed shared by every area's handlers; it locks inside, since handlers run on the
    // server's threads and some of them change it (registration, password reset).
    const auto seed = std::make_shared<SeedData>();
    registerAccountHandlers(server, seed);
    registerHomeHandlers(server, seed);
    registerIdentityHandlers(server, seed);
    registerSummaryHandlers(server, seed);
    registerSettingsHandlers(server, seed); // after the account handlers: it takes 3/7 over
}

} // namespace sandbox
