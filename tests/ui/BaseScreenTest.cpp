// The base screen on a real navigation stack: its buttons and their states, the back button
// cancelling requests in flight, swipe-back, tap-outside, the push payload and rotation.
#include "ui/BaseScreen.h"
#include "net/Client.h"
#include "net/Connector.h"
#include "net/GateTransport.h"
#include "net/Request.h"
#include "platform/ActionSheet.h"
#include "platform/AppWindow.h"
#include "platform/Application.h"
#include "platform/PhoneDialer.h"
#include "platform/UserDefaults.h"
#include "sandbox/SandboxServer.h"
#include "session/BaseUser.h"
#include "support/TestSupport.h"
#include "ui/AppNavigationController.h"
#include "ui/PhoneNumberCall.h"
#include "uicore/AlertPresenter.h"
#include "uicore/ProgressOverlay.h"

#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <atomic>
#include <chrono>
#include <future>
#include <gtest/gtest.h>

using testsupport::processEventsFor;
using testsupport::waitUntil;

namespace
{

void sendMouse(QWidget* w, QEvent::Type type, QPoint pos)
{
    QMouseEvent event(type, QPointF(pos), w->mapToGlobal(QPointF(pos)), Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(w, &event);
}

// A screen that may rotate, for the navigation stack's rotation rule.
class LandscapeScreen : public ViewController
{
public:
    bool shouldAutorotate() const override { return true; }
};

class BaseScreenTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ViewController::setAnimationsEnabled(false);
        nav = new AppNavigationController(new BaseScreen);
        window.setRootViewController(nav);
        window.show();
        Application::sharedApplication().setKeyWindow(&window);
    }
    void TearDown() override { ViewController::setAnimationsEnabled(true); }

    BaseScreen* pushBase()
    {
        auto* screen = new BaseScreen;
        nav->pushViewController(screen, false);
        return screen;
    }

    // Points the requests at server, started, with the network marked reachable and no session
    // or gate state left from before.
    static bool startServer(sandbox::SandboxServer& server)
    {
        UserDefaults::standardUserDefaults().setBool(true, "com.isReachabilityKey");
        BaseUser::resetForTesting();
        GateTransport::resetForTesting();
        if (!server.start()) {
            return false;
        }
        Connector::setGateAddress("127.0.0.1", server.gatePort());
        return true;
    }

    // 3/2 is answered only once released is set (or after 30 s).
    static void holdPairUntil(sandbox::SandboxServer& server, std::shared_future<void> released)
    {
        server.setHandler(3, 2, [released](const QVariantMap&) {
            released.wait_for(std::chrono::seconds(30));
            return QVariantMap{{"res", 1}};
        });
    }

    // Stops server once every request has ended, and leaves the window, the session and the
    // gate as the next test expects them.
    void stopServer(sandbox::SandboxServer& server)
    {
        server.stop();
        Client::shareInstance().operationQueue().waitUntilAllOperationsAreFinished();
        AlertPresenter::shareInstance().removeAllObject();
        nav->popToRootViewController(false);
        GateTransport::resetForTesting();
        BaseUser::resetForTesting();
    }

    AppWindow window;
    AppNavigationController* nav = nullptr;
};

TEST_F(BaseScreenTest, FreshScreenHasBackButtonOffRightButtonAndGrayBackground)
{
    BaseScreen* screen = pushBase();
    ASSERT_NE(screen->backBtnItem(), nullptr);
    EXPECT_TRUE(screen->backBtnItem()->isVisible()); // in the bar, in place of the bar's own
    EXPECT_FALSE(nav->navigationBar()->backButton()->isVisible());
    EXPECT_EQ(screen->backBtnItem()->size(), QSize(45, 40));
    ASSERT_NE(screen->rightBtnItem(), nullptr);
    EXPECT_TRUE(screen->rightBtnItem()->isVisible());
    EXPECT_FALSE(screen->rightBtnItem()->isEnabled());
    EXPECT_EQ(screen->rightBtnItem()->currentTitle(), QString());
    EXPECT_FALSE(screen->isUseRightItem());
    EXPECT_EQ(screen->palette().color(QPalette::Window), QColor(240, 240, 240));
    EXPECT_FALSE(screen->isSwipeEnabled()); // false until set, though swipe-back is on
    EXPECT_TRUE(nav->isInteractivePopGestureEnabled());
}

