#include "uicore/ProgressOverlay.h"
#include "platform/AppWindow.h"
#include "platform/Application.h"
#include "platform/BarButtonItem.h"
#include "platform/NavigationController.h"
#include "support/Lookup.h"
#include "support/TestSupport.h"
#include "uicore/AlertPresenter.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QLabel>
#include <QPointer>
#include <QTest>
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

// A window without screens: every wait stands over the same (no) screen.
TEST(ProgressOverlay, WaitsOverOneScreenShareOneOverlayThatGoesWithTheLast)
{
    auto window = std::make_unique<QWidget>();
    window->resize(375, 667);
    window->show();
    Application::sharedApplication().setKeyWindow(window.get());

    const ProgressOverlay::WaitId load = ProgressOverlay::start(QString());
    const ProgressOverlay::WaitId upload = ProgressOverlay::start("正在上传");
    const ProgressOverlay::WaitId third = RequestPresenter::newWait();
    std::thread worker([third] { ProgressOverlay::start(third, "第三个"); }); // to the main thread
    worker.join();
    ASSERT_TRUE(testsupport::waitUntil([&] {
        const auto shown = overlaysOf(window.get());
        return shown.size() == 1 && shown[0]->waits().size() == 3;
    }));
    EXPECT_EQ(ProgressOverlay::visibleCount(), 1);
    EXPECT_TRUE(Application::sharedApplication().isNetworkActivityIndicatorVisible());
    ProgressOverlay* overlay = overlaysOf(window.get()).first();
    EXPECT_EQ(overlay->detailText(), "第三个"); // the newest wait speaks
    EXPECT_EQ(overlay->geometry(), window->rect());

    // Each stop ends its own wait, in any order; the overlay stays while any is left.
    ProgressOverlay::stop(third);
    EXPECT_EQ(overlay->detailText(), "正在上传");
    ProgressOverlay::stop(load);
    EXPECT_EQ(overlay->detailText(), "正在上传");
    ProgressOverlay::stop(load); // over already: changes nothing
    EXPECT_EQ(ProgressOverlay::visibleCount(), 1);
    EXPECT_FALSE(Application::sharedApplication().isNetworkActivityIndicatorVisible());
    // The overlay follows the window's size.
    window->resize(320, 480);
    EXPECT_EQ(overlay->geometry(), window->rect());
    ProgressOverlay::stop(upload);
    EXPECT_EQ(ProgressOverlay::visibleCount(), 0);

    ProgressOverlay::start("再来一个");
    ProgressOverlay::start(QString());
    ProgressOverlay::stopAll();
    EXPECT_EQ(ProgressOverlay::visibleCount(), 0);
    for (auto* gone : overlaysOf(window.get())) {
        EXPECT_FALSE(gone->isVisible()); // gone at once, no fade
    }
    // deleteLater called outside a running event loop waits for one; the app always has one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(overlaysOf(window.get()).isEmpty());
    Application::sharedApplication().setKeyWindow(nullptr);
}

// A wait that says why it waits in more than a line shows all of its lines.
TEST(ProgressOverlay, ALongTextShowsWhole)
{
    auto window = std::make_unique<QWidget>();
    window->resize(375, 667);
    window->show();
    Application::sharedApplication().setKeyWindow(window.get());
    const QString text = QStringLiteral("正在确认上次退出前的提交是否成功...");
    const ProgressOverlay::WaitId wait = ProgressOverlay::start(text);
    ASSERT_TRUE(testsupport::waitUntil([&] { return overlaysOf(window.get()).size() == 1; }));
    auto* label = testsupport::found(overlaysOf(window.get()).first()->findChild<QLabel*>(),
                                     QStringLiteral("the wait's text"));
    QCoreApplication::processEvents();
    EXPECT_EQ(label->text(), text);
    EXPECT_GE(label->height(), 2 * label->fontMetrics().lineSpacing()) << "it takes two lines";
    EXPECT_GE(label->height(), label->heightForWidth(label->width())) << "none cut off";
    if (const QString dir = qEnvironmentVariable("LUMAPOST_SCREENSHOTS"); !dir.isEmpty()) {
        testsupport::processEventsFor(300); // faded in
        window->grab().save(dir + QStringLiteral("/long-wait-text.png"));
    }
    ProgressOverlay::stop(wait);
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
        const ProgressOverlay::WaitId wait = ProgressOverlay::start(QString());
        QPointer<ProgressOverlay> overlay = stack.overlay();
        ASSERT_TRUE(overlay);
        EXPECT_EQ(overlay->screen(), screen);

        c.act(stack.nav, screen);
        EXPECT_EQ(ProgressOverlay::visibleCount(), c.goes ? 0 : 1);
        EXPECT_EQ(overlay->isVisible(), !c.goes);
        // A later stop of the wait finds nothing to take, or takes this one.
        ProgressOverlay::stop(wait);
        EXPECT_EQ(ProgressOverlay::visibleCount(), 0);
    }
}

