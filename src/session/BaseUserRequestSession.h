#pragma once
// The request layer's view of the shared session: the token and the chosen identity's school
// from BaseUser, and logging out when the account was logged in elsewhere.
#include "net/RequestSession.h"

class BaseUserRequestSession : public RequestSession
{
public:
    // Installs the shared session as the request layer's session.
    static void install();

    QString token() const override;
    std::optional<QVariant> schoolId() const override;
    void sessionLost() override;
};
