/*
 * Drives the shared alert presenter with a real window on screen and checks which requests become
 * alerts, what their handlers are told and when the alerts go. Requests only take effect once the
 * main event loop runs, so a test makes them, pumps the loop through waitForCount until the list
 * has the expected size, and then taps a button or reads an item. The presenter outlives the
 * single test, so the fixture shortens its self-closing delay beforehand and empties it
 * afterwards.
 */
#include "uicore/XZAlertView.h"
#include "platform/Application.h"
#include "support/TestSupport.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QPointer>
#include <QTextEdit>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>
#include <thread>

namespace
{

class XZAlertViewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        window = std::make_unique<QWidget>();
        window->resize(375, 667);
        window->show();
        Application::sharedApplication().setKeyWindow(window.get());
        // The waits of 120 and 150 in the tests are longer than this delay, so a timed close that
        // is still pending would show up within them.
        XZAlertView::setAutoDismissDelayForTesting(80);
    }

    void TearDown() override
    {
        // Alerts left open would be counted by the next test's waitForCount. They go while the
        // window still exists, and the events pumped after that run before it is destroyed.
        presenter().removeAllObject();
        XZAlertView::setAutoDismissDelayForTesting(-1);
        testsupport::processEventsFor(10);
        // The application was given a plain pointer that the fixture owns, so it must let go
        // before reset() deletes the widget.
        Application::sharedApplication().setKeyWindow(nullptr);
        window.reset();
    }

    static XZAlertView& presenter() { return XZAlertView::shareInstance(); }

    // Returns as soon as the count equals n. A wait for 1 therefore says nothing about further
    // requests still in the queue; a test that must rule them out pumps events again and checks a
    // second time.
    static bool waitForCount(int n)
    {
        return testsupport::waitUntil([n] { return presenter().alertViews().size() == n; });
    }

    // click() runs the button's slots before it returns, so callers can check the effects straight
    // away. A failed ASSERT_NE leaves only this helper, and the calling test goes on.
    static void tap(XZAlertViewItem* item, const char* objectName)
    {
        auto* button = item->findChild<QAbstractButton*>(QString::fromLatin1(objectName));
        ASSERT_NE(button, nullptr) << objectName;
        button->click();
    }

    std::unique_ptr<QWidget> window;
};

TEST_F(XZAlertViewTest, SameMessageRequestedTwiceFromAnyThreadGivesOneAlert)
{
    int handled = 0;
    auto handler = [&](XZAlertViewItem*, int) { ++handled; };
    presenter().showMessage("网络错误", "确定", handler);
    std::thread a([&] { XZAlertView::shareInstance().showMessage("网络错误", "确定", handler); });
    std::thread b([&] { XZAlertView::shareInstance().showMessage("网络错误", "确定", handler); });
    // The main loop does not run during the joins, so showMessage must return without waiting for
    // the main thread; otherwise the test would hang here.
    a.join();
    b.join();
    // Nothing is on screen before the main queue has run the requests.
    EXPECT_FALSE(presenter().isVisible());
    ASSERT_TRUE(waitForCount(1));
    // The first alert may appear while the two other requests are still queued. Pumping on gives
    // them the chance to add a second alert before the count is checked again.
    testsupport::processEventsFor(30);
    ASSERT_EQ(presenter().alertViews().size(), 1);

    tap(presenter().alertViews().first(), "cancelButton");
    EXPECT_FALSE(presenter().isVisible());
    testsupport::processEventsFor(20);
    EXPECT_EQ(handled, 1); // the dropped requests' handlers never run

    // A missing message is never taken for a duplicate.
    presenter().showMessage(QString(), "确定");
    presenter().showMessage(QString(), "确定");
    EXPECT_TRUE(waitForCount(2));
}

