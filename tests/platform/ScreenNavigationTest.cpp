// Screens through the registry, segues, the navigation stack (appearance order, back button,
// edge swipe), presentation, tabs and the action sheet, in an offscreen window.
#include "support/ScreenTestEvents.h"

#include "platform/ActionSheet.h"
#include "platform/AppWindow.h"
#include "platform/NavigationController.h"
#include "platform/Storyboard.h"
#include "platform/TabBarController.h"
#include "support/TestSupport.h"
#include "support/UserTyping.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using testsupport::waitUntil;

namespace
{

// A screen that writes its appearance calls into a shared log.
class LoggingScreen : public ViewController
{
public:
    // The screen borrows `log` and writes to it through a raw pointer, so the list must outlive
    // the screen and any late deletion of it.
    LoggingScreen(QString name, QStringList* log) : m_name(std::move(name)), m_log(log)
    {
        // Reads m_name, not `name`: the parameter has already been moved from by the member
        // initialiser.
        setObjectName(m_name);
    }
    QString received; // what prepareForSegue handed over

protected:
    void viewDidLoad() override { note(QStringLiteral("load")); }
    void viewWillAppear(bool) override { note(QStringLiteral("willAppear")); }
    void viewDidAppear(bool) override { note(QStringLiteral("didAppear")); }
    void viewWillDisappear(bool) override { note(QStringLiteral("willDisappear")); }
    void viewDidDisappear(bool) override { note(QStringLiteral("didDisappear")); }
    // Logs first, then hands the sender's text to the destination. The dynamic_cast leaves a
    // destination of another class untouched, so a segue to any kind of screen can be prepared
    // here.
    void prepareForSegue(StoryboardSegue& segue, const QVariant& sender) override
    {
        note(QStringLiteral("prepare:") + segue.identifier);
        if (auto* next = dynamic_cast<LoggingScreen*>(segue.destination)) {
            next->received = sender.toString();
        }
    }

private:
    // Entries read "screen:call", so a segue gives "First:prepare:gotoSecond". The tests compare
    // whole lists of these strings, so changing the format changes every expected list.
    void note(const QString& what) { m_log->append(m_name + QLatin1Char(':') + what); }
    QString m_name;
    QStringList* m_log;
};

// A screen with one button where the pointer lies, counting its clicks.
class ButtonScreen : public ViewController
{
public:
    // The button's place is fixed, not laid out, so two screens of the same size and position have
    // their buttons at the same point. The double-click test depends on that.
    ButtonScreen()
    {
        m_button = new QPushButton(QStringLiteral("按钮"), this);
        m_button->setGeometry(100, 300, 120, 40);
        // The click is counted before onClick runs, so it is on record even when the handler moves
        // to another screen. onClick may be left empty, which makes the button count only.
        connect(m_button, &QPushButton::clicked, this, [this] {
            ++clicks;
            if (onClick) {
                onClick();
            }
        });
    }
    // In the screen's own coordinates, since the button is its direct child: (100, 300) with size
    // 120 x 40 gives (159, 319). Callers map it on to the window.
    QPoint buttonCentre() const { return m_button->geometry().center(); }
    int clicks = 0;
    std::function<void()> onClick;

private:
    QPushButton* m_button;
};

// A click as the window system delivers it: to the platform window, pressed at the given time
// of its clock and released a moment later.
void windowClick(QWindow* window, QPoint at, int time)
{
    const QPointF global = window->mapToGlobal(QPointF(at));
    // The two button arguments are the buttons held after the event and the button that caused it.
    // The press therefore has left for both, while the release below has none held and left as the
    // cause.
    qt_handleMouseEvent(window, QPointF(at), global, Qt::LeftButton, Qt::LeftButton,
                        QEvent::MouseButtonPress, Qt::NoModifier, time);
    qt_handleMouseEvent(window, QPointF(at), global, Qt::NoButton, Qt::LeftButton,
                        QEvent::MouseButtonRelease, Qt::NoModifier, time + 30);
    // Lets whatever the click posted run before the caller looks at counters or the stack.
    QCoreApplication::processEvents();
}

// Objects given up with deleteLater() wait for a DeferredDelete event, which a plain
// processEvents() call does not reliably deliver outside a running event loop. Asking for that
// event type by name, with no receiver given, deletes all that are waiting.
void flushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Gives each test a window, an appearance log and a registry filled with logging scenes. The scene
// factories hold the address of m_log, so SetUp and TearDown must stay a pair: what one registers
// the other has to replace before the log dies.
class ScreenNavigationTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The switch is static and so shared by all tests. With it off, transitions finish inside
        // the call that starts them, and most tests can read the log straight after a push, pop or
        // dismissal.
        ViewController::setAnimationsEnabled(false);
        // The factories capture this pointer by value and not the fixture; each screen made gets
        // the same shared list, so the calls of different screens land in one sequence.
        QStringList* log = &m_log;
        Storyboard::registerScene(QStringLiteral("ScreenTest"), QStringLiteral("First"), [log] {
            return new LoggingScreen(QStringLiteral("First"), log);
        });
        Storyboard::registerScene(QStringLiteral("ScreenTest"), QStringLiteral("Second"), [log] {
            return new LoggingScreen(QStringLiteral("Second"), log);
        });
        // The same scene answers under a second storyboard name too.
        Storyboard::registerScene(
            QStringLiteral("ScreenTestOther"), QStringLiteral("Second"),
            [log] { return new LoggingScreen(QStringLiteral("Second"), log); });
        Storyboard::registerScene(QStringLiteral("ScreenTest"), QStringLiteral("Third"), [log] {
            return new LoggingScreen(QStringLiteral("Third"), log);
        });
    }
    void TearDown() override
    {
        // Registering an empty factory over each scene drops the lambdas that point into this
        // fixture's log, so none can be run by a later test.
        for (const char* id : {"First", "Second", "Third"}) {
            Storyboard::registerScene(QStringLiteral("ScreenTest"), QString::fromLatin1(id), {});
        }
        Storyboard::registerScene(QStringLiteral("ScreenTestOther"), QStringLiteral("Second"), {});
        ViewController::setAnimationsEnabled(true);
        // Runs while m_log still exists: screens awaiting deletion keep a raw pointer to it.
        flushDeletes();
    }

    // A window showing a navigation stack rooted at the registry's "First" scene.
    NavigationController* showStack()
    {
        auto* root = Storyboard::instantiate(QStringLiteral("ScreenTest"), QStringLiteral("First"));
        auto* nav = new NavigationController(root);
        m_window.setRootViewController(nav);
        m_window.show();
        return nav;
    }

    // Empties the log as it returns it, so each comparison covers only the calls made since the
    // previous one. Tests also call it and ignore the result, to drop the entries of their set-up.
    QStringList takeLog()
    {
        QStringList taken = m_log;
        m_log.clear();
        return taken;
    }

    // Declared before m_window so that it is destroyed after it: screens torn down along with the
    // window still have a valid list to write to.
    QStringList m_log;
    AppWindow m_window;
};