TEST_F(BaseScreenTest, RightButtonStates)
{
    BaseScreen* screen = pushBase();
    Button* right = screen->rightBtnItem();
    struct Step {
        std::function<void()> act;
        bool enabled;
        QString title;
    };
    const QString done = QStringLiteral("完成");
    const std::vector<Step> steps = {
        {[&] { screen->setRightItemTitle(done); }, true, done},
        {[&] { screen->setUseRightItem(false); }, false, ""},
        {[&] { screen->setRightItemTitle(done); }, true, done},
        {[&] { screen->setRightItemTitle(QString()); }, true, ""}, // blanks, stays on
        {[&] { screen->setUseRightItem(false); }, false, ""},
        {[&] { screen->setRightItemTitle(QString()); }, false, ""}, // stays off
        {[&] { screen->setRightItemImage(QPixmap(10, 10)); }, true, ""},
    };
    for (size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(i);
        steps[i].act();
        EXPECT_EQ(right->isEnabled(), steps[i].enabled);
        EXPECT_EQ(screen->isUseRightItem(), steps[i].enabled);
        EXPECT_EQ(right->currentTitle(), steps[i].title);
    }
    EXPECT_TRUE(screen->rightItemTitle().isNull());
    EXPECT_FALSE(screen->rightItemImage().isNull());
}

TEST_F(BaseScreenTest, RightButtonTogglesOnlyWithSelectedState)
{
    BaseScreen* screen = pushBase();
    Button* right = screen->rightBtnItem();
    screen->setRightItemTitle(QStringLiteral("编辑"));
    right->click();
    EXPECT_FALSE(right->isSelected());
    EXPECT_EQ(right->currentTitle(), QStringLiteral("编辑"));

    screen->rightBtnItemWithNormalTitle(QStringLiteral("编辑"), QStringLiteral("完成"));
    right->click();
    EXPECT_TRUE(right->isSelected());
    EXPECT_EQ(right->currentTitle(), QStringLiteral("完成"));
    right->click();
    EXPECT_EQ(right->currentTitle(), QStringLiteral("编辑"));
    EXPECT_EQ(nav->topViewController(), screen); // the right button never pops
}

TEST_F(BaseScreenTest, SwipeBackOffStopsEdgeDrag)
{
    BaseScreen* screen = pushBase();
    screen->setSwipeEnabled(false);
    EXPECT_FALSE(screen->isSwipeEnabled());
    EXPECT_FALSE(nav->isInteractivePopGestureEnabled());
    auto* area = nav->findChild<QWidget*>(QStringLiteral("interactivePopArea"));
    ASSERT_NE(area, nullptr);
    EXPECT_FALSE(area->isVisible());

    screen->setSwipeEnabled(true);
    ASSERT_TRUE(area->isVisible());
    sendMouse(area, QEvent::MouseButtonPress, QPoint(5, 100));
    sendMouse(area, QEvent::MouseMove, QPoint(300, 100));
    sendMouse(area, QEvent::MouseButtonRelease, QPoint(300, 100));
    EXPECT_EQ(nav->viewControllers().size(), 1);
}

TEST_F(BaseScreenTest, TapOnBackgroundEndsEditing)
{
    BaseScreen* screen = pushBase();
    auto* edit = new QLineEdit(screen);
    edit->setGeometry(10, 10, 200, 30);
    edit->show();
    edit->setFocus();
    ASSERT_EQ(screen->focusWidget(), edit);
    sendMouse(screen, QEvent::MouseButtonPress, QPoint(100, 300));
    sendMouse(screen, QEvent::MouseButtonRelease, QPoint(100, 300));
    EXPECT_EQ(screen->focusWidget(), nullptr);
}

TEST_F(BaseScreenTest, UserinfoAndReachabilityReenablesBack)
{
    BaseScreen* screen = pushBase();
    EXPECT_TRUE(screen->userinfo().isEmpty());
    screen->setUserinfo({{"type", 7}, {"id", "42"}});
    EXPECT_EQ(screen->userinfo().value("id").toString(), QStringLiteral("42"));

    screen->backBtnItem()->setEnabled(false);
    screen->InternetReachabilityDidChangedAction();
    EXPECT_TRUE(screen->backBtnItem()->isEnabled());

    screen->setUseBackItem(false);
    EXPECT_EQ(screen->backBtnItem(), nullptr);
    screen->setUseBackItem(true);
    ASSERT_NE(screen->backBtnItem(), nullptr);
    screen->backBtnItem()->click();
    EXPECT_EQ(nav->viewControllers().size(), 1);
}

