#pragma once
// A screen test against an in-process sandbox service: the seed service's handlers on a fresh
// server that the request layer points at, screens without animations, self-closing notices
// after a short delay, the network reported reachable and no session. TearDown waits for the
// requests still running, closes every notice, restores the defaults and stops the server.
//
// Header-only: it names the request layer, the session and the press journal, which only the
// programs that link them (the screen tests) include.
#include "net/Client.h"
#include "net/Connector.h"
#include "net/GateTransport.h"
#include "platform/UserDefaults.h"
#include "platform/ViewController.h"
#include "sandbox/SandboxClock.h"
#include "sandbox/SandboxServer.h"
#include "sandbox/SeedHandlers.h"
#include "session/BaseUser.h"
#include "support/TestSupport.h"
#include "uicore/AlertPresenter.h"
#include "write/PressJournal.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

class SandboxScreenFixture : public ::testing::Test
{
protected:
    void SetUp() override { startSandbox(); }
    void TearDown() override { stopSandbox(); }

    // Wrap in ASSERT_NO_FATAL_FAILURE when more set-up follows.
    void startSandbox(int alertDismissMs = 10)
    {
        ViewController::setAnimationsEnabled(false);
        AlertPresenter::setAutoDismissDelayForTesting(alertDismissMs);
        sandbox::registerSeedHandlers(server);
        ASSERT_TRUE(server.start());
        GateTransport::resetForTesting();
        Connector::setGateAddress(QStringLiteral("127.0.0.1"), server.gatePort());
        UserDefaults::standardUserDefaults().setBool(true, QStringLiteral("com.isReachabilityKey"));
        BaseUser::resetForTesting();
        // A new service holds none of the records an earlier test made.
        PressJournal::forgetAllForTesting();
    }

    void stopSandbox()
    {
        waitForRequests();
        // Every screen test checks its requests' key types against what the service reads.
        EXPECT_EQ(server.keyTypeFaults(), QStringList());
        // The alerts of the last answers are still queued on the main thread: shown now, they
        // close with the rest rather than over the next test's window.
        QCoreApplication::sendPostedEvents();
        AlertPresenter::shareInstance().removeAllObject();
        AlertPresenter::setAutoDismissDelayForTesting(-1);
        ViewController::setAnimationsEnabled(true);
        server.stop();
        BaseUser::resetForTesting();
    }

    // Pins the sandbox's clock at `time` of today: a test that reads today's seed records pins
    // it past the last of them, so that it holds whatever the hour it runs at.
    void pinClockToday(const QTime& time)
    {
        server.clock()->pin(QDateTime(QDate::currentDate(), time));
    }

    // True when the request layer has no request queued or running.
    static bool requestsIdle() { return Client::shareInstance().usedOperations().isEmpty(); }
    // Returns once idle; the cap only ends a run where a request never ends, and leaves a slow
    // machine ample room.
    static void waitForRequests() { testsupport::waitUntil(requestsIdle, 30000); }

    sandbox::SandboxServer server;
};