TEST_F(ScreenNavigationTest, PushesThroughSegueAndPopsWithBackButtonInOrder)
{
    ViewController::setAnimationsEnabled(true); // the real, animated path
    NavigationController* nav = showStack();
    EXPECT_EQ(m_window.size(), QSize(375, 667));
    EXPECT_EQ(takeLog(), (QStringList{"First:load", "First:willAppear", "First:didAppear"}));
    // The cast is unchecked but holds, as every factory registered in SetUp makes a LoggingScreen.
    auto* first = static_cast<LoggingScreen*>(nav->topViewController());
    first->setTitle(QStringLiteral("首页"));
    // The segue leads into another storyboard than the one the first screen came from, so the push
    // also covers a change of storyboard.
    first->addSegue(QStringLiteral("gotoSecond"),
                    {QStringLiteral("ScreenTestOther"), QStringLiteral("Second"), SegueKind::Push});

    ASSERT_TRUE(first->performSegue(QStringLiteral("gotoSecond"), QStringLiteral("payload")));
    // The stack changes at once, while the slide is still running: the new screen is already on
    // top here, but its didAppear comes only with the end of the transition, hence the wait before
    // the log is read.
    auto* second = static_cast<LoggingScreen*>(nav->topViewController());
    ASSERT_NE(second, first);
    EXPECT_EQ(second->received, QStringLiteral("payload"));
    EXPECT_EQ(second->navigationController(), nav);
    ASSERT_TRUE(waitUntil([&] { return !nav->isTransitioning(); }));
    // The order is the point of the test. prepare comes before the new screen's load, so
    // handed-over values are there in viewDidLoad; both "will" calls come before both "did" calls,
    // and the leaving screen goes first in each pair.
    EXPECT_EQ(takeLog(),
              (QStringList{"First:prepare:gotoSecond", "Second:load", "First:willDisappear",
                           "Second:willAppear", "First:didDisappear", "Second:didAppear"}));
    EXPECT_TRUE(second->isVisible());
    EXPECT_FALSE(first->isVisible());

    QToolButton* back = nav->navigationBar()->backButton();
    ASSERT_TRUE(back->isVisible());
    EXPECT_TRUE(back->text().contains(QStringLiteral("首页")));
    // A guarded pointer turns null when the screen is deleted, so it can be tested afterwards
    // where `second` itself would dangle.
    QPointer<ViewController> popped(second);
    back->click();
    EXPECT_FALSE(popped.isNull()); // deleted later, not at once
    EXPECT_EQ(nav->topViewController(), first);
    EXPECT_EQ(nav->viewControllers().size(), 1);
    ASSERT_TRUE(waitUntil([&] { return !nav->isTransitioning(); }));
    EXPECT_EQ(takeLog(), (QStringList{"Second:willDisappear", "First:willAppear",
                                      "Second:didDisappear", "First:didAppear"}));
    EXPECT_FALSE(back->isVisible());
    // A reply that still holds it through a QPointer sees it gone afterwards.
    EXPECT_TRUE(waitUntil([&] {
        flushDeletes();
        return popped.isNull();
    }));
}

