#include "uicore/ProgressOverlay.h"
#include "platform/AppWindow.h"
#include "platform/Application.h"
#include "platform/BarButtonItem.h"
#include "platform/NavigationController.h"
#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <thread>

namespace
{

QList<ProgressOverlay*> overlaysOf(QWidget* window)
{
    return window->findChildren<ProgressOverlay*>("progressOverlay", Qt::FindDirectChildrenOnly);
}

TEST(ProgressOverlay, StacksOnePerStartAndStopTakesTheMostRecent)
{
    auto window = std::make_unique<QWidget>();
    window->resize(375, 667);
    window->show();
    Application::sharedApplication().setKeyWindow(window.get());

    ProgressOverlay::start(QString());
    ProgressOverlay::start("正在上传");
    std::thread worker([] { ProgressOverlay::start("第三个"); }); // carried to the main thread
    worker.join();
    ASSERT_TRUE(testsupport::waitUntil([] { return ProgressOverlay::visibleCount() == 3; }));
    EXPECT_TRUE(Application::sharedApplication().isNetworkActivityIndicatorVisible());
    auto shown = overlaysOf(window.get());
    ASSERT_EQ(shown.size(), 3);
    EXPECT_EQ(shown[0]->detailText(), "加载中...");
    EXPECT_EQ(shown[0]->geometry(), window->rect());
    EXPECT_TRUE(shown[2]->isVisible());

    ProgressOverlay::stop();
    EXPECT_EQ(ProgressOverlay::visibleCount(), 2);
    EXPECT_FALSE(Application::sharedApplication().isNetworkActivityIndicatorVisible());
    ASSERT_TRUE(testsupport::waitUntil([&] { return overlaysOf(window.get()).size() == 2; }));
    shown = overlaysOf(window.get());
    EXPECT_EQ(shown[0]->detailText(), "加载中...");
    EXPECT_EQ(shown[1]->detailText(), "正在上传");

    // The overlays follow the window's size.
    window->resize(320, 480);
    EXPECT_EQ(shown[1]->geometry(), window->rect());

    ProgressOverlay::start("再来一个");
    ProgressOverlay::stopAll();
    EXPECT_EQ(ProgressOverlay::visibleCount(), 0);
    for (auto* overlay : overlaysOf(window.get())) {
        EXPECT_FALSE(overlay->isVisible()); // gone at once, no fade
    }
    // deleteLater called outside a running event loop waits for one; the app always has one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(overlaysOf(window.get()).isEmpty());

    ProgressOverlay::stop(); // nothing left to stop: harmless
    Application::sharedApplication().setKeyWindow(nullptr);
}

// The program's window with a navigation stack of the root and `screens` more screens, each
// holding many widgets of its own.
struct StackWindow {
    explicit StackWindow(int screens)
    {
        window.resize(AppWindow::kPhoneWidth, AppWindow::kPhoneHeight);
        nav = new NavigationController(new ViewController);
        window.setRootViewController(nav);
        for (int i = 0; i < screens; ++i) {
            nav->pushViewController(crowdedScreen(), false);
        }
        window.show();
        Application::sharedApplication().setKeyWindow(&window);
    }
    ~StackWindow()
    {
        ProgressOverlay::stopAll();
        Application::sharedApplication().setKeyWindow(nullptr);
    }
    static ViewController* crowdedScreen()
    {
        auto* screen = new ViewController;
        for (int i = 0; i < 200; ++i) {
            new QLabel(screen);
        }
        return screen;
    }
    ProgressOverlay* overlay() const
    {
        const auto shown = overlaysOf(const_cast<AppWindow*>(&window));
        return shown.isEmpty() ? nullptr : shown.last();
    }

    AppWindow window;
    NavigationController* nav = nullptr;
};

// An overlay stands for the wait of the screen it was shown over: it goes as soon as that
// screen is out of sight, whichever way it went, and stays while the screen is on top.
TEST(ProgressOverlay, GoesWithTheScreenItWasShownOver)
{
    struct Case {
        const char* how;
        std::function<void(NavigationController*, ViewController* screen)> act;
        bool goes;
    };
    const Case cases[] = {
        {"popped",
         [](NavigationController* nav, ViewController*) { nav->popViewController(false); }, true},
        {"popped to the root",
         [](NavigationController* nav, ViewController*) { nav->popToRootViewController(false); },
         true},
        {"covered by a push",
         [](NavigationController* nav, ViewController*) {
             nav->pushViewController(new ViewController, false);
         },
         true},
        {"replaced",
         [](NavigationController* nav, ViewController*) {
             nav->setViewControllers({nav->viewControllers().first(), new ViewController});
         },
         true},
        {"deleted", [](NavigationController*, ViewController* screen) { delete screen; }, true},
        {"still on top, the stack below changed",
         [](NavigationController* nav, ViewController* screen) {
             nav->setViewControllers({nav->viewControllers().first(), new ViewController, screen});
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        StackWindow stack(1);
        ViewController* screen = stack.nav->topViewController();
        ProgressOverlay::start(QString());
        QPointer<ProgressOverlay> overlay = stack.overlay();
        ASSERT_TRUE(overlay);
        EXPECT_EQ(overlay->screen(), screen);

        c.act(stack.nav, screen);
        EXPECT_EQ(ProgressOverlay::visibleCount(), c.goes ? 0 : 1);
        EXPECT_EQ(overlay->isVisible(), !c.goes);
        // A later stop of the wait finds nothing to take, or takes this one.
        ProgressOverlay::stop();
        EXPECT_EQ(ProgressOverlay::visibleCount(), 0);
    }
}

// What the overlay looks at to keep the ways back uncovered does not grow with the screens the
// window holds: the bar of a waiting screen changing under it costs the same over a short
// stack and a long one.
TEST(ProgressOverlay, FollowingTheBarsCostsTheSameHoweverManyScreensLive)
{
    const auto lookupsOfABarChange = [](int screens) {
        StackWindow stack(screens);
        ProgressOverlay::start(QString());
        testsupport::processEventsFor(20);
        const quint64 before = ProgressOverlay::barsLookedAt();
        // As a screen that sets its items after its load has started.
        stack.nav->topViewController()->navigationItem()->setLeftBarButtonItem(
            new BarButtonItem(QStringLiteral("关闭"), [] {}));
        testsupport::processEventsFor(20);
        EXPECT_EQ(ProgressOverlay::visibleCount(), 1);
        return ProgressOverlay::barsLookedAt() - before;
    };
    const quint64 few = lookupsOfABarChange(2);
    EXPECT_GT(few, 0u); // the overlay followed the bar
    EXPECT_LE(few, 10u);
    EXPECT_EQ(lookupsOfABarChange(60), few);
}

} // namespace
