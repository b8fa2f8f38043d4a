// A screen that waits for a slow service can always be left: its back button works under the
// loading overlay and the late answer is dropped with the screen. Its list says "no data" only
// once a load has answered with nothing, never under the overlay before any answer came.
#include "net/Reply.h"
#include "net/Request.h"
#include "platform/AppWindow.h"
#include "platform/Application.h"
#include "platform/Button.h"
#include "support/SandboxScreenFixture.h"
#include "ui/AppNavigationController.h"
#include "ui/BaseScreen.h"
#include "ui/ListScreenKit.h"
#include "uicore/ProgressOverlay.h"

#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>

using testsupport::waitUntil;

namespace
{

int g_answers = 0;

// A list screen that loads its rows when it opens, as the feature lists do, and lays out its
// (still empty) table at once.
class LoadingList : public BaseScreen, private TableViewDataSource
{
public:
    void viewDidLoad() override
    {
        BaseScreen::viewDidLoad();
        kit = new ListScreenKit(this, this, nullptr);
        kit->reloadData();
        Request::send(this, Request::make(3, 2, {{"uid", 1001}}), [this](const Reply&) {
            ++g_answers;
            kit->reloadData();
        });
    }
    int numberOfRows(TableView*, int) override { return 0; }
    TableViewCell* cellForRow(TableView*, const IndexPath&) override { return nullptr; }

    ListScreenKit* kit = nullptr;
};

class WaitingScreenTest : public SandboxScreenFixture
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(startSandbox());
        g_answers = 0;
        nav = new AppNavigationController(new BaseScreen);
        window.setRootViewController(nav);
        window.resize(AppWindow::kPhoneWidth, AppWindow::kPhoneHeight);
        window.show();
        Application::sharedApplication().setKeyWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    LoadingList* open()
    {
        auto* list = new LoadingList;
        nav->pushViewController(list, false);
        return list;
    }

    AppWindow window;
    NavigationController* nav = nullptr;
};

TEST_F(WaitingScreenTest, BackLeavesAScreenWaitingUnderTheOverlayAndItsAnswerIsDropped)
{
    server.queueMisbehaviour(sandbox::Misbehaviour::Stall);
    QPointer<LoadingList> list = open();
    ASSERT_TRUE(waitUntil([] { return ProgressOverlay::visibleCount() == 1; }));
    EXPECT_FALSE(list->kit->isEmptyShown()) << "no data said before any answer";

    // A real press where the back button is seen, through the window as a user's would come.
    Button* back = list->backBtnItem();
    ASSERT_TRUE(back && back->isVisible());
    const QPoint at = back->mapTo(&window, back->rect().center());
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
    EXPECT_TRUE(waitUntil([&] { return nav->viewControllers().size() == 1; }));
    EXPECT_TRUE(waitUntil([] { return ProgressOverlay::visibleCount() == 0; }));
    EXPECT_TRUE(waitUntil([&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return list.isNull();
    }));
    server.stop(); // ends the stalled exchange
    waitForRequests();
    EXPECT_EQ(g_answers, 0);
}

TEST_F(WaitingScreenTest, AListSaysNoDataOnlyOnceItsLoadAnsweredWithNothing)
{
    LoadingList* list = open();
    ASSERT_TRUE(waitUntil([] { return g_answers == 1; }));
    // The picture shows once the answer's overlay has gone, which may be a turn of the event
    // loop after the answer on a busy machine.
    EXPECT_TRUE(waitUntil([list] { return list->kit->isEmptyShown(); }));

    // A later load under the overlay hides the picture until it has answered.
    const ProgressOverlay::WaitId wait = ProgressOverlay::start(QString());
    EXPECT_FALSE(list->kit->isEmptyShown());
    ProgressOverlay::stop(wait);
    EXPECT_TRUE(waitUntil([list] { return list->kit->isEmptyShown(); }));
}

} // namespace