TEST_F(BaseScreenTest, RotationFollowsTopScreen)
{
    EXPECT_FALSE(nav->shouldAutorotate());
    EXPECT_EQ(nav->supportedInterfaceOrientations(), ViewController::InterfaceOrientationPortrait);
    EXPECT_FALSE(nav->topViewController()->shouldAutorotateToInterfaceOrientation(
        ViewController::InterfaceOrientationPortrait));
    nav->pushViewController(new LandscapeScreen, false);
    EXPECT_TRUE(nav->shouldAutorotate());
    EXPECT_TRUE(nav->shouldAutorotateToInterfaceOrientation(
        ViewController::InterfaceOrientationLandscapeLeft));
    nav->popViewController(false);
    EXPECT_FALSE(nav->shouldAutorotate());
}

TEST_F(BaseScreenTest, BackCancelsRequestsInFlightAndPops)
{
    sandbox::SandboxServer server;
    ASSERT_TRUE(startServer(server));
    server.setHandler(3, 1, [](const QVariantMap&) { return QVariantMap{{"res", 1}}; });
    server.queueMisbehaviour(sandbox::Misbehaviour::Stall);
    server.queueMisbehaviour(sandbox::Misbehaviour::Stall);

    BaseScreen* screen = pushBase();
    QPointer<BaseScreen> guard(screen);
    std::atomic<int> replies{0};
    for (int i = 0; i < 2; ++i) {
        Connector::writeDataWithParameter(
            {{"command", 3}, {"command2", 1}, {"context", QVariantMap{}}},
            [&replies](auto, auto) { ++replies; });
    }
    ASSERT_TRUE(waitUntil([&] { return server.receivedRequests().size() == 2; }));
    // One screen, one overlay, standing for both waits.
    ASSERT_TRUE(waitUntil([] { return ProgressOverlay::visibleCount() == 1; }));

    screen->backBtnItem()->click();
    EXPECT_EQ(nav->viewControllers().size(), 1);
    EXPECT_FALSE(Application::sharedApplication().isIgnoringInteractionEvents());
    EXPECT_TRUE(waitUntil([] { return ProgressOverlay::visibleCount() == 0; }));
    server.stop(); // the stalled connections close now; still no block may run
    Client::shareInstance().operationQueue().waitUntilAllOperationsAreFinished();
    processEventsFor(50);
    EXPECT_EQ(replies.load(), 0);
    EXPECT_TRUE(AlertPresenter::shareInstance().alertViews().isEmpty());
    EXPECT_TRUE(waitUntil([&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return guard.isNull();
    }));
    ProgressOverlay::stopAll();
    stopServer(server);
}

// Back gives up what the screen left waits for, and the requests that name no screen; a screen
// further down that sent a request as it showed again (its counts, its list) still gets its
// answer, or it would wait for it for as long as it lives.
TEST_F(BaseScreenTest, BackLeavesTheRequestOfTheScreenBelowRunning)
{
    sandbox::SandboxServer server;
    ASSERT_TRUE(startServer(server));
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    holdPairUntil(server, released);

    BaseScreen* below = pushBase();
    BaseScreen* top = pushBase();
    QWidget* partOfTop = new QWidget(top);
    std::atomic<int> belowAnswers{0};
    std::atomic<int> otherAnswers{0};
    RequestOptions quiet;
    quiet.useIndicator = false;
    Request::send(below, Request::make(3, 2, {}), quiet, [&](const Reply& reply) {
        EXPECT_FALSE(reply.failed());
        ++belowAnswers;
    });
    Request::send(top, Request::make(3, 2, {}), [&](const Reply&) { ++otherAnswers; });
    Request::send(partOfTop, Request::make(3, 2, {}), [&](const Reply&) { ++otherAnswers; });
    Request::send(nullptr, Request::make(3, 2, {}), [&](const Reply&) { ++otherAnswers; });
    ASSERT_TRUE(waitUntil([&] { return server.receivedRequests().size() == 4; }));

    top->backBtnItem()->click();
    EXPECT_EQ(nav->topViewController(), below);
    EXPECT_TRUE(waitUntil([] { return ProgressOverlay::visibleCount() == 0; }));
    release.set_value();
    EXPECT_TRUE(waitUntil([&] { return belowAnswers.load() == 1; }));
    Client::shareInstance().operationQueue().waitUntilAllOperationsAreFinished();
    processEventsFor(50);
    EXPECT_EQ(belowAnswers.load(), 1);
    EXPECT_EQ(otherAnswers.load(), 0);
    EXPECT_TRUE(Client::shareInstance().usedOperations().isEmpty());

    stopServer(server);
}

