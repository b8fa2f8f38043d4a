#pragma once
// The account command pairs: login (3/1), base information (3/2), identities (3/3), SMS
// codes (3/5, 3/6) and registration (3/30), over the shared seed. The password reset (3/7)
// shares its pair with the settings' password changes and is answered there.
#include "sandbox/HandlerEntry.h"

#include <memory>

namespace sandbox
{

class SeedData;

HandlerTable accountHandlers(const std::shared_ptr<SeedData>& seed);

} // namespace sandbox
