#pragma once
// Attendance screens against the in-process sandbox: a seed account logged in with one of its
// identities chosen, the screen pushed in a window, and the seed's own rows to check against.
#include "attendance/AttendanceScenes.h"
#include "platform/AppWindow.h"
#include "platform/Application.h"
#include "platform/NavigationController.h"
#include "platform/PhoneDialer.h"
#include "platform/Storyboard.h"
#include "sandbox/SeedData.h"
#include "session/TeacherSharedSelections.h"
#include "session/UserIdentity.h"
#include "support/SandboxScreenFixture.h"
#include "support/SeedLogIn.h"

class AttendanceScreenFixture : public SandboxScreenFixture
{
protected:
    void SetUp() override
    {
        // Every swipe of today has happened, the dormitory's evening ones too.
        pinClockToday(QTime(22, 0));
        ASSERT_NO_FATAL_FAILURE(startSandbox());
        resetSelections();
        registerAttendanceScenes();
        PhoneDialer::setRecorderForTesting([this](const QString& n) { dialled.append(n); });
        nav = new NavigationController(new ViewController);
        window.setRootViewController(nav);
        window.resize(375, 667);
        window.show();
        Application::sharedApplication().setKeyWindow(&window);
    }

    void TearDown() override
    {
        for (const auto& scene : stubs) {
            Storyboard::registerScene(scene.first, scene.second, {});
        }
        PhoneDialer::setRecorderForTesting({});
        window.setRootViewController(nullptr);
        stopSandbox();
        resetSelections();
    }

    static void resetSelections()
    {
        TeacherSharedSelections& info = TeacherSharedSelections::shareInstance();
        for (const QString& key : TeacherSharedSelections::propertyKeys()) {
            info.setNilValueForKey(key);
        }
    }

    // Logs the seed account in with its identity of the given role chosen.
    void logIn(const QString& user, int role = 0)
    {
        ASSERT_TRUE(testsupport::logInSeedAccount(seed, user));
        BaseUser& session = BaseUser::shareInstance();
        session.setSelectedIndexPath(IndexPath{0, role});
    }

    // A scene that records being opened.
    void stubScene(const QString& storyboard, const QString& identifier)
    {
        stubs.append({storyboard, identifier});
        Storyboard::registerScene(storyboard, identifier, [] { return new ViewController; });
    }

    template <class Screen> Screen* open(const QString& storyboard, const QString& identifier)
    {
        auto* screen = qobject_cast<Screen*>(Storyboard::instantiate(storyboard, identifier));
        if (screen) {
            nav->pushViewController(screen, false);
        }
        return screen;
    }

    sandbox::SeedData seed{server.clock()}; // the server's seed rows, by its clock
    AppWindow window;
    NavigationController* nav = nullptr;
    QStringList dialled;
    QList<std::pair<QString, QString>> stubs;
};
