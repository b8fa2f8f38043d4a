/*
 * Answers the request layer from the shared BaseUser at each call and keeps no copy, so a new
 * token or another chosen identity counts from the next call on.
 */
#include "session/BaseUserRequestSession.h"

#include "session/BaseUser.h"

void BaseUserRequestSession::install()
{
    RequestSession::install(std::make_shared<BaseUserRequestSession>());
}

QString BaseUserRequestSession::token() const
{
    return BaseUser::shareInstance().tokenText();
}

std::optional<QVariant> BaseUserRequestSession::schoolId() const
{
    if (const auto identity = BaseUser::shareInstance().userIdentity()) {
        return identity->school_id();
    }
    return std::nullopt;
}

void BaseUserRequestSession::sessionLost()
{
    BaseUser::clearBaseUser();
}