// A screen left without a cancel (a push routed over the home pops it) leaves its request
// running. When that request ends, answered or failed, the screen that waits now keeps its
// overlay: a request's end ends only the wait it started.
TEST_F(BaseScreenTest, ALeftScreensRequestEndingLeavesTheWaitingScreensOverlay)
{
    const struct {
        const char* how;
        bool fails;
    } cases[] = {{"answered", false}, {"failed", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        sandbox::SandboxServer server;
        ASSERT_TRUE(startServer(server));
        std::promise<void> release;
        std::shared_future<void> released = release.get_future().share();
        holdPairUntil(server, released);
        server.setHandler(3, 1, [](const QVariantMap&) { return QVariantMap{{"res", 1}}; });
        if (c.fails) {
            server.queueMisbehaviour(sandbox::Misbehaviour::Stall); // 3/1 is never answered
        }

        pushBase();
        std::atomic<int> answers{0};
        std::atomic<bool> failed{false};
        Connector::writeDataWithParameter(
            {{"command", 3}, {"command2", c.fails ? 1 : 2}, {"context", QVariantMap{}}},
            [&](std::optional<QVariantMap>, std::optional<Error> error) {
                failed = error.has_value();
                ++answers;
            });
        ASSERT_TRUE(waitUntil([&] { return server.receivedRequests().size() == 1; }));
        ASSERT_TRUE(waitUntil([] { return ProgressOverlay::visibleCount() == 1; }));
        nav->popToRootViewController(false); // no cancel
        EXPECT_EQ(ProgressOverlay::visibleCount(), 0);
        BaseScreen* waiting = pushBase();
        const ProgressOverlay::WaitId wait = ProgressOverlay::start(QString());

        if (c.fails) {
            server.stop(); // the stalled exchange breaks off
        } else {
            release.set_value();
        }
        ASSERT_TRUE(waitUntil([&] { return answers.load() == 1; }));
        EXPECT_EQ(failed.load(), c.fails);
        processEventsFor(50);
        EXPECT_TRUE(ProgressOverlay::isShown(wait));
        EXPECT_EQ(ProgressOverlay::visibleCount(), 1);
        EXPECT_EQ(nav->topViewController(), waiting);
        ProgressOverlay::stop(wait);
        EXPECT_EQ(ProgressOverlay::visibleCount(), 0);

        if (c.fails) {
            release.set_value();
        }
        stopServer(server);
    }
}

// A push opens two screens in one turn: the first one's request, sent as it loads, has its wait
// carried to the main queue after the second covers it. That wait is not shown over the second
// screen, and its failure leaves the second screen's own overlay up.
TEST_F(BaseScreenTest, ARequestOfAScreenCoveredInTheSameTurnWaitsOutOfSight)
{
    sandbox::SandboxServer server;
    ASSERT_TRUE(startServer(server));
    server.setHandler(3, 1, [](const QVariantMap&) { return QVariantMap{{"res", 1}}; });
    server.queueMisbehaviour(sandbox::Misbehaviour::Stall); // never answered

    BaseScreen* list = pushBase();
    std::atomic<int> answers{0};
    Request::send(list, Request::make(3, 1, {}), [&](const Reply& reply) {
        EXPECT_TRUE(reply.error.has_value());
        ++answers;
    });
    BaseScreen* detail = pushBase();
    const ProgressOverlay::WaitId detailWait = ProgressOverlay::start(QString());
    ASSERT_TRUE(waitUntil([&] { return server.receivedRequests().size() == 1; }));
    processEventsFor(50);
    EXPECT_EQ(ProgressOverlay::visibleCount(), 1);
    const auto overlays =
        window.findChildren<ProgressOverlay*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_EQ(overlays.size(), 1);
    EXPECT_EQ(overlays.first()->waits(), QList<ProgressOverlay::WaitId>({detailWait}));

    server.stop(); // the stalled exchange breaks off: the list's request fails
    ASSERT_TRUE(waitUntil([&] { return answers.load() == 1; }));
    processEventsFor(50);
    EXPECT_TRUE(ProgressOverlay::isShown(detailWait));
    EXPECT_EQ(nav->topViewController(), detail);
    ProgressOverlay::stop(detailWait);
    stopServer(server);
}

// Back asks before it leaves what the guards say leaving would leave behind, and the question
// follows them while it shows: it says what holds now, in place, and goes (the screen staying)
// once leaving loses nothing. A press that goes on as pressed is spoken of beside a lost answer.
TEST_F(BaseScreenTest, TheBackQuestionSaysWhatLeavingLeavesAndFollowsItsGuards)
{
    using Stake = PublishLeaveQuestion::Stake;
    using Press = PublishLeaveQuestion::WaitingPress;
    const QString lost = QStringLiteral("上次提交未收到答复，可能已经成功。");
    const QString confirm = QStringLiteral("确认退出？");
    BaseScreen* screen = pushBase();
    Stake stake;
    int left = 0;
    screen->addLeaveGuard(
        screen, [&stake] { return stake; }, [&left] { ++left; });
    const auto question = [] {
        QCoreApplication::sendPostedEvents();
        QStringList texts;
        for (AlertView* item : AlertPresenter::shareInstance().alertViews()) {
            texts << item->text();
        }
        return texts;
    };

    stake.mayBeOnService = true;
    screen->backBtnItem()->click();
    ASSERT_EQ(question(), QStringList{lost + confirm});
    struct Step {
        const char* name;
        Stake stake;
        QStringList asked; // none: the question has gone
    };
    const Step steps[] = {
        {"the press waiting now would be dropped",
         {false, true, Press::Dropped},
         {lost + QStringLiteral("刚才的提交尚未发出，退出后将不再发出。") + confirm}},
        {"the late answer came, the press would still go on", {false, false, Press::GoesOn}, {}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        stake = step.stake;
        screen->leaveGuardsChanged();
        EXPECT_TRUE(waitUntil([&] { return question() == step.asked; }))
            << question().join(QLatin1Char('|')).toStdString();
    }
    EXPECT_EQ(nav->topViewController(), screen) << "the screen stays once nothing is asked";
    EXPECT_EQ(left, 0);

    stake = {false, true, Press::GoesOn};
    screen->backBtnItem()->click();
    ASSERT_EQ(question(),
              QStringList{lost +
                          QStringLiteral("刚才的提交正在等待上次的结果，退出后也不会取消。") +
                          confirm});
    AlertPresenter::shareInstance().alertViews().constLast()->buttons().at(1)->click();
    EXPECT_NE(nav->topViewController(), screen);
    EXPECT_EQ(left, 1);
}

} // namespace

// A number text of the service may hold several numbers: one is dialled at once, several are
// offered to choose from, none is left to the caller to tell.
TEST(PhoneNumberCallTest, OneNumberIsDialledAndSeveralAreOffered)
{
    QStringList dialled;
    PhoneDialer::setRecorderForTesting([&](const QString& n) { dialled.append(n); });
    QWidget window;
    window.resize(375, 667);
    window.show();

    EXPECT_FALSE(PhoneNumberCall::call(&window, QStringLiteral(" , ")));
    EXPECT_TRUE(PhoneNumberCall::call(&window, QStringLiteral("13900002002")));
    EXPECT_EQ(dialled, QStringList{"13900002002"});

    dialled.clear();
    EXPECT_TRUE(PhoneNumberCall::call(&window, QStringLiteral("13900002002,13900002012")));
    EXPECT_TRUE(dialled.isEmpty()) << "nothing dialled before a choice";
    auto* sheet = window.findChild<ActionSheet*>(QStringLiteral("telSheet"));
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->buttonTitleAtIndex(0), QStringLiteral("13900002002"));
    EXPECT_EQ(sheet->buttonTitleAtIndex(1), QStringLiteral("13900002012"));
    EXPECT_EQ(sheet->buttonTitleAtIndex(sheet->cancelButtonIndex()), QStringLiteral("取消"));
    sheet->dismissWithClickedButtonIndex(1, false);
    EXPECT_EQ(dialled, QStringList{"13900002012"});
    PhoneDialer::setRecorderForTesting({});
}