TEST_F(XZAlertViewTest, SameMessageShowsAgainAfterItsAlertClosed)
{
    presenter().showMessage("保存成功", "确定");
    ASSERT_TRUE(waitForCount(1));
    tap(presenter().alertViews().first(), "cancelButton");
    ASSERT_FALSE(presenter().isVisible());
    presenter().showMessage("保存成功", "确定");
    ASSERT_TRUE(waitForCount(1));
    EXPECT_EQ(presenter().alertViews().first()->text(), "保存成功");

    // Closes the previous alert so that the next count of 1 can only be the new one.
    presenter().removeAllObject();
    presenter().showMessage("已发送"); // closes by itself
    ASSERT_TRUE(waitForCount(1));
    // Needs the wait for 1 before it: with the request still queued the list is empty, and a wait
    // for 0 would pass before the alert had appeared.
    ASSERT_TRUE(waitForCount(0));
    presenter().showMessage("已发送");
    EXPECT_TRUE(waitForCount(1));
}

TEST_F(XZAlertViewTest, SelfClosingAlertRunsItsHandlerOnceWithMinusOneBeforeItGoes)
{
    std::vector<int> indices;
    bool visibleInHandler = false;
    presenter().showMessageAutoDismiss(
        "你的账号在别处上线！", [&](XZAlertViewItem* item, int index) {
            indices.push_back(index);
            // Sampled inside the handler, because the alert must still be shown and listed at that
            // moment and is gone by the time the test looks.
            visibleInHandler = item->isVisible() && presenter().alertViews().contains(item);
        });
    ASSERT_TRUE(waitForCount(1));
    // A QPointer turns null when its object is deleted, so the deletion can be observed without
    // touching freed memory.
    QPointer<XZAlertViewItem> item = presenter().alertViews().first();
    EXPECT_EQ(item->windowTitle(), "提示");
    EXPECT_EQ(item->numberOfButtons(), 0);
    ASSERT_TRUE(waitForCount(0));
    EXPECT_TRUE(testsupport::waitUntil([&] { return item.isNull(); })); // deleted once closed
    // Leaves time for a second call, which would make the list {-1, -1}.
    testsupport::processEventsFor(120);
    EXPECT_EQ(indices, std::vector<int>{-1});
    EXPECT_TRUE(visibleInHandler);

    // A tap before the timed close answers the handler; the timed close then does nothing.
    indices.clear();
    presenter().showTitle(
        "提示", "上传失败", QString(), "确定",
        [&](XZAlertViewItem*, int index) { indices.push_back(index); }, true);
    ASSERT_TRUE(waitForCount(1));
    tap(presenter().alertViews().first(), "otherButton");
    // Outlasts the delay of 80; a timed close that still answered would give {0, -1}.
    testsupport::processEventsFor(150);
    EXPECT_EQ(indices, std::vector<int>{0});
}

TEST_F(XZAlertViewTest, TappedButtonReachesTheHandlerAsItsIndex)
{
    struct Case {
        QString cancel;
        QString other;
        const char* tapped;
        int expected;
    };
    // Indices count only the buttons that exist, cancel first. With both titles cancel is 0 and
    // the other is 1; without a cancel title the other button moves down to 0.
    const Case cases[] = {
        {"取消", "确定", "otherButton", 1},
        {"取消", "确定", "cancelButton", 0},
        {"确定", QString(), "cancelButton", 0},
        {QString(), "确定", "otherButton", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tapped);
        // Neither a button index nor the -1 of a timed close, so a handler that never ran is
        // recognisable.
        int got = -2;
        XZAlertViewItem* seen = nullptr;
        presenter().showTitle("删除", "确定删除吗?", c.cancel, c.other,
                              [&](XZAlertViewItem* item, int index) {
                                  got = index;
                                  seen = item;
                              });
        ASSERT_TRUE(waitForCount(1));
        auto* item = presenter().alertViews().first();
        EXPECT_EQ(item->windowTitle(), "删除");
        tap(item, c.tapped);
        EXPECT_EQ(got, c.expected);
        EXPECT_EQ(seen, item);
        // No events are pumped after the tap, so the closed item, whose deletion is deferred, can
        // still be read here.
        EXPECT_EQ(item->delegate(), nullptr);
        EXPECT_FALSE(presenter().isVisible());
        EXPECT_FALSE(item->isVisible());
    }
}

