#pragma once
// The account-settings command pairs: the user name (3/11), the passwords (3/7: the own with
// "type" 3, a student's with 4, any other "type" the password reset of the login screens),
// push on or off (3/12, 3/14) and whether the phone number is public (3/13, 3/15). The
// switches live here, per user id, behind a mutex; a saved name renames the seed account.
#include "sandbox/HandlerEntry.h"

#include <memory>

namespace sandbox
{

class SeedData;

HandlerTable settingsHandlers(const std::shared_ptr<SeedData>& seed);

} // namespace sandbox
