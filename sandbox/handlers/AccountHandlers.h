#pragma once
// The account command pairs: login (3/1), base information (3/2), identities (3/3), SMS
// codes (3/5, 3/6) and registration (3/30), over the shared seed. The password reset (3/7)
// shares its pair with the settings' password changes and is answered there.
#include "sandbox/HandlerEntry.h"
#include "sandbox/handlers/UploadedAvatar.h"

#include <functional>
#include <memory>

namespace sandbox
{

class SeedData;

// Whether an account has granted the authorization on the HTTP side's page.
using AuthorizationLookup = std::function<bool(qint64 uid)>;

// avatars: where a user's uploaded avatar lies on the HTTP side (empty for none), which the
// base information then names; without it every account has the default avatar.
// authorized: the grants of the accounts whose login asks for the authorization page; without
// it none has granted it.
HandlerTable accountHandlers(const std::shared_ptr<SeedData>& seed, AvatarLookup avatars = {},
                             AuthorizationLookup authorized = {});

} // namespace sandbox
