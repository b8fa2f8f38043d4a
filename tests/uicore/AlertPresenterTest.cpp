/*
 * Drives the shared alert presenter on a phone-sized window and checks which alerts open, how they
 * look, and which index reaches a handler. A request does not show at once: it waits for the main
 * event loop, so a test asks for an alert, pumps events until the list of open alerts has the
 * expected length, then taps, clicks or sends keys. Answers run inside the tap and are checked
 * right after it. The presenter, the key window and the self-closing delay are shared by the whole
 * process, so the fixture sets them before a test and clears them after it. Looks are checked by
 * counting or reading pixels in grabs.
 */
#include "uicore/AlertPresenter.h"
#include "platform/Application.h"
#include "support/Lookup.h"
#include "support/ScreenTestEvents.h"
#include "support/TestSupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTextEdit>
#include <QWidget>
#include <cstdio>
#include <gtest/gtest.h>
#include <memory>
#include <thread>

namespace
{

class AlertPresenterTest : public ::testing::Test
{
protected:
    // The window must be the key window before an alert is asked for, since the sheet becomes its
    // child and takes its size. A delay of 80 is short enough that the waits of 120 and 150 in the
    // tests outlast it.
    void SetUp() override
    {
        window = std::make_unique<QWidget>();
        window->resize(375, 667);
        window->show();
        Application::sharedApplication().setKeyWindow(window.get());
        AlertPresenter::setAutoDismissDelayForTesting(80);
    }

    // Alerts go first, while the window that parents their sheets still exists. removeAllObject
    // runs no handlers, which matters here: the handlers capture locals of the test body by
    // reference, and those are gone by now.
    void TearDown() override
    {
        presenter().removeAllObject();
        // Takes out the delay used by the test, which some tests raise to 60000; the setting is
        // static and would outlast the fixture.
        AlertPresenter::setAutoDismissDelayForTesting(-1);
        testsupport::processEventsFor(10);
        // Cleared before the reset below, so the application is not left with a destroyed widget
        // as its key window.
        Application::sharedApplication().setKeyWindow(nullptr);
        window.reset();
    }

    static AlertPresenter& presenter() { return AlertPresenter::shareInstance(); }

    // Pumps events until exactly n alerts are open. It can return as soon as the count is reached,
    // so a test that must rule out a further alert has to pump some more and look again.
    static bool waitForCount(int n)
    {
        return testsupport::waitUntil([n] { return presenter().alertViews().size() == n; });
    }

    // click() emits its signal before it returns, so the handler's effect can be checked on the
    // next line. A failed assertion here leaves only this helper, not the calling test.
    static void tap(AlertView* item, const char* objectName)
    {
        auto* button = item->findChild<QAbstractButton*>(QString::fromLatin1(objectName));
        ASSERT_NE(button, nullptr) << objectName;
        button->click();
    }