TEST_F(ScreenNavigationTest, UnknownSegueOrSceneIsRefused)
{
    NavigationController* nav = showStack();
    ViewController* first = nav->topViewController();
    first->addSegue(QStringLiteral("toMissing"),
                    {QStringLiteral("ScreenTest"), QStringLiteral("Missing")});
    // Drops the root screen's load and appearance entries; otherwise the check for an empty log at
    // the end would fail.
    takeLog();

    // Two different refusals: the first identifier was never added to the screen, while the second
    // is known but names a scene that has no factory. Both must leave stack and log as they were.
    EXPECT_FALSE(first->performSegue(QStringLiteral("noSuchSegue")));
    EXPECT_FALSE(first->performSegue(QStringLiteral("toMissing")));
    EXPECT_EQ(Storyboard::instantiate(QStringLiteral("ScreenTest"), QStringLiteral("Missing")),
              nullptr);
    EXPECT_EQ(Storyboard::instantiate(QStringLiteral("NoStoryboard"), QStringLiteral("First")),
              nullptr);
    EXPECT_EQ(nav->viewControllers().size(), 1);
    EXPECT_TRUE(takeLog().isEmpty()); // not even prepareForSegue ran
}

TEST_F(ScreenNavigationTest, PopToScreenAndRootSkipHiddenScreensAndNeverPopRoot)
{
    NavigationController* nav = showStack();
    ViewController* first = nav->topViewController();
    // Pushed without animation, the stack grows to First, Second, Third, and then Fourth below,
    // which is built directly as it has no registered scene.
    for (const char* id : {"Second", "Third"}) {
        nav->pushViewController(
            Storyboard::instantiate(QStringLiteral("ScreenTest"), QString::fromLatin1(id)), false);
    }
    auto* extra = new LoggingScreen(QStringLiteral("Fourth"), &m_log);
    nav->pushViewController(extra, false);
    ASSERT_EQ(nav->viewControllers().size(), 4);
    nav->pushViewController(extra, false); // already in the stack: refused
    EXPECT_EQ(nav->viewControllers().size(), 4);
    takeLog();

    // Index 1 is Second, so Third and Fourth come off. They are returned in stack order, which
    // puts the former top screen last.
    const auto popped = nav->popToViewController(nav->viewControllers().at(1), false);
    ASSERT_EQ(popped.size(), 2);
    EXPECT_EQ(popped.last(), extra);
    EXPECT_EQ(extra->navigationController(), nullptr);
    EXPECT_FALSE(extra->isVisible()); // still alive until the event loop deletes it
    // The screen under the top one never appeared, so it gets no disappearance calls.
    EXPECT_EQ(takeLog(), (QStringList{"Fourth:willDisappear", "Second:willAppear",
                                      "Fourth:didDisappear", "Second:didAppear"}));

    // First and Second are left at this point, so one screen is popped. The calls after it meet a
    // stack holding only its root and must return nothing.
    EXPECT_EQ(nav->popToRootViewController(false).size(), 1);
    EXPECT_EQ(nav->topViewController(), first);
    EXPECT_EQ(nav->popViewController(false), nullptr);
    EXPECT_TRUE(nav->popToRootViewController(false).isEmpty());
    EXPECT_EQ(nav->viewControllers().size(), 1);
}

