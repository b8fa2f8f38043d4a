// A screen that waits for a slow service can always be left: its back button works under the
// loading overlay and the late answer is dropped with the screen. Its list says "no data" only
// once a load has answered with nothing, never under the overlay before any answer came.
#include "net/Client.h"
#include "net/OpenExchange.h"
#include "net/Reply.h"
#include "net/Request.h"
#include "platform/AppWindow.h"
#include "platform/Application.h"
#include "platform/Button.h"
#include "support/SandboxScreenFixture.h"
#include "ui/AppNavigationController.h"
#include "ui/BaseScreen.h"
#include "ui/ListScreenKit.h"
#include "ui/WriteFlowBinding.h"
#include "uicore/ProgressOverlay.h"
#include "write/WriteFlow.h"

#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>

using testsupport::waitUntil;

namespace
{

int g_answers = 0;
bool g_formGoing = false;
int g_touchedWhileGoing = 0;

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

// A form whose press waits for an earlier write to the same thing is closed with its stack (a
// session that ends, a push message that opens other screens), not left by back: the press
// still goes as pressed once the earlier write has ended, and nothing touches the form's
// controls while the form is being destroyed.
TEST_F(WaitingScreenTest, AFormClosedWhileItsPressWaitsSendsThePressAndTouchesNothingOfIt)
{
    struct Form : BaseScreen {
        ~Form() override { g_formGoing = true; }
    };
    // A control of the form that tells when its state changes.
    struct Control : QWidget {
        using QWidget::QWidget;
        void changeEvent(QEvent* event) override
        {
            if (event->type() == QEvent::EnabledChange && g_formGoing) {
                ++g_touchedWhileGoing;
            }
            QWidget::changeEvent(event);
        }
    };
    g_formGoing = false;
    g_touchedWhileGoing = 0;
    const QString subject = QStringLiteral("test:thing");
    const std::shared_ptr<OpenExchange> earlier = OpenExchange::placeholder();
    PressJournal::shared().noteWaiting(subject, PressJournal::Kind::State, {}, earlier);

    auto* form = new Form;
    nav->pushViewController(form, false);
    auto* flow = new WriteFlow(form);
    flow->writesTo([subject] { return subject; })
        .write([form](const UploadedPictures&, WriteBlock done) {
            Request::send(form, Request::make(3, 2, {{"uid", 1001}}),
                          [done](const Reply&) { done(WriteResult::done()); });
        });
    auto* control = new Control(form);
    WriteFlowBinding::bind(flow, form, {control});
    server.clearRecords();
    ASSERT_TRUE(flow->submit());
    ASSERT_TRUE(flow->isWaitingForEarlierWrite());
    EXPECT_FALSE(control->isEnabled());

    nav->popToRootViewController(false);
    ASSERT_TRUE(waitUntil([] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return g_formGoing;
    }));
    EXPECT_EQ(g_touchedWhileGoing, 0);
    EXPECT_TRUE(server.receivedRequests().isEmpty()) << "it waits for the earlier write";

    earlier->markEnded(true);
    EXPECT_TRUE(waitUntil([this] { return server.receivedRequests().size() == 1; }));
    waitForRequests();
}

} // namespace
