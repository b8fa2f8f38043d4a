#pragma once
// A session test against an in-process service: the client points at a fresh sandbox whose
// handlers each test sets, with a session holding the identities the test gives. The request
// layer reads that session as the app's does; what it shows goes to a recording presenter.
#include "net/Client.h"
#include "net/Connector.h"
#include "net/GateTransport.h"
#include "platform/UserDefaults.h"
#include "sandbox/SandboxServer.h"
#include "session/BaseUser.h"
#include "session/BaseUserRequestSession.h"
#include "session/TeacherSharedSelections.h"
#include "support/RecordingPresenter.h"
#include "support/TestSupport.h"

#include <functional>
#include <gtest/gtest.h>

class IdentityServerFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        UserDefaults::standardUserDefaults().setBool(true, "com.isReachabilityKey");
        BaseUser::resetForTesting();
        BaseUserRequestSession::install();
        presenter = testsupport::RecordingPresenter::install();
        resetSelections();
        GateTransport::resetForTesting();
        GateTransport::setTimeoutsForTesting(2000, 3000);
        ASSERT_TRUE(server.start());
        Connector::setGateAddress("127.0.0.1", server.gatePort());
    }

    void TearDown() override
    {
        server.stop();
        Client::shareInstance().operationQueue().waitUntilAllOperationsAreFinished();
        testsupport::processEventsFor(20);
        testsupport::RecordingPresenter::uninstall();
        RequestSession::install(nullptr);
        GateTransport::resetForTesting();
        BaseUser::resetForTesting();
        resetSelections();
    }

    static void resetSelections()
    {
        TeacherSharedSelections& info = TeacherSharedSelections::shareInstance();
        for (const QString& key : TeacherSharedSelections::propertyKeys()) {
            info.setNilValueForKey(key);
        }
    }

    // The session holds these identities with row `selected` chosen.
    static void signIn(const QList<QVariantMap>& identities, int selected = 0)
    {
        BaseUser::IdentityList list;
        for (const QVariantMap& identity : identities) {
            list.append(UserIdentity::fromDictionary(identity));
        }
        BaseUser& user = BaseUser::shareInstance();
        user.setTokenText(QStringLiteral("token"));
        user.setResText(qint64(1003));
        user.setUserIndentityArr(list);
        user.setSelectedIndexPath(IndexPath{0, selected});
    }

    // One request of a key-type table: the pair, who is signed in, and how it is sent.
    struct RequestCase {
        int command;
        int command2;
        const QVariantMap& identity;
        std::function<void()> send;
    };

    // Signed in as identity, send() sends one request of the pair: it reaches the service with
    // every key of the type the service reads.
    void expectServiceKeyTypes(int command, int command2, const QVariantMap& identity,
                               const std::function<void()>& send)
    {
        signIn({identity});
        server.clearRecords();
        send();
        const QString pair = QStringLiteral("%1/%2 for user type %3")
                                 .arg(command)
                                 .arg(command2)
                                 .arg(identity.value(QStringLiteral("user_type")).toInt());
        EXPECT_TRUE(testsupport::waitUntil([&] {
            return !contextsOf(command, command2).isEmpty();
        })) << qPrintable(pair);
        EXPECT_EQ(server.keyTypeFaults(), QStringList()) << qPrintable(pair);
    }

    // The contexts of the requests the service received for a command pair.
    QList<QVariantMap> contextsOf(int command, int command2) const
    {
        QList<QVariantMap> contexts;
        for (const sandbox::RecordedRequest& request : server.receivedRequests()) {
            if (request.json.value("command").toInt() == command &&
                request.json.value("command2").toInt() == command2) {
                contexts.append(request.json.value("context").toMap());
            }
        }
        return contexts;
    }

    QStringList alertTexts() const { return presenter->alertTexts(); }

    sandbox::SandboxServer server;
    std::shared_ptr<testsupport::RecordingPresenter> presenter;
};