    std::unique_ptr<QWidget> window;
};

TEST_F(AlertPresenterTest, SameMessageRequestedTwiceFromAnyThreadGivesOneAlert)
{
    int handled = 0;
    // All three requests share this counter, so a handler run for a dropped duplicate would push
    // it above 1.
    auto handler = [&](AlertView*, int) { ++handled; };
    presenter().showMessage("网络错误", "确定", handler);
    std::thread a(
        [&] { AlertPresenter::shareInstance().showMessage("网络错误", "确定", handler); });
    std::thread b(
        [&] { AlertPresenter::shareInstance().showMessage("网络错误", "确定", handler); });
    // Both threads are joined while the main thread pumps nothing, so a request from another
    // thread must only queue its work. One that waited for the main thread would hang here.
    a.join();
    b.join();
    // Nothing is on screen before the main queue has run the requests.
    EXPECT_FALSE(presenter().isVisible());
    ASSERT_TRUE(waitForCount(1));
    // The wait above ends with the first alert; this gives the other two requests time to open a
    // second one if they were not recognised as duplicates.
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

// A duplicate is judged against alerts still open, not against everything shown before. Both ways
// of closing are covered: a tap, and the timed close of a message without a button.
TEST_F(AlertPresenterTest, SameMessageShowsAgainAfterItsAlertClosed)
{
    presenter().showMessage("保存成功", "确定");
    ASSERT_TRUE(waitForCount(1));
    tap(presenter().alertViews().first(), "cancelButton");
    ASSERT_FALSE(presenter().isVisible());
    presenter().showMessage("保存成功", "确定");
    ASSERT_TRUE(waitForCount(1));
    EXPECT_EQ(presenter().alertViews().first()->text(), "保存成功");

    // Empties the list so that the counts below refer to the self-closing message alone.
    presenter().removeAllObject();
    presenter().showMessage("已发送"); // closes by itself
    ASSERT_TRUE(waitForCount(1));
    // Nothing is tapped here; the count falls to 0 through the delay of 80 set by the fixture.
    ASSERT_TRUE(waitForCount(0));
    presenter().showMessage("已发送");
    EXPECT_TRUE(waitForCount(1));
}

TEST_F(AlertPresenterTest, SelfClosingAlertRunsItsHandlerOnceWithMinusOneBeforeItGoes)
{
    std::vector<int> indices;
    bool visibleInHandler = false;
    presenter().showMessageAutoDismiss("你的账号在别处上线！", [&](AlertView* item, int index) {
        indices.push_back(index);
        // Recorded inside the handler because it cannot be seen afterwards: when the handler runs,
        // the alert must still be visible and still be in the presenter's list.
        visibleInHandler = item->isVisible() && presenter().alertViews().contains(item);
    });
    ASSERT_TRUE(waitForCount(1));
    // A QPointer turns null when its object is destroyed, so the deletion can be observed without
    // touching a dead alert.
    QPointer<AlertView> item = presenter().alertViews().first();
    EXPECT_EQ(item->windowTitle(), "提示");
    EXPECT_EQ(item->numberOfButtons(), 0);
    ASSERT_TRUE(waitForCount(0));
    EXPECT_TRUE(testsupport::waitUntil([&] { return item.isNull(); })); // deleted once closed
    // Waits out more than another full delay, so a second run of the handler would add a second
    // entry to the list.
    testsupport::processEventsFor(120);
    EXPECT_EQ(indices, std::vector<int>{-1});
    EXPECT_TRUE(visibleInHandler);

    // A tap before the timed close answers the handler; the timed close then does nothing.
    indices.clear();
    // Here the flag after the handler asks for the timed close. The flag before the handler, used
    // further down, asks for left-aligned text instead, so its position decides its meaning.
    presenter().showTitle(
        "提示", "上传失败", QString(), "确定",
        [&](AlertView*, int index) { indices.push_back(index); }, true);
    ASSERT_TRUE(waitForCount(1));
    tap(presenter().alertViews().first(), "otherButton");
    testsupport::processEventsFor(150);
    // The only button is the other one, so it has index 0. A timed close that still answered would
    // append -1.
    EXPECT_EQ(indices, std::vector<int>{0});
}

// Indexes count the buttons that exist, with cancel first: with both, cancel is 0 and the other is
// 1; a lone button is 0 whichever of the two it is.
TEST_F(AlertPresenterTest, TappedButtonReachesTheHandlerAsItsIndex)
{
    struct Case {
        QString cancel;
        QString other;
        const char* tapped;
        int expected;
    };
    const Case cases[] = {
        {"取消", "确定", "otherButton", 1},
        {"取消", "确定", "cancelButton", 0},
        {"确定", QString(), "cancelButton", 0},
        {QString(), "确定", "otherButton", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tapped);
        // -2 means no answer yet, as -1 is already the index of a timed close.
        int got = -2;
        AlertView* seen = nullptr;
        presenter().showTitle("删除", "确定删除吗?", c.cancel, c.other,
                              [&](AlertView* item, int index) {
                                  got = index;
                                  seen = item;
                              });
        ASSERT_TRUE(waitForCount(1));
        auto* item = presenter().alertViews().first();
        EXPECT_EQ(item->windowTitle(), "删除");
        tap(item, c.tapped);
        EXPECT_EQ(got, c.expected);
        // The alert can still be read after its answer because its deletion is deferred and no
        // events have been pumped since the tap. Pumping before these checks would leave item
        // dangling.
        EXPECT_EQ(seen, item);
        EXPECT_EQ(item->delegate(), nullptr);
        EXPECT_FALSE(presenter().isVisible());
        EXPECT_FALSE(item->isVisible());
    }
}

// shareInstance puts the style back to 0 each time it is called, so the test keeps one reference
// and sets the style through it just before the request.
TEST_F(AlertPresenterTest, StyleSetOnThePresenterIsLostAtTheNextShareInstance)
{
    auto& p = AlertPresenter::shareInstance();
    p.setAlertViewStyle(2);
    EXPECT_EQ(p.alertViewStyle(), 2);
    p.showMessage("请输入密码", "确定");
    ASSERT_TRUE(waitForCount(1));
    // waitForCount itself goes through shareInstance, so the presenter's style may already be 0
    // here. The alert must keep the 2 that was in force when it was asked for.
    EXPECT_EQ(p.alertViews().first()->alertViewStyle(), 2);

    EXPECT_EQ(AlertPresenter::shareInstance().alertViewStyle(), 0);
    AlertPresenter::shareInstance().showMessage("另一个提示", "确定");
    ASSERT_TRUE(waitForCount(2));
    EXPECT_EQ(p.alertViews().last()->alertViewStyle(), 0);
}

// One alert of each kind is open: self-closing, with two buttons, and with none. Closing them all
// must also disarm the timer of the first.
TEST_F(AlertPresenterTest, RemoveAllObjectClosesEveryAlertWithoutHandlers)
{
    int handled = 0;
    auto handler = [&](AlertView*, int) { ++handled; };
    presenter().showMessageAutoDismiss("一", handler);
    presenter().showTitle("提示", "二", "取消", "确定", handler);
    presenter().showMessage("三", handler); // no button, never closes by itself
    ASSERT_TRUE(waitForCount(3));
    // The presenter's list is empty after the removal, so the alerts are remembered here in
    // pointers that turn null on deletion.
    QList<QPointer<AlertView>> items;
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

// A question about a screen goes, unanswered, with that screen (a push message opening other
// screens over it), and is never shown when the screen went first; other alerts stay.
TEST_F(AlertPresenterTest, AQuestionAboutAScreenGoesWithIt)
{
    int handled = 0;
    auto handler = [&](AlertView*, int) { ++handled; };
    // A plain QObject is enough to stand for the screen, since only its lifetime matters to
    // askAbout.
    auto screen = std::make_unique<QObject>();
    presenter().showMessage("网络不稳定", "确定", handler);
    presenter().askAbout(screen.get(), "提示", "尚未发布，确认退出？", "取消", "退出", handler);
    ASSERT_TRUE(waitForCount(2));
    // Two alerts are open and only the question is tied to this object, so the count must go from
    // 2 to 1 and the remaining one must be the network message.
    screen.reset();
    ASSERT_TRUE(waitForCount(1));
    EXPECT_EQ(presenter().alertViews().first()->name(), QStringLiteral("网络不稳定"));

    auto gone = std::make_unique<QObject>();
    presenter().askAbout(gone.get(), "提示", "尚未发布，确认退出？", "取消", "退出", handler);
    // Destroyed before any events are pumped, so the queued request finds its screen gone when its
    // turn comes. The count stays at the 1 left from the first half.
    gone.reset();
    testsupport::processEventsFor(50);
    EXPECT_EQ(presenter().alertViews().size(), 1);
    EXPECT_EQ(handled, 0);
}

TEST_F(AlertPresenterTest, LeftAlignedMessageStandsInAReadOnlyTextViewAtMost120High)
{
    const QString shortText = "第一行\n第二行";
    const QString longText = QString("这是一条很长的说明文字。").repeated(40);
    // One word far wider than the view: it breaks inside itself over many lines.
    const QString longWord = QString("https://example.org/") + QString("a").repeated(400);
    // The true before the handler selects left alignment, which moves the message out of the
    // alert's label into a text view. The third request omits it and gets no such view.
    presenter().showTitle("说明", shortText, QString(), "确定", true, nullptr);
    presenter().showTitle("说明", longText, QString(), "确定", true, nullptr);
    presenter().showTitle("说明", "居中", QString(), "确定", nullptr);
    presenter().showTitle("说明", longWord, QString(), "确定", true, nullptr);
    ASSERT_TRUE(waitForCount(4));
    const auto items = presenter().alertViews();
    EXPECT_EQ(items[3]->accessoryView()->height(), 120);

    for (auto* item : {items[0], items[1], items[3]}) {
        // The label's text is empty because the message stands in the view instead; name() still
        // gives the message and serves as the reference for the view's content.
        EXPECT_EQ(item->text(), "");
        auto* view = item->accessoryView();
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->toPlainText(), item->name());
        EXPECT_TRUE(view->isReadOnly());
        EXPECT_EQ(view->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
        EXPECT_TRUE(view->isVisible());
        EXPECT_GT(view->height(), 0);
        EXPECT_LE(view->height(), 120);
    }
    // The two-line text stays below the limit while the forty repeated sentences reach it, so the
    // height follows the text up to 120 and then stops.
    EXPECT_LT(items[0]->accessoryView()->height(), 120);
    EXPECT_EQ(items[1]->accessoryView()->height(), 120);

    EXPECT_EQ(items[2]->accessoryView(), nullptr);
    EXPECT_EQ(items[2]->text(), "居中");
}

// Dark pixels (text) inside rect of image.
int darkPixels(const QImage& image, const QRect& rect)
{
    int dark = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        for (int x = rect.left(); x <= rect.right(); ++x) {
            // qGray runs from 0 for black to 255 for white, so this counts clearly dark pixels
            // only. The rectangle must lie inside the image and be given in image pixels, which
            // match widget coordinates at a device pixel ratio of 1.
            if (qGray(image.pixel(x, y)) < 110) {
                ++dark;
            }
        }
    }
    return dark;
}

// The update alerts: notes of one line and of three under a question, and under the lone button
// of a mandatory update, and notes longer than the text view shows. The panel holds the title,
// the notes and the buttons one below the other, and a click on a button reaches it.
TEST_F(AlertPresenterTest, LeftAlignedPanelHoldsTitleNotesAndButtonsEachWithinReach)
{
    const QString threeLines = "1.修复已知问题\n2.提升稳定性\n3.新增作业提醒";
    const struct {
        const char* name;
        QString notes;
        QString cancel;
        QString other;
    } cases[] = {
        {"alert-notes-one-line", "1.修复已知问题", "否", "是"},
        {"alert-notes-three-lines", threeLines, "否", "是"},
        {"alert-notes-mandatory", threeLines, QString(), "更新"},
        {"alert-notes-scrolling", QString("新增功能，修复问题。\n").repeated(12), "否", "是"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int got = -2;
        presenter().showTitle("更新提示", c.notes, c.cancel, c.other, true,
                              [&](AlertView*, int index) { got = index; });
        ASSERT_TRUE(waitForCount(1));
        auto* item = presenter().alertViews().first();
        auto* panel = testsupport::child<QWidget*>(item, "alertPanel");
        auto* title = testsupport::child<QLabel*>(item, "titleLabel");
        auto* notes = testsupport::found(item->accessoryView(), "the notes' text view");
        auto* buttonRow = testsupport::child<QWidget*>(item, "buttonRow");
        // Brings every part into the panel's coordinates, as the parts may have different parents
        // and their own geometry could not be compared.
        const auto inPanel = [panel](const QWidget* w) {
            return QRect(w->mapTo(panel, QPoint(0, 0)), w->size());
        };

        // Whole, inside the panel, one below the other.
        for (const QWidget* part :
             {static_cast<QWidget*>(title), static_cast<QWidget*>(notes), buttonRow}) {
            EXPECT_TRUE(panel->rect().contains(inPanel(part))) << part->objectName().toStdString();
        }
        EXPECT_GE(title->height(), title->heightForWidth(title->width()));
        // QRect::bottom() is the last row inside the rectangle, so a part starting at 0 with
        // height 44 ends at 43 and the next may start at 44.
        EXPECT_LE(inPanel(title).bottom(), inPanel(notes).top());
        EXPECT_LE(inPanel(notes).bottom(), inPanel(buttonRow).top());
        EXPECT_LE(notes->height(), 120);
        EXPECT_EQ(buttonRow->height(), 44 + 1) << "a hairline above the buttons";

        // The grab shows the title, and each button's title, in the panel.
        testsupport::saveGrab(window.get(), c.name);
        const QImage grab = window->grab().toImage();
        const auto inWindow = [this](const QWidget* w) {
            return QRect(w->mapTo(window.get(), QPoint(0, 0)), w->size());
        };
        EXPECT_GT(darkPixels(grab, inWindow(title)), 20);
        EXPECT_GT(darkPixels(grab, inWindow(notes)), 20);

        // The widget under each button's middle is that button; a click there answers it.
        for (QAbstractButton* button : item->buttons()) {
            EXPECT_GT(darkPixels(grab, inWindow(button)), 20) << button->text().toStdString();
            const QPoint middle = button->mapTo(window.get(), button->rect().center());
            QWidget* hit = window->childAt(middle);
            // childAt gives the deepest widget, so a child inside the button also counts. With
            // nothing there, isAncestorOf(nullptr) is false and the check fails with the message
            // below.
            EXPECT_TRUE(hit == button || button->isAncestorOf(hit))
                << button->text().toStdString() << " is under "
                << (hit ? hit->metaObject()->className() : "nothing");
        }
        QAbstractButton* first = item->buttons().first();
        const QPoint middle = first->mapTo(window.get(), first->rect().center());
        QWidget* hit = testsupport::found(window->childAt(middle), "a widget at the button");
        screentest::click(hit, hit->mapFrom(window.get(), middle));
        // The first button has index 0 in every case: it is cancel where there are two, and the
        // lone update button in the mandatory one.
        EXPECT_EQ(got, 0);
        EXPECT_FALSE(presenter().isVisible());
        presenter().removeAllObject();
    }
}

TEST_F(AlertPresenterTest, AlertIsASheetDrawnInsideTheWindowWithItsTitle)
{
    // A white cover gives the window a known background: the grab taken before the alert has no
    // dark pixels, so dark ones found later come from the alert.
    auto* below = new QLabel(window.get());
    below->setGeometry(window->rect());
    below->setStyleSheet("background: white;");
    below->show();
    const QImage before = window->grab().toImage();

    presenter().showTitle("删除", "确定删除吗?", "取消", "确定", nullptr);
    ASSERT_TRUE(waitForCount(1));
    auto* item = presenter().alertViews().first();
    ASSERT_EQ(item->parentWidget(), window.get());
    EXPECT_FALSE(item->isWindow());
    EXPECT_EQ(item->geometry(), window->rect());
    auto* title = item->findChild<QLabel*>("titleLabel");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text(), "删除");
    EXPECT_TRUE(title->font().bold());

    // A grab of the window shows the alert: the backdrop dims the screen, and the title and
    // the message are drawn in the panel.
    const QImage grab = window->grab().toImage();
    const QString file = QDir::temp().filePath("lumapost-alert-sheet.png");
    EXPECT_TRUE(grab.save(file));
    std::printf("alert grab: %s\n", qPrintable(file));
    // The point lies in the window's corner, away from the panel, so it shows the backdrop alone.
    // From white at 255 it must fall below 215.
    EXPECT_LT(qGray(grab.pixel(5, 5)), qGray(before.pixel(5, 5)) - 40);
    const QRect titleRect(title->mapTo(window.get(), QPoint(0, 0)), title->size());
    EXPECT_EQ(darkPixels(before, titleRect), 0);
    EXPECT_GT(darkPixels(grab, titleRect), 20);
    auto* message = item->findChild<QLabel*>("messageLabel");
    ASSERT_NE(message, nullptr);
    EXPECT_GT(darkPixels(grab, QRect(message->mapTo(window.get(), QPoint(0, 0)), message->size())),
              20);

    // The sheet follows the window's size.
    window->resize(320, 480);
    // Read without pumping events in between, so the sheet must have its new size by the time
    // resize returns.
    EXPECT_EQ(item->geometry(), window->rect());
}

TEST_F(AlertPresenterTest, KeyboardAndMouseOperateTheSheet)
{
    // QApplication::focusWidget() is null unless a window of the application is active, and the
    // keys below are sent to that widget.
    window->activateWindow();
    testsupport::waitUntil([&] { return window->isActiveWindow(); });
    struct Case {
        const char* name;
        QString cancel;
        QString other;
        QList<int> keys;
        int expected; // -2: still open
    };
    const Case cases[] = {
        {"Enter confirms", "取消", "确定", {Qt::Key_Return}, 1},
        {"keypad Enter confirms", "取消", "确定", {Qt::Key_Enter}, 1},
        {"Escape cancels", "取消", "确定", {Qt::Key_Escape}, 0},
        {"Tab then Enter takes the other button", "取消", "确定", {Qt::Key_Tab, Qt::Key_Return}, 0},
        {"Tab twice comes back round",
         "取消",
         "确定",
         {Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Return},
         1},
        {"Enter on a lone button", "确定", QString(), {Qt::Key_Return}, 0},
        {"Escape without a cancel button does nothing", QString(), "确定", {Qt::Key_Escape}, -2},
        {"typing does nothing", "取消", "确定", {Qt::Key_A, Qt::Key_Backspace}, -2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int got = -2;
        presenter().showTitle("提示", "继续吗?", c.cancel, c.other,
                              [&](AlertView*, int index) { got = index; });
        ASSERT_TRUE(waitForCount(1));
        auto* item = presenter().alertViews().first();
        for (int key : c.keys) {
            // Looked up anew for each key because Tab moves the focus. It starts on the confirming
            // button, so one Tab and Enter gives 0, while two Tabs come back to it and give 1.
            QWidget* target = QApplication::focusWidget();
            ASSERT_NE(target, nullptr);
            // The focus must be the sheet or something in it; otherwise the key would go to the
            // screen beneath.
            ASSERT_TRUE(target == item || item->isAncestorOf(target));
            screentest::key(target, key);
        }
        EXPECT_EQ(got, c.expected);
        EXPECT_EQ(presenter().isVisible(), c.expected == -2);
        // Cases expecting -2 leave their alert open, and it would spoil the next case's count of
        // 1.
        presenter().removeAllObject();
    }

    // A click on a button answers as a tap does.
    int got = -2;
    presenter().showTitle("提示", "继续吗?", "取消", "确定",
                          [&](AlertView*, int index) { got = index; });
    ASSERT_TRUE(waitForCount(1));
    screentest::click(presenter().alertViews().first()->findChild<QAbstractButton*>("otherButton"));
    EXPECT_EQ(got, 1);
    EXPECT_FALSE(presenter().isVisible());
}

// A notice that closes by itself, coming while an alert waits for its answer (a success found
// after a lost answer), leaves that alert's button under the pointer and the keyboard.
TEST_F(AlertPresenterTest, ANoticeOverAnAlertLeavesItsButtonsWithinReach)
{
    // Long enough that the notice cannot close by itself during the test, so the question is
    // answered with the notice still open.
    AlertPresenter::setAutoDismissDelayForTesting(60000);
    for (const bool byKey : {false, true}) {
        SCOPED_TRACE(byKey ? "by key" : "by click");
        int got = -2;
        presenter().showTitle("提示", "您当前的网络不稳定", "确定", QString(),
                              [&](AlertView*, int index) { got = index; });
        ASSERT_TRUE(waitForCount(1));
        AlertView* question = presenter().alertViews().first();
        presenter().showMessageAutoDismiss("操作成功", nullptr);
        ASSERT_TRUE(waitForCount(2));

        QAbstractButton* button = question->buttons().first();
        if (byKey) {
            QWidget* target = testsupport::found(QApplication::focusWidget(), "the focus");
            // The notice opened later, yet the focus must still be on the question's button, or
            // Enter would not reach it.
            EXPECT_TRUE(target == button);
            screentest::key(target, Qt::Key_Return);
        } else {
            const QPoint middle = button->mapTo(window.get(), button->rect().center());
            QWidget* hit = testsupport::found(window->childAt(middle), "a widget at the button");
            EXPECT_TRUE(hit == button || button->isAncestorOf(hit))
                << "under " << hit->metaObject()->className();
            screentest::click(hit, hit->mapFrom(window.get(), middle));
        }
        EXPECT_EQ(got, 0);
        // Of the two alerts the question is gone after its answer; the one still counted is the
        // notice, held open by the long delay.
        EXPECT_TRUE(waitForCount(1)) << "the notice goes on its own";
        presenter().removeAllObject();
    }
}

// A passing notice tells and lets the user go on: a click reaches the button beneath it and the
// keyboard stays in the text box being typed in, while a plain notice takes both.
TEST_F(AlertPresenterTest, APassingNoticeLetsTheScreenBeneathBeUsed)
{
    AlertPresenter::setAutoDismissDelayForTesting(60000);
    for (const bool passing : {true, false}) {
        SCOPED_TRACE(passing ? "passing notice" : "plain notice");
        // Both widgets exist before the notice is asked for, so its sheet opens over them.
        auto* field = new QLineEdit(window.get());
        auto* press = new QPushButton(QStringLiteral("完成"), window.get());
        field->setGeometry(20, 300, 200, 30);
        press->setGeometry(20, 400, 120, 40);
        field->show();
        press->show();
        field->setFocus(Qt::OtherFocusReason);
        int pressed = 0;
        QObject::connect(press, &QPushButton::clicked, [&pressed] { ++pressed; });
        if (passing) {
            presenter().showPassingNotice("发布成功");
        } else {
            presenter().showMessageAutoDismiss("发布成功", nullptr);
        }
        ASSERT_TRUE(waitForCount(1));
        const QPoint middle = press->mapTo(window.get(), press->rect().center());
        QWidget* hit = testsupport::found(window->childAt(middle), "a widget at the button");
        // For a passing notice the hit test must go through the sheet to the button itself; for a
        // plain one it must stop at something else.
        EXPECT_EQ(hit == press, passing) << "under " << hit->metaObject()->className();
        screentest::click(hit, hit->mapFrom(window.get(), middle));
        EXPECT_EQ(pressed, passing ? 1 : 0);
        EXPECT_EQ(QApplication::focusWidget() == field, passing);
        presenter().removeAllObject();
        // Deleted in each round so that the next round's widgets are the only ones at these
        // positions. This also ends the connection whose lambda refers to this round's counter.
        delete field;
        delete press;
    }
}

// No button of an alert looks pressed unless it is: both of a question show the panel's white
// when it opens, also the confirming one the keyboard starts on; the keyboard's place, once Tab
// moved it, is outlined and still white inside.
TEST_F(AlertPresenterTest, NoButtonLooksPressedUnlessPressed)
{
    window->activateWindow();
    testsupport::waitUntil([&] { return window->isActiveWindow(); });
    presenter().showTitle("提示", "确认退出当前账号!", "取消", "确定", nullptr);
    ASSERT_TRUE(waitForCount(1));
    AlertView* item = presenter().alertViews().first();
    // Takes a new grab on each call, so the colour shows the button's state at that moment, not
    // when the alert opened.
    const auto fillOf = [this](QAbstractButton* button) {
        const QImage grab = window->grab().toImage();
        // Inside the button, clear of its title and of an outline.
        const QPoint at = button->mapTo(window.get(), QPoint(8, button->height() / 2));
        return grab.pixelColor(at);
    };
    const QList<QAbstractButton*> buttons = item->buttons();
    ASSERT_EQ(buttons.size(), 2);
    ASSERT_TRUE(buttons.last()->hasFocus()); // Enter still confirms
    for (QAbstractButton* button : buttons) {
        EXPECT_EQ(fillOf(button), QColor(Qt::white)) << button->text().toStdString();
    }
    screentest::key(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_TRUE(buttons.first()->hasFocus());
    testsupport::saveGrab(window.get(), "alert-keyboard-on-cancel");
    for (QAbstractButton* button : buttons) {
        EXPECT_EQ(fillOf(button), QColor(Qt::white)) << button->text().toStdString();
    }
    // A press fills the button.
    buttons.first()->setDown(true);
    // setDown changes only the look and emits no clicked signal, so the alert stays open and
    // unanswered while its pressed colour is read.
    EXPECT_NE(fillOf(buttons.first()), QColor(Qt::white));
    buttons.first()->setDown(false);
}

TEST_F(AlertPresenterTest, WithoutAWindowTheAlertIsASheetOfItsOwnWithItsTitle)
{
    // With no key window the alert has no parent to be drawn in and must be a window itself.
    // TearDown repeats both steps, which does no harm on an empty pointer.
    Application::sharedApplication().setKeyWindow(nullptr);
    window.reset();
    int got = -2;
    presenter().showTitle("更新提示", "有新版本", "否", "是",
                          [&](AlertView*, int index) { got = index; });
    ASSERT_TRUE(waitForCount(1));
    auto* item = presenter().alertViews().first();
    EXPECT_TRUE(item->isWindow());
    EXPECT_TRUE(item->isVisible());
    auto* title = item->findChild<QLabel*>("titleLabel");
    ASSERT_NE(title, nullptr);
    const QImage grab = item->grab().toImage();
    EXPECT_TRUE(grab.save(QDir::temp().filePath("lumapost-alert-own-sheet.png")));
    EXPECT_GT(darkPixels(grab, QRect(title->mapTo(item, QPoint(0, 0)), title->size())), 20);
    // The sheet's own focusWidget() is used, as it does not depend on the window being active; the
    // sheet takes the key if no child has had the focus.
    screentest::key(item->focusWidget() ? item->focusWidget() : item, Qt::Key_Escape);
    EXPECT_EQ(got, 0);

    // A crash report's message, whose stack symbols are wider than the sheet, still gets every
    // line, and the buttons keep their height.
    presenter().showTitle(
        "异常提示",
        QStringLiteral(
            "APP出现异常，不能正常运行。请点击“发送”将异常提交给我们.\n\n详细信息如下:\n"
            "index 5 beyond bounds [0 .. 2]\n(\n"
            "    \"0   lumapost   0x0000000100abc123 _ZN8TableView5eventEP6QEvent + 52\",\n"
            "    \"1   libQt6Core.so.6   0x00007f0012349999 "
            "_ZN16QCoreApplication6notifyEP7QObjectP6QEvent + 80\"\n)\n"),
        "退出", "发送", nullptr);
    ASSERT_TRUE(waitForCount(1));
    item = presenter().alertViews().first();
    auto* message = item->findChild<QLabel*>("messageLabel");
    ASSERT_NE(message, nullptr);
    // The label must be at least as high as its wrapped text needs at this width, or the last
    // lines would be cut off.
    EXPECT_GE(message->height(), message->heightForWidth(message->width()));
    for (QAbstractButton* button : item->buttons()) {
        EXPECT_EQ(button->parentWidget()->height(), button->height() + 1) << "a hairline above";
    }
    presenter().removeAllObject();

    // Symbols far wider than the sheet wrap inside themselves: every glyph is drawn, none is
    // cut off at either side. The label shows as much ink as when it is wide enough for them.
    const QString symbol = "_ZN9lumapost6detail12RequestQueue19deliverRepliesOnMainERKNS_"
                           "10ReplyBatchESt8functionIFvRK8QVariantEE";
    presenter().showTitle("异常提示",
                          "    \"2   lumapost   0x0000000100abc123 " + symbol + "\",\n" + symbol,
                          "退出", "发送", nullptr);
    ASSERT_TRUE(waitForCount(1));
    item = presenter().alertViews().first();
    message = testsupport::child<QLabel*>(item, "messageLabel");
    testsupport::saveGrab(item, "alert-crash-symbols");
    const int oneLine = message->fontMetrics().height();
    EXPECT_GE(message->height(), 4 * oneLine) << "the symbols take several lines";
    const QImage narrow = message->grab().toImage();
    const int narrowInk = darkPixels(narrow, narrow.rect());
    // At 3000 wide the symbols fit without breaking, which gives the reference amount of ink. The
    // grab follows at once, before the layout can handle events and put the old size back.
    message->resize(3000, message->heightForWidth(3000));
    const QImage wide = message->grab().toImage();
    const int wideInk = darkPixels(wide, wide.rect());
    // Makes the ratio below rest on real text, not on a few stray pixels.
    EXPECT_GT(wideInk, 500);
    // The wrapped text must show more than nine tenths of the reference ink: with 1000 dark pixels
    // in the wide label, the narrow one needs over 900. Text lost at the sides would lower the
    // count.
    EXPECT_GT(narrowInk, wideInk * 9 / 10);
}

} // namespace
