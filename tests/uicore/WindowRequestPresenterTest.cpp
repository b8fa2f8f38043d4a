// The request layer's presenter on the window: waits become the overlay of
// their screen and alerts the one alert presenter's, with the tapped button's
// index handed back; and a failed request shows its alert and takes its overlay
// away on screen; the phone dialer's notice is the same alert.
#include "uicore/WindowRequestPresenter.h"

#include "net/Client.h"
#include "net/Connector.h"
#include "net/GateTransport.h"
#include "platform/Application.h"
#include "platform/PhoneDialer.h"
#include "platform/UserDefaults.h"
#include "sandbox/SandboxServer.h"
#include "support/TestSupport.h"
#include "uicore/AlertPresenter.h"
#include "uicore/ProgressOverlay.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QMessageBox>
#include <QTextEdit>
#include <QWidget>
#include <gtest/gtest.h>

using testsupport::processEventsFor;
using testsupport::waitUntil;

namespace
{

// Each test gets a fresh window, made the key window with the window presenter installed. The
// tests then drive the presenter through RequestPresenter::current(), PhoneDialer or a real
// Connector request, and read the outcome from ProgressOverlay and AlertPresenter. Those two keep
// state shared by the whole program, so TearDown must empty them or one test's waits and alerts
// would count in the next.
class WindowRequestPresenterTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Must come before a test body asks for RequestPresenter::current(), which hands out
        // whatever is installed at that moment.
        WindowRequestPresenter::install();
        window.resize(375, 667);
        window.show();
        Application::sharedApplication().setKeyWindow(&window);
    }

    void TearDown() override
    {
        // Waits and alerts go first, then events run for a moment so that work they posted is
        // handled while the window still exists and the presenter is still installed. The
        // presenter is taken out last.
        ProgressOverlay::stopAll();
        AlertPresenter::shareInstance().removeAllObject();
        AlertPresenter::setAutoDismissDelayForTesting(-1);
        processEventsFor(20);
        RequestPresenter::install(nullptr);
    }

    // Waits for an alert to show, then returns it only if it is the sole one. With none after the
    // wait, or with two or more, it returns nullptr, so callers assert on the result before using
    // it.
    static AlertView* onlyAlert()
    {
        waitUntil([] { return AlertPresenter::shareInstance().isVisible(); }, 2000);
        const auto alerts = AlertPresenter::shareInstance().alertViews();
        return alerts.size() == 1 ? alerts.first() : nullptr;
    }

    QWidget window;
};

TEST_F(WindowRequestPresenterTest, IndicatorsAreTheWaitsOfTheOverlay)
{
    const auto presenter = RequestPresenter::current();
    // The caller makes the id before the wait starts, so the same id can later name which wait to
    // stop.
    const RequestPresenter::WaitId load = RequestPresenter::newWait();
    const RequestPresenter::WaitId upload = RequestPresenter::newWait();
    presenter->startIndicator(load, QString(), nullptr);
    presenter->startIndicator(upload, QStringLiteral("图片正在上传中...."), nullptr);
    ASSERT_EQ(ProgressOverlay::visibleCount(), 1);
    const auto shown =
        window.findChildren<ProgressOverlay*>("progressOverlay", Qt::FindDirectChildrenOnly);
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0]->detailText(), "图片正在上传中....");
    // With upload gone the overlay falls back to the text of load, the wait still running. That
    // one was started with an empty string, which shows as the default loading text.
    presenter->stopIndicator(upload);
    EXPECT_EQ(ProgressOverlay::visibleCount(), 1);
    EXPECT_EQ(shown[0]->detailText(), "加载中...");
    presenter->stopIndicator(upload); // ended already: changes nothing
    EXPECT_EQ(ProgressOverlay::visibleCount(), 1);
    presenter->stopIndicator(load);
    EXPECT_EQ(ProgressOverlay::visibleCount(), 0);

    // Two waits share one overlay here. Ending the failing one takes the overlay away although the
    // other was never stopped, so the count goes from 1 to 0 in one call.
    const RequestPresenter::WaitId failing = RequestPresenter::newWait();
    presenter->startIndicator(RequestPresenter::newWait(), QString(), nullptr);
    presenter->startIndicator(failing, QString(), nullptr);
    presenter->stopIndicatorWithItsOverlay(failing);
    EXPECT_EQ(ProgressOverlay::visibleCount(), 0);
    // A new wait is needed because the step above left no overlay for stopAllIndicators to remove.
    presenter->startIndicator(RequestPresenter::newWait(), QString(), nullptr);
    presenter->stopAllIndicators();
    EXPECT_EQ(ProgressOverlay::visibleCount(), 0);
}