TEST_F(ScreenNavigationTest, EdgeDragPopsOnlyWhenFarEnoughAndEnabled)
{
    NavigationController* nav = showStack();
    nav->pushViewController(
        Storyboard::instantiate(QStringLiteral("ScreenTest"), QStringLiteral("Second")), false);
    auto* area = nav->findChild<QWidget*>(QStringLiteral("interactivePopArea"));
    ASSERT_NE(area, nullptr);
    ASSERT_TRUE(area->isVisible());

    // The last argument is the distance moved, not an end point. 40 px of a 375 px wide window is
    // too little and 250 px, about two thirds, is enough; the test does not pin down the limit
    // between them.
    screentest::drag(area, QPoint(5, 200), QPoint(40, 0)); // too short: snaps back
    EXPECT_EQ(nav->viewControllers().size(), 2);
    EXPECT_EQ(nav->topViewController()->pos(), QPoint(0, 0));

    nav->setInteractivePopGestureEnabled(false);
    EXPECT_FALSE(area->isVisible());
    // The same distance that pops further down, sent straight to the hidden area, so it is the
    // disabled gesture and not the length of the drag that keeps both screens.
    screentest::drag(area, QPoint(5, 200), QPoint(250, 0));
    EXPECT_EQ(nav->viewControllers().size(), 2);

    nav->setInteractivePopGestureEnabled(true);
    // Discards what the set-up and the refused drags logged, so the list below holds the calls of
    // the successful pop alone.
    takeLog();
    screentest::drag(area, QPoint(5, 200), QPoint(250, 0));
    EXPECT_EQ(nav->viewControllers().size(), 1);
    EXPECT_EQ(takeLog(), (QStringList{"Second:willDisappear", "First:willAppear",
                                      "Second:didDisappear", "First:didAppear"}));
    EXPECT_FALSE(area->isVisible()); // nothing left to pop
}

