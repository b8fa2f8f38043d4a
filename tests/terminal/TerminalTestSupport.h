#pragma once
// What the terminal tests share: the sandbox with a seed identity chosen, the requests the
// sandbox received, and a window with a navigation stack for the screens.
#include "platform/AppWindow.h"
#include "platform/Application.h"
#include "platform/NavigationController.h"
#include "platform/Storyboard.h"
#include "sandbox/SeedData.h"
#include "session/BaseUser.h"
#include "support/AlertTexts.h"
#include "support/SandboxScreenFixture.h"
#include "support/SeedLogIn.h"
#include "terminal/TerminalScenes.h"

#include <QDir>
#include <functional>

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
