#pragma once
// What the terminal tests share: the sandbox with a seed identity chosen, the requests the
// sandbox received, a window with a navigation stack for the screens, and a program that ends
// while the service holds a write and starts again.
#include "net/Client.h"
#include "net/GateFrames.h"
#include "net/GateTransport.h"
#include "platform/AppWindow.h"
#include "platform/Application.h"
#include "platform/NavigationController.h"
#include "platform/Storyboard.h"
#include "platform/UserDefaults.h"
#include "sandbox/SeedData.h"
#include "session/BaseUser.h"
#include "support/AlertTexts.h"
#include "support/SandboxScreenFixture.h"
#include "support/SeedLogIn.h"
#include "terminal/TerminalScenes.h"
#include "uicore/ProgressOverlay.h"
#include "write/WriteFlow.h"

#include <QDateTime>
#include <QDir>
#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>

// The service holds the requests to one pair that isHeld picks until land() (or until it goes),
// and answers the others at once: a write the program leaves open when it ends, and the writes
// made after it.
class HeldWrite
{
public:
    HeldWrite(sandbox::SandboxServer& server, int command, int command2,
              std::function<bool(const QVariantMap& context)> isHeld)
        : m_server(server), m_command(command), m_command2(command2),
          m_own(server.handler(command, command2))
    {
        const auto state = m_state;
        const auto own = m_own;
        server.setHandler(command, command2, [state, own, isHeld](const QVariantMap& request) {
            if (isHeld(request.value(QStringLiteral("context")).toMap())) {
                ++state->held;
                testsupport::holdUntil(state->land, 60000);
                QVariantMap reply = own(request);
                ++state->landed;
                return reply;
            }
            return own(request);
        });
    }
    ~HeldWrite()
    {
        land();
        m_server.setHandler(m_command, m_command2, m_own);
    }
    HeldWrite(const HeldWrite&) = delete;
    HeldWrite& operator=(const HeldWrite&) = delete;

    // The held requests that reached the service.
    int held() const { return m_state->held.load(); }
    // The service takes what it holds now, and what comes later at once.
    void land() { m_state->land.store(true); }
    // The held requests the service has taken.
    int landed() const { return m_state->landed.load(); }

private:
    struct State {
        std::atomic<bool> land{false};
        std::atomic<int> held{0};
        std::atomic<int> landed{0};
    };
    sandbox::SandboxServer& m_server;
    int m_command;
    int m_command2;
    sandbox::SandboxServer::Handler m_own;
    std::shared_ptr<State> m_state = std::make_shared<State>();
};

class TerminalFixture : public SandboxScreenFixture
{
protected:
    void SetUp() override
    {
        // Self-closing notices stay long enough for the tests to read them.
        ASSERT_NO_FATAL_FAILURE(startSandbox(200));
        registerTerminalScenes();
    }

    void TearDown() override { stopSandbox(); }

    // user_type 0 teacher, 1 parent.
    void logIn(const QString& user, int userType)
    {
        ASSERT_TRUE(testsupport::logInSeedIdentity(sandbox::SeedData(), user, userType));
    }

    void showWindow()
    {
        nav = new NavigationController(new ViewController);
        window.setRootViewController(nav);
        window.resize(375, 667);
        window.show();
        Application::sharedApplication().setKeyWindow(&window);
    }

    template <class T>
    T* push(const QString& storyboard, const QString& identifier,
            const QVariantMap& properties = {})
    {
        if (!nav) {
            showWindow();
        }
        auto* vc = qobject_cast<T*>(Storyboard::instantiate(storyboard, identifier));
        EXPECT_TRUE(vc);
        for (auto it = properties.cbegin(); it != properties.cend(); ++it) {
            vc->setProperty(it.key().toUtf8().constData(), it.value());
        }
        nav->pushViewController(vc, false);
        return vc;
    }

    // The service answers the pair as before, with the rows under key changed by edit.
    void editRows(int command, int command2, const QString& key,
                  std::function<void(QVariantList& rows)> edit)
    {
        const auto answer = server.handler(command, command2);
        server.setHandler(command, command2, [answer, key, edit](const QVariantMap& request) {
            QVariantMap reply = answer(request);
            QVariantList rows = reply.value(key).toList();
            edit(rows);
            reply.insert(key, rows);
            return reply;
        });
    }

    QList<QVariantMap> contextsOf(int command, int command2) const
    {
        QList<QVariantMap> out;
        for (const auto& r : server.receivedRequests()) {
            if (r.json.value("command").toInt() == command &&
                r.json.value("command2").toInt() == command2) {
                out.append(r.json.value("context").toMap());
            }
        }
        return out;
    }

    static QStringList alertTexts() { return testsupport::alertTexts(); }
    static bool alertShows(const QString& text) { return testsupport::alertWasShown(text); }

    // Answers the newest alert with a button, as a tap would.
    void answerAlert(int buttonIndex)
    {
        const auto alerts = AlertPresenter::shareInstance().alertViews();
        ASSERT_FALSE(alerts.isEmpty());
        AlertPresenter::shareInstance().alertView(alerts.last(), buttonIndex);
    }

    // The answers of the writes from now on are given up for lost after a short wait (the
    // service still takes them), or after the usual wait again.
    static void shortReplyWait(bool on)
    {
        GateTransport::setTimeoutsForTesting(gateframes::kDefaultConnectTimeoutMs,
                                             on ? 1500 : gateframes::kDefaultReplyTimeoutMs);
    }

    // The program ends and starts again: the writes still open are known only as the profile
    // remembers them, and their answer may come for boundMs more.
    static void restart(qint64 boundMs)
    {
        UserDefaults& defaults = UserDefaults::standardUserDefaults();
        QVariantList entries =
            defaults.objectForKey(QStringLiteral("lumapost.openWrites")).toList();
        for (QVariant& entry : entries) {
            QVariantMap map = entry.toMap();
            map.insert(QStringLiteral("until"), QDateTime::currentMSecsSinceEpoch() + boundMs);
            entry = map;
        }
        defaults.setObject(entries, QStringLiteral("lumapost.openWrites"));
        PressJournal::restartForTesting();
    }

    // An overlay over the window says that a press waits to learn whether the write the last
    // run left open has landed.
    bool tellsLastRunLookUp() const
    {
        const auto overlays = window.findChildren<ProgressOverlay*>();
        return std::any_of(overlays.cbegin(), overlays.cend(), [](ProgressOverlay* overlay) {
            return overlay->isVisible() && overlay->detailText() == WriteFlow::lastRunLookUpText();
        });
    }

    // Saves the window as a picture when LUMAPOST_SCREENSHOTS names a folder.
    void shoot(const QString& name)
    {
        const QString dir = qEnvironmentVariable("LUMAPOST_SCREENSHOTS");
        if (!dir.isEmpty()) {
            QDir().mkpath(dir);
            window.grab().save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
        }
    }

    AppWindow window;
    NavigationController* nav = nullptr;
};