TEST_F(ScreenNavigationTest, ALongTitleEndsInAnEllipsisAndKeepsTheEndItIsToldTo)
{
    NavigationController* nav = showStack();
    ViewController* first = nav->topViewController();
    // A right item takes room from the title, so the long names must be cut to what is left
    // between the side items.
    first->navigationItem()->setRightBarButtonItem(new BarButtonItem(QStringLiteral("完成"), {}));
    QLabel* label = nav->navigationBar()->titleLabel();
    const QString names = QStringLiteral("张伟、赵家长、陈秀英、李明、王芳、刘洋、孙丽");
    struct Case {
        QString title;
        int keptEnd;
        QString shownEnd; // empty: shown whole
    };
    // The number counts the characters at the end that must survive. The second row shows that
    // asking for 3 of them adds no ellipsis to a title that fits; in the last row they are the
    // three characters after the names, shown behind the ellipsis.
    const Case cases[] = {
        {QStringLiteral("作业详情"), 0, {}},
        {QStringLiteral("作业详情"), 3, {}},
        {names, 0, QStringLiteral("…")},
        {names + QStringLiteral("等7人"), 3, QStringLiteral("…等7人")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title.toStdString());
        // The kept end still has the previous row's value while the title is set, so the label is
        // read only after both are in place. The uncut title must stay available from fullTitle()
        // throughout.
        first->setTitle(c.title);
        first->navigationItem()->setTitleKeptEnd(c.keptEnd);
        EXPECT_EQ(nav->navigationBar()->fullTitle(), c.title);
        const QString shown = label->text();
        if (c.shownEnd.isEmpty()) {
            EXPECT_EQ(shown, c.title);
            continue;
        }
        // It starts as the title does and fits between the bar's side items.
        EXPECT_TRUE(shown.endsWith(c.shownEnd)) << shown.toStdString();
        EXPECT_TRUE(shown.startsWith(QStringLiteral("张伟、"))) << shown.toStdString();
        // Measured in the label's own font, since that decides whether the shortened text really
        // fits its width.
        EXPECT_LE(label->fontMetrics().horizontalAdvance(shown), label->width());
    }
}

TEST_F(ScreenNavigationTest, BarShowsTopScreensItemsAndRunsTheirActions)
{
    NavigationController* nav = showStack();
    ViewController* first = nav->topViewController();
    int taps = 0;
    first->setTitle(QStringLiteral("标题"));
    auto* item = new BarButtonItem(QStringLiteral("完成"), [&taps] { ++taps; });
    first->navigationItem()->setRightBarButtonItem(item);
    auto* button = nav->navigationBar()->findChild<QToolButton*>(QStringLiteral("rightBarButton"));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), QStringLiteral("完成"));
    EXPECT_EQ(nav->navigationBar()->titleLabel()->text(), QStringLiteral("标题"));
    button->click();
    EXPECT_EQ(taps, 1);

    item->setEnabled(false);
    // Looked up again instead of reusing the earlier pointer, so the check holds whether the bar
    // updates its button or makes a new one.
    button = nav->navigationBar()->findChild<QToolButton*>(QStringLiteral("rightBarButton"));
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(button->isEnabled());

    // A custom widget as the left item replaces the back button on a pushed screen.
    auto* second = Storyboard::instantiate(QStringLiteral("ScreenTest"), QStringLiteral("Second"));
    auto* custom = new QToolButton;
    custom->setObjectName(QStringLiteral("customLeft"));
    // Set before the push, so the bar meets the custom item the first time it shows this screen.
    second->navigationItem()->setLeftBarButtonItem(new BarButtonItem(custom));
    nav->pushViewController(second, false);
    EXPECT_FALSE(nav->navigationBar()->backButton()->isVisible());
    EXPECT_TRUE(custom->isVisible());
    EXPECT_EQ(nav->navigationBar()->findChild<QToolButton*>(QStringLiteral("rightBarButton")),
              nullptr);
    // The right item belongs to the first screen's navigation item, not to the bar: it is missing
    // while the second screen is on top and has to return with the first.
    nav->popViewController(false);
    EXPECT_TRUE(nav->navigationBar()->findChild<QToolButton*>(QStringLiteral("rightBarButton")) !=
                nullptr);
}