TEST_F(XZAlertViewTest, StyleSetOnThePresenterIsLostAtTheNextShareInstance)
{
    auto& p = XZAlertView::shareInstance();
    p.setAlertViewStyle(2);
    EXPECT_EQ(p.alertViewStyle(), 2);
    p.showMessage("请输入密码", "确定");
    ASSERT_TRUE(waitForCount(1));
    // waitForCount itself goes through shareInstance and has already reset the presenter's style,
    // so the 2 must have been kept by the item.
    EXPECT_EQ(p.alertViews().first()->alertViewStyle(), 2);

    EXPECT_EQ(XZAlertView::shareInstance().alertViewStyle(), 0);
    XZAlertView::shareInstance().showMessage("另一个提示", "确定");
    ASSERT_TRUE(waitForCount(2));
    EXPECT_EQ(p.alertViews().last()->alertViewStyle(), 0);
}

TEST_F(XZAlertViewTest, RemoveAllObjectClosesEveryAlertWithoutHandlers)
{
    int handled = 0;
    auto handler = [&](XZAlertViewItem*, int) { ++handled; };
    // The three messages differ, since an equal one would be dropped as a duplicate and the count
    // would stay below 3.
    presenter().showMessageAutoDismiss("一", handler);
    presenter().showTitle("提示", "二", "取消", "确定", handler);
    presenter().showMessage("三", handler); // no button, never closes by itself
    ASSERT_TRUE(waitForCount(3));
    // Collected before the removal, because the presenter's list is empty afterwards and could no
    // longer lead to the items.
    QList<QPointer<XZAlertViewItem>> items;
    for (auto* item : presenter().alertViews()) {
        items.append(item);
    }

    presenter().removeAllObject();
    EXPECT_FALSE(presenter().isVisible());
    EXPECT_TRUE(presenter().alertViews().isEmpty());
    testsupport::processEventsFor(150); // past the self-closing delay
    EXPECT_EQ(handled, 0);
    // deleteLater called outside a running event loop waits for one; the app always has one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (const auto& item : items) {
        EXPECT_TRUE(item.isNull());
    }
}

TEST_F(XZAlertViewTest, LeftAlignedMessageStandsInAReadOnlyTextViewAtMost120High)
{
    const QString shortText = "第一行\n第二行";
    // Twelve characters repeated 40 times make 480, enough to reach the height cap, while the two
    // short lines stay below it.
    const QString longText = QString("这是一条很长的说明文字。").repeated(40);
    presenter().showTitle("说明", shortText, QString(), "确定", true, nullptr);
    presenter().showTitle("说明", longText, QString(), "确定", true, nullptr);
    presenter().showTitle("说明", "居中", QString(), "确定", nullptr);
    ASSERT_TRUE(waitForCount(3));
    const auto items = presenter().alertViews();

    for (auto* item : {items[0], items[1]}) {
        EXPECT_EQ(item->text(), "");
        auto* view = item->accessoryView();
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->toPlainText(), item->name());
        EXPECT_TRUE(view->isReadOnly());
        // alignment() may also carry vertical flags; the mask leaves the horizontal part for the
        // comparison.
        EXPECT_EQ(view->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
        EXPECT_TRUE(view->isVisible());
        EXPECT_GT(view->height(), 0);
        EXPECT_LE(view->height(), 120);
    }
    EXPECT_LT(items[0]->accessoryView()->height(), 120);
    EXPECT_EQ(items[1]->accessoryView()->height(), 120);

    EXPECT_EQ(items[2]->accessoryView(), nullptr);
    EXPECT_EQ(items[2]->text(), "居中");
}

} // namespace
