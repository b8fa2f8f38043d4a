#include "messages/NoticeSession.h"

#include "session/BaseUser.h"
#include "session/UserIdentity.h"

namespace noticesession
{

bool logInAs(const sandbox::SeedData& seed, const QString& user, int userType)
{
    const std::optional<sandbox::SeedAccount> account = seed.account(user);
    if (!account) {
        return false;
    }
    BaseUser::IdentityList identities;
    int chosen = -1;
    for (const QVariant& row : seed.identities(account->userId)) {
        auto identity = UserIdentity::fromDictionary(row.toMap());
        if (chosen < 0 && identity->user_type().toInt() == userType) {
            chosen = int(identities.size());
        }
        identities.append(identity);
    }
    if (chosen < 0) {
        return false;
    }
    BaseUser& session = BaseUser::shareInstance();
    session.setTokenText(account->token);
    session.setResText(account->userId);
    session.setUserIndentityArr(identities);
    session.setSelectedIndexPath(IndexPath{0, chosen});
    return true;
}

} // namespace noticesession
