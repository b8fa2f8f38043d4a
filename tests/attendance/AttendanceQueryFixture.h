#pragma once
// Screen tests of the attendance query screens against the in-process sandbox, logged in as a
// seed account, with a window and a navigation stack; the map is a stub scene.
#include "attendance/AttendanceScenes.h"
#include "platform/AppWindow.h"
#include "platform/Application.h"
#include "platform/NavigationController.h"
#include "platform/Storyboard.h"
#include "sandbox/SeedData.h"
#include "session/BaseUser.h"
#include "session/TeacherSharedSelections.h"
#include "session/UserIdentity.h"
#include "support/SandboxScreenFixture.h"
#include "support/ScreenTestEvents.h"
#include "support/SeedLogIn.h"

class AttendanceQueryFixture : public SandboxScreenFixture
{
protected:
    void SetUp() override
    {
        // Every swipe of today has happened, the dormitory's evening ones too.
        pinClockToday(QTime(22, 0));
        ASSERT_NO_FATAL_FAILURE(startSandbox());
        registerAttendanceScenes();
        Storyboard::registerScene(
            QStringLiteral("Map"), QStringLiteral("MapLocationViewController"), [] {
                auto* map = new ViewController;
                map->setObjectName(QStringLiteral("MapLocationViewController"));
                return map;
            });
        clearSelections();
        nav = new NavigationController(new ViewController);
        window.setRootViewController(nav);
        window.resize(375, 667);
        window.show();
        Application::sharedApplication().setKeyWindow(&window);
    }

    void TearDown() override
    {
        Storyboard::registerScene(QStringLiteral("Map"),
                                  QStringLiteral("MapLocationViewController"), {});
        clearSelections();
        stopSandbox();
    }

    static void clearSelections()
    {
        auto& info = TeacherSharedSelections::shareInstance();
        for (const QString& key : TeacherSharedSelections::propertyKeys()) {
            info.setNilValueForKey(key);
        }
    }

    void logIn(const QString& user)
    {
        ASSERT_TRUE(testsupport::logInSeedAccount(seed, user));
        BaseUser& session = BaseUser::shareInstance();
        session.setSelectedIndexPath(IndexPath{0, 0});
    }

    template <class Screen> Screen* push(Screen* screen)
    {
        nav->pushViewController(screen, false);
        return screen;
    }

    template <class Screen> Screen* top() const
    {
        return qobject_cast<Screen*>(nav->topViewController());
    }

    sandbox::SeedData seed{server.clock()}; // the server's seed rows, by its clock
    AppWindow window;
    NavigationController* nav = nullptr;
};
