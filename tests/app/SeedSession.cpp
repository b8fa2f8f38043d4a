#include "app/SeedSession.h"

#include "net/Client.h"
#include "session/BaseUser.h"
#include "session/UserIdentity.h"

namespace seedsession
{

bool requestsIdle()
{
    return Client::shareInstance().usedOperations().isEmpty();
}

std::optional<sandbox::SeedAccount> logIn(const sandbox::SeedData& seed, const QString& user)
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

} // namespace seedsession
