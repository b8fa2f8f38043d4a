#pragma once
// What the study screen tests share: a seed account put into the session with its first
// identity chosen, and the contexts of the requests the sandbox received.
#include "sandbox/SandboxServer.h"
#include "sandbox/SeedData.h"
#include "session/BaseUser.h"
#include "session/UserIdentity.h"
#include "support/SeedLogIn.h"

#include <gtest/gtest.h>

namespace studysession
{

inline void logIn(const QString& user, int identityIndex = 0)
{
    const sandbox::SeedData seed;
    ASSERT_TRUE(testsupport::logInSeedAccount(seed, user)) << user.toStdString();
    BaseUser::shareInstance().setSelectedIndexPath(IndexPath{0, identityIndex});
}

// The contexts of the received requests of one command pair, oldest first.
inline QList<QVariantMap> contexts(const sandbox::SandboxServer& server, int command, int command2)
{
    QList<QVariantMap> list;
    for (const sandbox::RecordedRequest& request : server.receivedRequests()) {
        if (request.json.value("command").toInt() == command &&
            request.json.value("command2").toInt() == command2) {
            list.append(request.json.value("context").toMap());
        }
    }
    return list;
}

} // namespace studysession
