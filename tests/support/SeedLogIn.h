#pragma once
// Puts a seed account into the session as a login leaves it: its token, its user id and its
// identities, none of them chosen yet. None when the seed has no such account.
//
// Header-only, like the sandbox fixture: it names the session, which only the programs that
// link it include.
#include "sandbox/SeedData.h"
#include "session/BaseUser.h"
#include "session/UserIdentity.h"

#include <optional>

namespace testsupport
{

inline std::optional<sandbox::SeedAccount> logInSeedAccount(const sandbox::SeedData& seed,
                                                            const QString& user)
{
    std::optional<sandbox::SeedAccount> account = seed.account(user);
    if (!account) {
        return std::nullopt;
    }
    BaseUser::IdentityList identities;
    for (const QVariant& identity : seed.identities(account->userId)) {
        identities.append(UserIdentity::fromDictionary(identity.toMap()));
    }
    BaseUser& session = BaseUser::shareInstance();
    session.setTokenText(account->token);
    session.setResText(account->userId);
    session.setUserIndentityArr(identities);
    return account;
}

// The same, with the account's first identity of userType (any: -1) chosen. False when the
// account or such an identity is missing.
inline bool logInSeedIdentity(const sandbox::SeedData& seed, const QString& user, int userType)
{
    if (!logInSeedAccount(seed, user)) {
        return false;
    }
    BaseUser& session = BaseUser::shareInstance();
    const BaseUser::IdentityList identities =
        session.userIndentityArr().value_or(BaseUser::IdentityList());
    for (qsizetype i = 0; i < identities.size(); ++i) {
        if (userType < 0 || identities.at(i)->user_type().toInt() == userType) {
            session.setSelectedIndexPath(IndexPath{0, int(i)});
            return true;
        }
    }
    return false;
}

} // namespace testsupport
