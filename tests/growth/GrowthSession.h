#pragma once
// What the growth-record screen tests share: a sandbox with a window and a navigation stack,
// a seed account logged in, the contexts the sandbox received per pair, and a gate that holds
// back the replies of one pair until the test lets them go.
#include "growth/GrowthScenes.h"
#include "platform/AppWindow.h"
#include "platform/Application.h"
#include "platform/NavigationController.h"
#include "sandbox/SeedData.h"
#include "sandbox/SeedHandlers.h"
#include "sandbox/handlers/GrowthHandlers.h"
#include "support/SandboxScreenFixture.h"
#include "support/SeedLogIn.h"
#include "support/TestSupport.h"
#include "uicore/AlertPresenter.h"

#include <QApplication>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace growthsession
{

// Holds the replies of the pair it is installed on until open() (or its end). It outlives no
// reply it holds: going, it leaves the pair it holds and waits for the handlers inside wait(),
// which a reply kept open past the client's wait may still be.
class ReplyGate
{
public:
    ~ReplyGate()
    {
        for (const auto& leave : m_leaves) {
            leave();
        }
        std::unique_lock lock(mutex);
        opened = true;
        wake.notify_all();
        left.wait(lock, [this] { return waiters == 0; });
    }
    void open()
    {
        std::lock_guard lock(mutex);
        opened = true;
        wake.notify_all();
    }
    // Called where the gate was found, before the finder lets go of it.
    void enter()
    {
        std::lock_guard lock(mutex);
        ++waiters;
    }
    // After enter(): holds until open, then lets the gate go.
    void waitEntered()
    {
        std::unique_lock lock(mutex);
        wake.wait_for(lock, std::chrono::seconds(20), [this] { return opened; });
        --waiters;
        left.notify_all();
    }
    void wait()
    {
        enter();
        waitEntered();
    }
    // How the gate leaves a pair it holds.
    void addLeave(std::function<void()> leave) { m_leaves.push_back(std::move(leave)); }

private:
    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable left;
    bool opened = false;
    int waiters = 0;
    std::vector<std::function<void()>> m_leaves;
};

class GrowthScreenTest : public SandboxScreenFixture
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(startSandbox());
        registerGrowthScenes();
        nav = new NavigationController(new ViewController);
        window.setRootViewController(nav);
        window.resize(375, 667);
        window.show();
        Application::sharedApplication().setKeyWindow(&window);
        installGrowthStore();
    }

    void TearDown() override
    {
        {
            std::lock_guard lock(gatesMutex);
            gates.clear();
        }
        window.setRootViewController(new ViewController);
        Application::sharedApplication().setApplicationIconBadgeNumber(0);
        stopSandbox();
    }

    void logIn(const QString& user, int userType)
    {
        ASSERT_TRUE(testsupport::logInSeedIdentity(seed, user, userType)) << user.toStdString();
    }

    QList<QVariantMap> sent(int command, int command2) const
    {
        QList<QVariantMap> list;
        for (const sandbox::RecordedRequest& r : server.receivedRequests()) {
            if (r.json.value("command").toInt() == command &&
                r.json.value("command2").toInt() == command2) {
                list << r.json.value("context").toMap();
            }
        }
        return list;
    }

    // The growth pairs answered by one store of the test's own, so that a pair's replies can
    // be held back by a gate while the others go on over the same records.
    void installGrowthStore()
    {
        for (const sandbox::HandlerEntry& entry : sandbox::growthHandlers(seedPtr)) {
            const auto pair = std::make_pair(entry.command, entry.command2);
            server.setHandler(entry.command, entry.command2,
                              [this, pair, handler = entry.handler](const QVariantMap& r) {
                                  ReplyGate* held = nullptr;
                                  {
                                      std::lock_guard lock(gatesMutex);
                                      const auto it = gates.find(pair);
                                      held = it == gates.end() ? nullptr : it->second;
                                      if (held) {
                                          held->enter();
                                      }
                                  }
                                  if (held) {
                                      held->waitEntered();
                                  }
                                  return handler(r);
                              });
        }
    }

    void hold(int command, int command2, ReplyGate* replyGate)
    {
        const auto pair = std::make_pair(command, command2);
        std::lock_guard lock(gatesMutex);
        gates[pair] = replyGate;
        replyGate->addLeave([this, pair, replyGate] {
            std::lock_guard lock(gatesMutex);
            const auto it = gates.find(pair);
            if (it != gates.end() && it->second == replyGate) {
                gates.erase(it);
            }
        });
    }

    // Up now, or shown and closed by itself since the session began.
    static bool alertShows(const QString& message)
    {
        if (AlertPresenter::shareInstance().takeShownMessageForTesting(message)) {
            return true;
        }
        for (AlertView* item : AlertPresenter::shareInstance().alertViews()) {
            if (item->name() == message || item->text() == message) {
                return true;
            }
        }
        return false;
    }

    static void tapAlertButton(const QString& message, int index)
    {
        for (AlertView* item : AlertPresenter::shareInstance().alertViews()) {
            if (item->name() == message || item->text() == message) {
                item->buttons().at(index)->click();
                return;
            }
        }
        ADD_FAILURE() << "no alert " << message.toStdString();
    }

    std::shared_ptr<sandbox::SeedData> seedPtr = std::make_shared<sandbox::SeedData>();
    sandbox::SeedData& seed = *seedPtr;
    std::mutex gatesMutex;
    std::map<std::pair<int, int>, ReplyGate*> gates;
    AppWindow window;
    NavigationController* nav = nullptr;
};

} // namespace growthsession