TEST_F(ScreenNavigationTest, PresentedScreenCoversWindowAndIsDismissedLater)
{
    NavigationController* nav = showStack();
    ViewController* first = nav->topViewController();
    first->addSegue(QStringLiteral("modal"),
                    {QStringLiteral("ScreenTest"), QStringLiteral("Second"), SegueKind::Present});
    takeLog();
    ASSERT_TRUE(first->performSegue(QStringLiteral("modal")));
    // Asked of the stack, not of `first`: although the first screen performs the segue, the
    // navigation controller around it does the presenting. That is why the presented screen fills
    // the whole window, navigation bar included.
    ViewController* presented = nav->presentedViewController();
    ASSERT_NE(presented, nullptr);
    EXPECT_EQ(presented->presentingViewController(), nav);
    EXPECT_EQ(presented->geometry(), m_window.rect());
    // The same order as for a push. The stack passes the disappearance on to its top screen, so
    // First is told that it is covered.
    EXPECT_EQ(takeLog(),
              (QStringList{"First:prepare:modal", "Second:load", "First:willDisappear",
                           "Second:willAppear", "First:didDisappear", "Second:didAppear"}));

    QPointer<ViewController> gone(presented);
    bool completed = false;
    // Not animated, so the completion block has run by the time the call returns; only the
    // deletion of the screen is put off.
    presented->dismissViewController(false, [&completed] { completed = true; });
    EXPECT_TRUE(completed);
    EXPECT_EQ(nav->presentedViewController(), nullptr);
    EXPECT_EQ(takeLog(), (QStringList{"Second:willDisappear", "First:willAppear",
                                      "Second:didDisappear", "First:didAppear"}));
    EXPECT_TRUE(waitUntil([&] {
        flushDeletes();
        return gone.isNull();
    }));
}

// A screen covered by a pushed or presented one and shown again gets its focus back where it
// was, with nothing selected: a line edit given the focus as by Tab would select its text, and
// the next key typed would replace it.
TEST_F(ScreenNavigationTest, AScreenShownAgainHasItsFocusBackWithNothingSelected)
{
    // A failed ASSERT leaves the test function early. The destructor puts the switch back to the
    // state SetUp chose on that path too.
    struct AnimationsOff {
        ~AnimationsOff() { ViewController::setAnimationsEnabled(false); }
    } restore;
    // Four rounds: pushed and presented, each at once and sliding. Every round builds its own
    // stack and inputs, so no focus or text carries over.
    for (const bool present : {false, true}) {
        for (const bool animated : {false, true}) {
            SCOPED_TRACE(std::string(present ? "presented" : "pushed") +
                         (animated ? ", sliding" : ", at once"));
            ViewController::setAnimationsEnabled(animated);
            NavigationController* nav = showStack();
            m_window.resize(375, 667);
            ViewController* first = nav->topViewController();
            auto* a = new QLineEdit(first);
            auto* b = new QLineEdit(first);
            a->setGeometry(10, 10, 200, 30);
            b->setGeometry(10, 50, 200, 30);
            a->setObjectName(QStringLiteral("a"));
            b->setObjectName(QStringLiteral("b"));
            // Children added to a widget that is already visible stay hidden until shown, and a
            // hidden input cannot take the focus.
            a->show();
            b->show();
            // The second input holds text so that a focus wrongly moved on to it would be noticed,
            // either as a selection or as a changed "def".
            b->setText(QStringLiteral("def"));
            QCoreApplication::processEvents();
            testsupport::tapAndType(a, QStringLiteral("abc"));
            ASSERT_TRUE(a->hasFocus());

            auto* cover =
                Storyboard::instantiate(QStringLiteral("ScreenTest"), QStringLiteral("Second"));
            auto* field = new QLineEdit(cover);
            field->setGeometry(10, 10, 200, 30);
            field->setObjectName(QStringLiteral("field"));
            if (present) {
                // Animation is asked for in every round; the static switch set at the top of the
                // loop decides whether a slide takes place.
                first->presentViewController(cover, true);
            } else {
                nav->pushViewController(cover, true);
            }
            // The stack reports on its own transitions, so the cover's position is checked as
            // well: at (0, 0) it has finished sliding in, whichever way it was opened.
            ASSERT_TRUE(waitUntil([&] {
                return !nav->isTransitioning() && field->isVisible() && cover->pos().isNull();
            }));
            // Keys typed before the covering screen's input is tapped reach no covered input.
            testsupport::typeText(cover, QStringLiteral("z"));
            EXPECT_EQ(a->text(), QStringLiteral("abc"));
            testsupport::tapAndType(field, QStringLiteral("x"));
            ASSERT_TRUE(field->hasFocus());

            // The cover may be deleted during the wait below, so it is watched through a guarded
            // pointer: either gone or merely hidden counts as closed, and the null test must come
            // first.
            QPointer<QWidget> covering(cover);
            if (present) {
                cover->dismissViewController(true);
            } else {
                nav->popViewController(true);
            }
            ASSERT_TRUE(waitUntil(
                [&] { return !nav->isTransitioning() && (!covering || !covering->isVisible()); }));
            EXPECT_TRUE(a->hasFocus());
            EXPECT_FALSE(a->hasSelectedText());
            EXPECT_FALSE(b->hasSelectedText());
            // One more key tells the cases apart: typed at the old cursor it gives "abcd", but
            // over a selected text it would leave only "d".
            testsupport::typeText(a, QStringLiteral("d"));
            EXPECT_EQ(a->text(), QStringLiteral("abcd"));
            EXPECT_EQ(b->text(), QStringLiteral("def"));
        }
    }
}