TEST_F(WindowRequestPresenterTest, AlertsShowAsTheyAskedAndHandBackTheTappedButton)
{
    const auto presenter = RequestPresenter::current();
    presenter->showMessage(QStringLiteral("您没有此权限"), QStringLiteral("确定"));
    AlertView* notice = onlyAlert();
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->text(), "您没有此权限");
    ASSERT_EQ(notice->buttons().size(), 1);
    EXPECT_EQ(notice->buttons().first()->text(), "确定");
    // Without this the notice would still be listed beside the question, and onlyAlert would
    // return nullptr for two alerts.
    AlertPresenter::shareInstance().removeAllObject();

    // -2 is neither a button index nor the -1 of an alert that closes by itself, so it shows that
    // the handler has not run yet.
    int tapped = -2;
    presenter->showTitle(QStringLiteral("更新提示"), QStringLiteral("Newfeatures"),
                         QStringLiteral("否"), QStringLiteral("是"), true,
                         [&tapped](int index) { tapped = index; });
    AlertView* question = onlyAlert();
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->windowTitle(), "更新提示");
    // This alert carries its message in a text view, so the body is read from there and not from
    // text().
    ASSERT_NE(question->accessoryView(), nullptr);
    EXPECT_EQ(question->accessoryView()->toPlainText(), "Newfeatures");
    auto* yes = question->findChild<QAbstractButton*>("otherButton");
    ASSERT_NE(yes, nullptr);
    EXPECT_EQ(yes->text(), "是");
    yes->click();
    // The second button hands back 1.
    ASSERT_TRUE(waitUntil([&] { return tapped == 1; }));

    // Shortens the delay so the test need not sit through the usual one; TearDown sets it back to
    // -1.
    AlertPresenter::setAutoDismissDelayForTesting(50);
    int closed = -2;
    presenter->showMessageAutoDismiss(QStringLiteral("你的账号在别处上线！"),
                                      [&closed](int index) { closed = index; });
    ASSERT_NE(onlyAlert(), nullptr);
    // With no button to tap, the alert closes by its delay, and the handler gets -1 in place of an
    // index.
    EXPECT_TRUE(onlyAlert()->buttons().isEmpty());
    ASSERT_TRUE(waitUntil([&] { return closed == -1; }));
}

// A call button's number, copied for the user to dial on a phone, is told in
// the program's own alert, as every other notice is, not in a desktop message
// box.
TEST_F(WindowRequestPresenterTest, ACopiedPhoneNumberIsToldInTheProgramsAlert)
{
    // The spaces around the number are there on purpose: both the alert and the clipboard must
    // hold it trimmed, as "010-62345678".
    ASSERT_TRUE(PhoneDialer::dial(QStringLiteral(" 010-62345678 "), &window));
    AlertView* alert = onlyAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->parentWidget(), &window);
    EXPECT_EQ(alert->windowTitle(), QStringLiteral("拨打电话"));
    EXPECT_EQ(alert->text(), QStringLiteral("010-62345678\n号码已复制，请用手机拨打"));
    ASSERT_EQ(alert->buttons().size(), 1);
    EXPECT_EQ(alert->buttons().first()->text(), QStringLiteral("确定"));
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("010-62345678"));
    // A message box would be a top-level widget of its own, while the program's alert is a child
    // of the window.
    for (QWidget* top : QApplication::topLevelWidgets()) {
        EXPECT_EQ(qobject_cast<QMessageBox*>(top), nullptr);
    }
    alert->buttons().first()->click();
    // Checked without waiting, so the click itself has to close the alert before it returns.
    EXPECT_FALSE(AlertPresenter::shareInstance().isVisible());
}

TEST_F(WindowRequestPresenterTest, AFailedRequestShowsItsAlertAndTakesItsOverlayAway)
{
    sandbox::SandboxServer server;
    ASSERT_TRUE(server.start());
    UserDefaults::standardUserDefaults().setBool(true, "com.isReachabilityKey");
    GateTransport::resetForTesting();
    Connector::setGateAddress("127.0.0.1", server.gatePort());
    // Queued before the request is written, so that this request is the one whose connection
    // closes early.
    server.queueMisbehaviour(sandbox::Misbehaviour::CloseEarly);

    std::optional<Error> error;
    // Kept apart from error, since an empty error alone could not tell a success from a callback
    // that has not run.
    bool called = false;
    Connector::writeDataWithParameter({{"command", 3}, {"command2", 1}, {"context", QVariantMap()}},
                                      [&](std::optional<QVariantMap>, std::optional<Error> e) {
                                          error = std::move(e);
                                          called = true;
                                      });
    ASSERT_TRUE(waitUntil([&] { return called; }));
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->code, -6);
    AlertView* alert = onlyAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->text(), QStringLiteral("您当前的网络不稳定，请检查网络或稍候再试!"));
    // The callback having run does not mean the overlay is already gone, so this waits for the
    // count to reach 0.
    EXPECT_TRUE(waitUntil([] { return ProgressOverlay::visibleCount() == 0; }));

    server.stop();
    // Blocks until the client's queued operations are done, so the transport is not reset while
    // one of them still runs.
    Client::shareInstance().operationQueue().waitUntilAllOperationsAreFinished();
    GateTransport::resetForTesting();
}

} // namespace
