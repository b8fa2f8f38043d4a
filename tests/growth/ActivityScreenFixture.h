#pragma once
// The activity screens against the in-process sandbox: a window with a navigation stack, the
// activity scenes registered, a seed identity logged in, a recording presenter for what the
// screens tell the user, and the requests the sandbox received.
#include "growth/GrowthScenes.h"
#include "platform/AppWindow.h"
#include "platform/Application.h"
#include "platform/NavigationController.h"
#include "platform/Storyboard.h"
#include "sandbox/SeedData.h"
#include "sandbox/handlers/ActivityHandlers.h"
#include "session/BaseUser.h"
#include "session/TeacherSharedSelections.h"
#include "support/RecordingPresenter.h"
#include "support/SandboxScreenFixture.h"
#include "support/SeedLogIn.h"
#include "support/TestSupport.h"
#include "uicore/WindowRequestPresenter.h"

#include <QCoreApplication>
#include <QThread>

class ActivityScreenFixture : public SandboxScreenFixture
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(startSandbox());
        presenter = testsupport::RecordingPresenter::install();
        presenter->setAutoDismissDelay(5);
        savedWebHost = Connector::webHost();
        Connector::setWebHost(QStringLiteral("http://127.0.0.1:%1").arg(server.httpPort()));
        registerGrowthScenes();
        for (const QString& key : TeacherSharedSelections::propertyKeys()) {
            TeacherSharedSelections::shareInstance().setNilValueForKey(key);
        }
        nav = new NavigationController(new ViewController);
        window.setRootViewController(nav);
        window.resize(375, 667);
        window.show();
        Application::sharedApplication().setKeyWindow(&window);
    }

    void TearDown() override
    {
        window.setRootViewController(new ViewController);
        stopSandbox();
        Connector::setWebHost(savedWebHost);
        // The program's own presenter again, as the test main installed it, for the tests that
        // run after these in one process.
        WindowRequestPresenter::install();
    }

    void logIn(const QString& user, int userType)
    {
        ASSERT_TRUE(testsupport::logInSeedIdentity(seed, user, userType));
    }

    // Pushes the scene and waits until its requests are answered.
    template <class Screen> Screen* open(const QString& identifier)
    {
        auto* vc = dynamic_cast<Screen*>(
            Storyboard::instantiate(QStringLiteral("ActivityCenterSB"), identifier));
        EXPECT_TRUE(vc);
        if (vc) {
            nav->pushViewController(vc, false);
            settle();
        }
        return vc;
    }

    void settle()
    {
        waitForRequests();
        QCoreApplication::processEvents();
        waitForRequests();
        QCoreApplication::processEvents();
    }

    // The contexts of the requests of 9/command2 the sandbox received, oldest first.
    QList<QVariantMap> sent(int command, int command2) const
    {
        QList<QVariantMap> contexts;
        for (const sandbox::RecordedRequest& r : server.receivedRequests()) {
            if (r.json.value("command").toInt() == command &&
                r.json.value("command2").toInt() == command2) {
                contexts << r.json.value("context").toMap();
            }
        }
        return contexts;
    }

    // Answers the activity pairs from one store of its own, so that a test can slow a pair down
    // (when says which requests) and the others still see what it changed.
    void slowDown(int command2, int ms, std::function<bool(const QVariantMap&)> when = {})
    {
        for (const sandbox::HandlerEntry& entry :
             sandbox::activityHandlers(std::make_shared<sandbox::SeedData>())) {
            sandbox::SandboxServer::Handler handler = entry.handler;
            if (entry.command2 == command2) {
                handler = [handler, ms, when](const QVariantMap& request) {
                    if (!when || when(request)) {
                        QThread::msleep(ms);
                    }
                    return handler(request);
                };
            }
            server.setHandler(entry.command, entry.command2, handler);
        }
    }

    // Until the notices that close by themselves have closed (what follows a done write runs
    // after its notice) and the requests that followed are answered.
    void waitForNotices()
    {
        testsupport::waitUntil([this] {
            for (const auto& alert : presenter->alerts()) {
                if (alert.autoDismiss) {
                    return false;
                }
            }
            return true;
        });
        settle();
    }

    // Shown at some time since the last removeAll(), even when it has closed by itself since.
    bool alertShown(const QString& text) const { return presenter->shownTexts().contains(text); }

    sandbox::SeedData seed;
    std::shared_ptr<testsupport::RecordingPresenter> presenter;
    AppWindow window;
    NavigationController* nav = nullptr;
    QString savedWebHost;
};