// A screen left without a cancel (a push routed over the home) leaves its request running; when
// that request ends, with an answer or a failure, the screen that waits now keeps its overlay.
// A screen's own waits share its one overlay, which goes when the last ends, or at once when
// one of them fails.
TEST(ProgressOverlay, AWaitEndsOnlyItsOwnScreensOverlay)
{
    using End = void (*)(ProgressOverlay::WaitId);
    const struct {
        const char* how;
        End end;
    } ends[] = {
        {"answered", &ProgressOverlay::stop},
        {"failed", &ProgressOverlay::stopWithItsOverlay},
    };
    for (const auto& e : ends) {
        SCOPED_TRACE(e.how);
        StackWindow stack(1);
        const ProgressOverlay::WaitId left = ProgressOverlay::start(QString());
        stack.nav->popToRootViewController(false);
        auto* waiting = new ViewController;
        stack.nav->pushViewController(waiting, false);
        const ProgressOverlay::WaitId detail = ProgressOverlay::start(QString());
        const ProgressOverlay::WaitId more = ProgressOverlay::start("正在获取学生...");
        ASSERT_EQ(ProgressOverlay::visibleCount(), 1);
        QPointer<ProgressOverlay> overlay = stack.overlay();
        EXPECT_EQ(overlay->screen(), waiting);
        EXPECT_EQ(overlay->waits(), (QList<ProgressOverlay::WaitId>{detail, more}));

        e.end(left);
        EXPECT_EQ(ProgressOverlay::visibleCount(), 1);
        EXPECT_TRUE(overlay && overlay->isVisible());
        ProgressOverlay::stop(more);
        EXPECT_TRUE(overlay && overlay->isVisible()) << "the detail still waits";
        e.end(detail);
        EXPECT_EQ(ProgressOverlay::visibleCount(), 0);
    }

    // A failure of one wait frees its screen at once, while another of its waits still runs.
    StackWindow stack(1);
    const ProgressOverlay::WaitId failing = ProgressOverlay::start(QString());
    const ProgressOverlay::WaitId other = ProgressOverlay::start(QString());
    ProgressOverlay::stopWithItsOverlay(failing);
    EXPECT_EQ(ProgressOverlay::visibleCount(), 0);
    ProgressOverlay::stop(other); // its overlay is gone: changes nothing
    EXPECT_EQ(ProgressOverlay::visibleCount(), 0);
}

// An alert stays above every overlay: one that starts while the alert is up waits below it,
// and a user's click on the alert's button, delivered through the window to whatever is under
// that place, answers the alert at once.
TEST(ProgressOverlay, AnAlertStaysAboveOverlaysAndTakesAClick)
{
    const struct {
        const char* when;
        bool overlayFirst;
    } cases[] = {{"overlay started under the alert", false}, {"alert over an overlay", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.when);
        StackWindow stack(1);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&stack.window));
        ProgressOverlay::WaitId wait = 0;
        if (c.overlayFirst) {
            wait = ProgressOverlay::start(QString());
        }
        int tapped = -2;
        AlertPresenter::shareInstance().showMessage(
            QStringLiteral("您当前的网络不稳定，请检查网络或稍候再试!"), QStringLiteral("确定"),
            [&tapped](AlertView*, int index) { tapped = index; });
        ASSERT_TRUE(testsupport::waitUntil(
            [] { return AlertPresenter::shareInstance().alertViews().size() == 1; }));
        if (!c.overlayFirst) {
            wait = ProgressOverlay::start(QString());
        }
        ASSERT_EQ(ProgressOverlay::visibleCount(), 1);
        testsupport::processEventsFor(20);

        AlertView* alert = AlertPresenter::shareInstance().alertViews().first();
        auto* ok = testsupport::child<QAbstractButton*>(alert, "cancelButton");
        const QPoint at = ok->mapTo(&stack.window, ok->rect().center());
        QWidget* hit = stack.window.childAt(at);
        EXPECT_TRUE(hit == ok || ok->isAncestorOf(hit))
            << "under the button: " << (hit ? hit->metaObject()->className() : "nothing");
        QTest::mouseClick(stack.window.windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
        EXPECT_TRUE(testsupport::waitUntil([&] { return tapped == 0; }));
        EXPECT_FALSE(AlertPresenter::shareInstance().isVisible());
        EXPECT_EQ(ProgressOverlay::visibleCount(), 1) << "the load goes on waiting";
        ProgressOverlay::stop(wait);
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