TEST_F(ScreenNavigationTest, TabsSwitchAppearanceAndShowBadges)
{
    auto* tabs = new TabBarController;
    auto* a = new LoggingScreen(QStringLiteral("A"), &m_log);
    auto* b = new LoggingScreen(QStringLiteral("B"), &m_log);
    a->tabBarItem()->setTitle(QStringLiteral("首页"));
    auto* stack = new NavigationController(b); // b loads as it is pushed
    stack->tabBarItem()->setTitle(QStringLiteral("我"));
    tabs->setViewControllers({a, stack});
    m_window.setRootViewController(tabs);
    m_window.show();
    EXPECT_EQ(tabs->selectedIndex(), 0);
    // B loads first because its stack was built before the tabs were shown, yet gets no appearance
    // calls while its tab is not selected. A loads only when it is about to appear.
    EXPECT_EQ(takeLog(), (QStringList{"B:load", "A:load", "A:willAppear", "A:didAppear"}));
    // B is not a tab itself; it finds the tab controller through the stack that holds it, and
    // still names that stack as its navigation controller.
    EXPECT_EQ(b->tabBarController(), tabs);
    EXPECT_EQ(b->navigationController(), stack);

    stack->tabBarItem()->setBadgeValue(QStringLiteral("3"));
    EXPECT_EQ(tabs->tabBadge(1)->text(), QStringLiteral("3"));
    EXPECT_TRUE(tabs->tabBadge(1)->isVisible());
    EXPECT_FALSE(tabs->tabBadge(0)->isVisible());

    tabs->tabButton(1)->click();
    EXPECT_EQ(tabs->selectedIndex(), 1);
    EXPECT_EQ(takeLog(),
              (QStringList{"A:willDisappear", "B:willAppear", "A:didDisappear", "B:didAppear"}));
    // Setting a null string removes the badge; the change goes through the item and must reach the
    // label without the tabs being set again.
    stack->tabBarItem()->setBadgeValue(QString());
    EXPECT_FALSE(tabs->tabBadge(1)->isVisible());

    // A pushed screen that hides the bottom bar hides it while it is in the stack.
    auto* detail = new LoggingScreen(QStringLiteral("Detail"), &m_log);
    // Has to be set before the push, which is when the stack decides about the bar.
    detail->setHidesBottomBarWhenPushed(true);
    stack->pushViewController(detail, false);
    EXPECT_FALSE(tabs->tabBar()->isVisible());
    stack->popViewController(false);
    EXPECT_TRUE(tabs->tabBar()->isVisible());
}

TEST_F(ScreenNavigationTest, TheSecondClickOfADoubleClickThatOpenedAScreenDoesNotLandOnIt)
{
    auto* first = new ButtonScreen;
    auto* nav = new NavigationController(first);
    auto* second = new ButtonScreen;
    // The first screen's button opens a screen whose button lies where it was.
    first->onClick = [nav, second] { nav->pushViewController(second, false); };
    m_window.setRootViewController(nav);
    m_window.show();
    // The native window exists only once the widget has been shown, hence the null check before
    // asking whether it is exposed.
    ASSERT_TRUE(
        waitUntil([&] { return m_window.windowHandle() && m_window.windowHandle()->isExposed(); }));
    QWindow* window = m_window.windowHandle();
    // Computed once, while the first screen is in place, and used for every click, just as a hand
    // that does not move would do.
    const QPoint at = m_window.mapFromGlobal(first->mapToGlobal(first->buttonCentre()));
    // Beyond the clock of every earlier test's input.
    int time = QTest::lastMouseTimestamp + 10000;

    windowClick(window, at, time);
    ASSERT_EQ(first->clicks, 1);
    ASSERT_EQ(nav->topViewController(), second);
    // 150 ms after the previous press, within the default double-click interval. `time` is
    // advanced in the call itself, so with T as the start the presses fall at T, T+150, T+300,
    // T+1300 and T+1450.
    windowClick(window, at, time += 150);
    EXPECT_EQ(second->clicks, 0) << "the double click's second click reached the new screen";
    // A triple click is one gesture too.
    windowClick(window, at, time += 150);
    EXPECT_EQ(second->clicks, 0);

    // The user's own click on the screen, and a double click on it, count.
    windowClick(window, at, time += 1000);
    EXPECT_EQ(second->clicks, 1);
    windowClick(window, at, time += 150);
    EXPECT_EQ(second->clicks, 2);
    // Moves QTest's shared clock past the last click, so that input simulated by later tests is
    // not taken for a continuation of it.
    QTest::lastMouseTimestamp = time + 1000;
}

TEST_F(ScreenNavigationTest, ActionSheetReportsButtonIndexOnce)
{
    // The sheet is placed in this window and can be visible only if the window is; no root screen
    // is needed.
    m_window.show();
    struct Case {
        const char* what;
        int clicked; // index of the button to click, or -1 for a tap outside the sheet
        int expected;
    };
    // Indices: destructive 0, others 1 and 2, cancel last (3).
    for (const Case& c : {Case{"other", 1, 1}, Case{"destructive", 0, 0}, Case{"cancel", 3, 3},
                          Case{"outside", -1, 3}}) {
        SCOPED_TRACE(c.what);
        // The sheet's callback holds a reference to this list, which lives for one round only. The
        // wait at the end of the round sees the sheet deleted before the list goes.
        QList<int> chosen;
        auto* sheet = new ActionSheet(QStringLiteral("请选择"), QStringLiteral("取消"),
                                      QStringLiteral("删除"),
                                      {QStringLiteral("相册"), QStringLiteral("拍照")},
                                      [&chosen](ActionSheet*, int index) { chosen.append(index); });
        QPointer<ActionSheet> guard(sheet);
        // One destructive button, two others and cancel make 4, which puts cancel at index 3.
        EXPECT_EQ(sheet->numberOfButtons(), 4);
        EXPECT_EQ(sheet->cancelButtonIndex(), 3);
        sheet->showInView(&m_window);
        ASSERT_TRUE(sheet->isVisible());
        EXPECT_EQ(sheet->buttonAtIndex(1)->text(), QStringLiteral("相册"));
        if (c.clicked >= 0) {
            sheet->buttonAtIndex(c.clicked)->click();
        } else {
            // A point near the top of the view, away from the buttons. Such a tap is reported as
            // cancel, so index 3 is expected and not -1.
            screentest::click(sheet, QPoint(100, 50));
        }
        // Comparing the whole list checks the count along with the index: a second report for the
        // same tap would make it two entries long.
        EXPECT_EQ(chosen, QList<int>{c.expected});
        // The test never deletes the sheet; the guard turning null shows that it disposes of
        // itself once answered.
        EXPECT_TRUE(waitUntil([&] {
            flushDeletes();
            return guard.isNull();
        }));
    }
}

} // namespace
