// The terminal list against the sandbox: kinds and batteries, the open section's actions for a
// parent and a teacher, and the writes (unbind, delete, bind a listed terminal) that change what
// the list then shows.
#include "TerminalTestSupport.h"
#include "net/GateFrames.h"
#include "net/GateTransport.h"
#include "platform/Button.h"
#include "platform/PhoneDialer.h"
#include "platform/RefreshControl.h"
#include "platform/UserDefaults.h"
#include "support/HeldReply.h"
#include "support/StillMoveClock.h"
#include "support/UserTyping.h"
#include "terminal/TerminalPictures.h"
#include "terminal/list/MyTerminalsScreen.h"
#include "terminal/list/TerminalActionCell.h"
#include "terminal/list/TerminalSectionHeaderView.h"
#include "terminal/people/CaredChildrenScreen.h"
#include "ui/ListScreenKit.h"
#include "write/WriteFlow.h"

#include <QTest>
#include <QThread>
#include <atomic>

using testsupport::waitUntil;

namespace
{
class TerminalListTest : public TerminalFixture
{
protected:
    MyTerminalsScreen* openList(const QVariantMap& properties = {})
    {
        auto* list = push<MyTerminalsScreen>("Setting", "CGSetting_TerminalVC", properties);
        EXPECT_TRUE(waitUntil([list] { return !list->kit()->isLoading(); }));
        return list;
    }

    static int indexOf(MyTerminalsScreen* list, const QString& imei)
    {
        for (int i = 0; i < list->dataSource().size(); ++i) {
            if (list->dataSource().at(i).imei == imei) {
                return i;
            }
        }
        return -1;
    }
};

TEST(TerminalPicturesTest, BatteryLevelsNameTheirPicture)
{
    const std::pair<const char*, const char*> cases[] = {
        {"7", "setting_10"}, {"10", "setting_10"}, {"55", "setting_60"},   {"100", "setting_100"},
        {"", "setting_10"},  {"0", "setting_10"},  {"120", "setting_100"}, {"-40", "setting_10"},
    };
    for (const auto& [level, name] : cases) {
        EXPECT_EQ(TerminalPictures::batteryImageName(level), QString(name)) << level;
    }
}

TEST_F(TerminalListTest, AParentSeesKindsAndBatteriesOfEveryTerminal)
{
    logIn("parent", 1);
    MyTerminalsScreen* list = openList();
    ASSERT_EQ(list->dataSource().size(), 4);
    EXPECT_EQ(list->rightBtnItem()->titleForState(Button::ControlState::Normal),
              QStringLiteral("添加终端"));
    QStringList kinds;
    QStringList batteries;
    for (int s = 0; s < 4; ++s) {
        auto* header =
            qobject_cast<TerminalSectionHeaderView*>(list->viewForHeader(list->tableView(), s));
        ASSERT_TRUE(header);
        kinds.append(header->terminalImageName());
        batteries.append(header->batteryImageName());
        delete header;
    }
    kinds.sort();
    batteries.sort();
    EXPECT_EQ(kinds,
              QStringList({"setting_mobile", "setting_shoes", "setting_watch", "setting_watch"}));
    // 7 %, 64 %, 87 % and a level of 120 held to the picture range.
    EXPECT_EQ(batteries, QStringList({"setting_10", "setting_100", "setting_70", "setting_90"}));
    shoot("terminal-list-parent");
}

TEST_F(TerminalListTest, OpenSectionsFollowTheHeaderTapsAndAFailedLoadCollapses)
{
    logIn("parent", 1);
    MyTerminalsScreen* list = openList();
    list->headerPressed(1);
    EXPECT_EQ(list->signSection(), 1);
    EXPECT_EQ(list->tableView()->numberOfRows(1), 1);
    list->headerPressed(0);
    EXPECT_EQ(list->signSection(), 0);
    EXPECT_EQ(list->tableView()->numberOfRows(1), 0);
    shoot("terminal-list-open");
    list->headerPressed(0);
    EXPECT_EQ(list->signSection(), -1);

    list->headerPressed(2);
    server.setHandler(7, 45, [](const QVariantMap&) { return sandbox::SandboxServer::noReply(); });
    list->reloadData();
    ASSERT_TRUE(waitUntil([list] { return !list->kit()->isLoading(); }));
    EXPECT_EQ(list->signSection(), -1);
    EXPECT_EQ(list->dataSource().size(), 4) << "a failed load keeps the list";
    for (int s = 0; s < 4; ++s) {
        EXPECT_EQ(list->tableView()->numberOfRows(s), 0) << "the table shows the collapsed state";
    }
}

// A press that moves on a header is a drag, never a tap: across it either way, it opens or
// closes nothing; a tap still does.
TEST_F(TerminalListTest, ADragAcrossAHeaderOpensNothing)
{
    logIn("parent", 1);
    MyTerminalsScreen* list = openList();
    const auto header = [list] {
        TerminalSectionHeaderView* shown = nullptr;
        waitUntil([&] {
            for (auto* h : list->tableView()->viewport()->findChildren<TerminalSectionHeaderView*>(
                     QStringLiteral("header0"))) {
                if (h->isVisible()) {
                    shown = h;
                }
            }
            return shown != nullptr;
        });
        return testsupport::found(shown, QStringLiteral("the first terminal's header"));
    };
    const auto dragAcross = [&](QPoint by) {
        TerminalSectionHeaderView* h = header();
        QWindow* window = testsupport::activeWindowOf(h);
        const QPoint from = h->mapTo(h->window(), h->rect().center());
        QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, from);
        for (int step = 1; step <= 4; ++step) {
            QTest::mouseMove(window, from + by * step / 4);
        }
        QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, from + by);
        QCoreApplication::processEvents();
    };
    for (const int open : {-1, 0}) {
        if (open == 0) {
            testsupport::tap(header());
            ASSERT_EQ(list->signSection(), 0) << "a tap opens";
        }
        for (const QPoint by : {QPoint(-150, 0), QPoint(150, 0), QPoint(-20, 4)}) {
            dragAcross(by);
            EXPECT_EQ(list->signSection(), open) << "drag by " << by.x() << "," << by.y();
        }
    }
}

TEST_F(TerminalListTest, CallsOfferEveryNumberOfTheTerminal)
{
    logIn("parent", 1);
    QStringList dialled;
    PhoneDialer::setRecorderForTesting([&](const QString& n) { dialled.append(n); });
    MyTerminalsScreen* list = openList();
    MyTerminalModel one;
    one.tel = ",13900002002,";
    list->callWithPhoneNumber(one);
    ASSERT_TRUE(alertShows(QStringLiteral("确认拨打: 13900002002 ?")));
    answerAlert(1);
    EXPECT_EQ(dialled, QStringList({"13900002002"}));
    MyTerminalModel none;
    list->callWithPhoneNumber(none);
    EXPECT_TRUE(alertShows(QStringLiteral("暂无绑定的手机号!")));
    PhoneDialer::setRecorderForTesting({});
}

TEST_F(TerminalListTest, AConfirmedDeleteRemovesTheTerminalItWasConfirmedFor)
{
    logIn("parent", 1);
    MyTerminalsScreen* list = openList();
    const QString watch = QStringLiteral("860000000000001");
    const int at = indexOf(list, watch);
    ASSERT_GE(at, 0);
    list->headerPressed(at);
    list->pressButton(500);
    ASSERT_TRUE(alertShows(QStringLiteral("确认删除当前终端？")));
    // The list is reloaded and another section opened before the answer arrives; that load
    // is answered only after the delete, with the list as it was before it.
    std::atomic<bool> deleted{false};
    const sandbox::SandboxServer::Handler listed = server.handler(7, 45);
    const sandbox::SandboxServer::Handler remove = server.handler(3, 23);
    std::atomic<int> loads{0};
    server.setHandler(7, 45, [&](const QVariantMap& request) {
        if (loads++ == 0) {
            const QVariantMap before = listed(request);
            for (int i = 0; i < 200 && !deleted; ++i) {
                QThread::msleep(10);
            }
            QThread::msleep(100);
            return before;
        }
        return listed(request);
    });
    server.setHandler(3, 23, [&](const QVariantMap& request) {
        const QVariantMap reply = remove(request);
        deleted = true;
        return reply;
    });
    list->reloadData();
    list->headerPressed((at + 1) % 4);
    answerAlert(1);
    ASSERT_TRUE(waitUntil([&] { return loads >= 2 && !list->kit()->isLoading(); }));
    EXPECT_LT(indexOf(list, watch), 0) << "a load sent before the delete does not bring it back";
    EXPECT_EQ(list->dataSource().size(), 3);
    list->reloadData();
    ASSERT_TRUE(waitUntil([list] { return !list->kit()->isLoading(); }));
    EXPECT_EQ(indexOf(list, watch), -1) << "the service no longer lists it";
}

TEST_F(TerminalListTest, UnbindThenBindTheListedTerminalToAChild)
{
    logIn("parent", 1);
    MyTerminalsScreen* list = openList();
    const QString card = QStringLiteral("860000000000002");
    list->headerPressed(indexOf(list, card));
    list->pressButton(400);
    ASSERT_TRUE(alertShows(QStringLiteral("确认解除绑定？解除绑定后可以再次绑定！")));
    answerAlert(1);
    ASSERT_TRUE(waitUntil([&] {
        const int i = indexOf(list, card);
        return i >= 0 && !list->dataSource().at(i).isBound();
    }));

    list->headerPressed(indexOf(list, card));
    list->pressButton(100);
    auto* people = qobject_cast<CaredChildrenScreen*>(nav->topViewController());
    ASSERT_TRUE(people);
    EXPECT_EQ(people->type(), 2);
    ASSERT_TRUE(waitUntil([people] { return !people->dataSource().isEmpty(); }));
    shoot("cared-children-selection");
    people->selectChild(1);
    ASSERT_TRUE(waitUntil([&] { return nav->topViewController() == list; }));
    ASSERT_TRUE(waitUntil([&] {
        const int i = indexOf(list, card);
        return i >= 0 && list->dataSource().at(i).isBound();
    }));
    EXPECT_EQ(contextsOf(7, 40).value(0).value("imei").toString(), card);
}

// The list left while its unbind is held past its reply wait and opened anew, the same terminal
// unbound again: the same wish is one press. Nothing more goes, and the first's outcome is told
// once, as the service gave it.
TEST_F(TerminalListTest, AnUnbindPressedAgainFromTheListOpenedAnewIsOnePress)
{
    logIn("parent", 1);
    const QString card = QStringLiteral("860000000000002");
    const auto pressUnbind = [&](MyTerminalsScreen* list) {
        const int at = indexOf(list, card);
        ASSERT_GE(at, 0);
        ASSERT_TRUE(list->dataSource().at(at).isBound());
        if (list->signSection() != at) {
            list->headerPressed(at);
        }
        list->pressButton(400);
        ASSERT_TRUE(alertShows(QStringLiteral("确认解除绑定？解除绑定后可以再次绑定！")));
        answerAlert(1);
    };
    const auto told = [](const QString& text) {
        const auto shown = AlertPresenter::shareInstance().shownAlertsForTesting();
        return std::count_if(shown.cbegin(), shown.cend(),
                             [&text](const auto& alert) { return alert.message == text; });
    };
    testsupport::HeldReply held(server, 7, 41);
    QPointer<MyTerminalsScreen> first = openList();
    shortReplyWait(true);
    ASSERT_NO_FATAL_FAILURE(pressUnbind(first));
    ASSERT_TRUE(waitUntil([&] { return held.arrived() && !first->unbindFlow()->isInFlight(); }));
    shortReplyWait(false);
    ASSERT_TRUE(alertShows(WriteFlow::unknownOutcomeText()));
    AlertPresenter::shareInstance().removeAllObject();
    // Left by back, the list goes as it does in the program: nothing of it hears the answer.
    first->navBarButtonItemAction(first->backBtnItem());
    ASSERT_TRUE(waitUntil([&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return !first;
    }));

    MyTerminalsScreen* again = openList();
    ASSERT_NO_FATAL_FAILURE(pressUnbind(again));
    ASSERT_TRUE(waitUntil([&] { return again->unbindFlow()->isWaitingForEarlierWrite(); }));
    testsupport::processEventsFor(300);
    EXPECT_EQ(held.count(), 1) << "nothing more goes while the first is held";
    held.release();
    ASSERT_TRUE(waitUntil([&] {
        const int i = indexOf(again, card);
        return i >= 0 && !again->dataSource().at(i).isBound() &&
               !again->unbindFlow()->isInFlight() && requestsIdle() && !again->kit()->isLoading();
    }));
    testsupport::processEventsFor(300);
    EXPECT_EQ(contextsOf(7, 41).size(), 1) << "one unbind reached the service";
    EXPECT_EQ(told(QStringLiteral("解除绑定成功")), 1) << "the first's outcome, told once";
}

// How a bind from the list ends, by what the service answers: a code says it, a missing reply
// (no network included) is a failed bind, a context that is no code says nothing.
TEST_F(TerminalListTest, EachAnswerToABindFromTheListIsToldAsTheServiceMeantIt)
{
    logIn("parent", 1);
    // The list shows its first terminal as bound to nobody, whatever the binds answered.
    editRows(7, 45, "allTerminalSelResult", [](QVariantList& rows) {
        if (!rows.isEmpty()) {
            QVariantMap first = rows.first().toMap();
            first.insert("bind_child_uid", 0);
            rows[0] = first;
        }
    });
    MyTerminalsScreen* list = openList();
    ASSERT_FALSE(list->dataSource().isEmpty());
    ASSERT_FALSE(list->dataSource().at(0).isBound());
    const QString imei = list->dataSource().at(0).imei;
    using sandbox::SandboxServer;
    struct Case {
        const char* name;
        QVariantMap reply; // empty: the service is not reached
        const char* told;  // nullptr: nothing
        int child;         // the row of the child chosen
    };
    // An answer that does not say whether the terminal was bound is told as unknown; the bind
    // after it first asks the list (which shows the terminal unbound here), then goes. The bind
    // the service made goes to another child than the rest: the same binding pressed again is
    // asked about first, as made already.
    const QByteArray unknown = WriteFlow::unknownOutcomeText().toUtf8();
    const Case cases[] = {
        {"bound", SandboxServer::textContext("0"), "绑定成功", 1},
        {"refused", SandboxServer::textContext("3"), "绑定失败", 0},
        {"no network", {}, "绑定失败", 0},
        {"no code", {{"res", 0}}, unknown.constData(), 0},
        {"no reply", SandboxServer::noReply(), unknown.constData(), 0},
    };
    int sent = 0;
    for (const Case& c : cases) {
        server.setHandler(7, 40, [reply = c.reply](const QVariantMap&) { return reply; });
        if (list->signSection() != indexOf(list, imei)) {
            list->headerPressed(indexOf(list, imei));
        }
        list->pressButton(100);
        auto* people = qobject_cast<CaredChildrenScreen*>(nav->topViewController());
        ASSERT_TRUE(people) << c.name;
        ASSERT_TRUE(waitUntil([people] { return people->dataSource().size() > 1; })) << c.name;
        const bool offline = c.reply.isEmpty();
        UserDefaults::standardUserDefaults().setBool(!offline, "com.isReachabilityKey");
        people->selectChild(c.child);
        ASSERT_TRUE(waitUntil([&] { return nav->topViewController() == list; })) << c.name;
        if (!offline) {
            ++sent;
        }
        ASSERT_TRUE(waitUntil([&] {
            return contextsOf(7, 40).size() == sent && requestsIdle() && !list->kit()->isLoading();
        })) << c.name;
        UserDefaults::standardUserDefaults().setBool(true, "com.isReachabilityKey");
        QCoreApplication::processEvents();
        for (const char* text : {"绑定成功", "绑定失败", unknown.constData()}) {
            const bool expected = c.told && QString::fromUtf8(c.told) == QString::fromUtf8(text);
            EXPECT_EQ(testsupport::alertWasShown(QString::fromUtf8(text), expected ? 5000 : 200),
                      expected)
                << c.name << " " << text;
        }
        AlertPresenter::shareInstance().removeAllObject();
    }
}

TEST_F(TerminalListTest, ADeleteWithoutNetworkSaysItFailed)
{
    logIn("parent", 1);
    MyTerminalsScreen* list = openList();
    list->headerPressed(0);
    list->pressButton(list->dataSource().at(0).isBound() ? 500 : 200);
    ASSERT_TRUE(alertShows(QStringLiteral("确认删除当前终端？")));
    UserDefaults::standardUserDefaults().setBool(false, "com.isReachabilityKey");
    answerAlert(1);
    EXPECT_TRUE(waitUntil([] { return alertShows(QStringLiteral("删除失败")); }));
    EXPECT_TRUE(contextsOf(3, 23).isEmpty());
    EXPECT_EQ(list->dataSource().size(), 4);
}

// A delete whose answer is lost is told as of unknown outcome, never as failed, and the terminal
// stays listed; pressed again meanwhile it sends nothing more and waits; the late answer then
// drops the terminal from the list.
TEST_F(TerminalListTest, ADeleteWhoseAnswerIsLostIsToldAsUnknownAndLandsLate)
{
    logIn("parent", 1);
    MyTerminalsScreen* list = openList();
    const QString watch = QStringLiteral("860000000000001");
    const auto pressDelete = [&] {
        ASSERT_TRUE(waitUntil([&] { return !list->kit()->isLoading() && requestsIdle(); }));
        const int at = indexOf(list, watch);
        ASSERT_GE(at, 0);
        if (list->signSection() != at) {
            list->headerPressed(at);
        }
        list->pressButton(500);
        ASSERT_TRUE(alertShows(QStringLiteral("确认删除当前终端？")));
        answerAlert(1);
    };
    testsupport::HeldReply held(server, 3, 23);
    GateTransport::setTimeoutsForTesting(gateframes::kDefaultConnectTimeoutMs, 1500);
    ASSERT_NO_FATAL_FAILURE(pressDelete());
    ASSERT_TRUE(waitUntil([&] { return held.arrived() && !list->deleteFlow()->isInFlight(); }));
    GateTransport::setTimeoutsForTesting(gateframes::kDefaultConnectTimeoutMs,
                                         gateframes::kDefaultReplyTimeoutMs);
    EXPECT_TRUE(alertShows(WriteFlow::unknownOutcomeText()));
    EXPECT_FALSE(testsupport::alertWasShown(QStringLiteral("删除失败"), 200));
    AlertPresenter::shareInstance().removeAllObject();

    ASSERT_NO_FATAL_FAILURE(pressDelete());
    ASSERT_TRUE(waitUntil([&] { return list->deleteFlow()->isWaitingForEarlierWrite(); }));
    held.release();
    EXPECT_TRUE(waitUntil([&] {
        return indexOf(list, watch) < 0 && !list->deleteFlow()->isInFlight() &&
               !list->kit()->isLoading();
    }));
    EXPECT_EQ(contextsOf(3, 23).size(), 1) << "the delete went once";
    EXPECT_FALSE(testsupport::alertWasShown(QStringLiteral("删除失败"), 300));
    EXPECT_EQ(list->dataSource().size(), 3);
}

// The user taps a terminal's header and, a moment later, taps there again; between the two taps
// the late answer to its deletion lands and the terminals below move up. The second tap of the
// quick pair comes as a double click: it opens none of the terminals that moved up, and a tap once
// the list has stood still opens the one that lies there now.
TEST_F(TerminalListTest, AQuickSecondTapAfterALateDeleteOpensNoTerminalThatMovedUp)
{
    logIn("parent", 1);
    MyTerminalsScreen* list = openList();
    TableView* table = list->tableView();
    // The list's moment after a move runs on the test's clock, from past the loads so far.
    testsupport::StillMoveClock clock(table);
    const auto passMoment = [&clock] { clock.passMoment(); };
    const QString watch = QStringLiteral("860000000000001");
    ASSERT_EQ(indexOf(list, watch), 0);
    const QString movedUp = list->dataSource().at(1).imei;
    const auto header = [table] {
        TerminalSectionHeaderView* shown = nullptr;
        for (auto* h : table->viewport()->findChildren<TerminalSectionHeaderView*>(
                 QStringLiteral("header0"))) {
            if (h->isVisible()) {
                shown = h;
            }
        }
        return testsupport::found(shown, QStringLiteral("the first terminal's header"));
    };
    const auto tapAlert = [](const QString& text, int button) {
        ASSERT_TRUE(alertShows(text));
        AlertView* alert = AlertPresenter::shareInstance().alertViews().last();
        ASSERT_EQ(alert->text(), text);
        testsupport::tap(alert->buttons().value(button));
    };

    // The watch deleted; its answer is lost and comes late.
    testsupport::tap(header());
    ASSERT_EQ(list->signSection(), 0);
    passMoment();
    testsupport::tap(
        testsupport::found(qobject_cast<TerminalActionCell*>(table->cellForRow(IndexPath{0, 0})),
                           QStringLiteral("the watch's actions"))
            ->buttonWithTag(500));
    testsupport::HeldReply held(server, 3, 23);
    GateTransport::setTimeoutsForTesting(gateframes::kDefaultConnectTimeoutMs, 1500);
    ASSERT_NO_FATAL_FAILURE(tapAlert(QStringLiteral("确认删除当前终端？"), 1));
    ASSERT_TRUE(waitUntil([&] { return held.arrived() && !list->deleteFlow()->isInFlight(); }));
    GateTransport::setTimeoutsForTesting(gateframes::kDefaultConnectTimeoutMs,
                                         gateframes::kDefaultReplyTimeoutMs);
    ASSERT_NO_FATAL_FAILURE(tapAlert(WriteFlow::unknownOutcomeText(), 0));
    ASSERT_TRUE(waitUntil([&] { return requestsIdle() && !list->kit()->isLoading(); }));
    ASSERT_EQ(indexOf(list, watch), 0) << "kept while its outcome is unknown";

    // The first tap opens the watch's header; the late answer lands before the second.
    passMoment();
    TerminalSectionHeaderView* first = header();
    QWindow* window = testsupport::activeWindowOf(first);
    const QPoint at = first->mapTo(first->window(), first->rect().center());
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, at);
    ASSERT_EQ(list->signSection(), 0);
    // The next click follows at once: the platform makes it a double click.
    QTest::lastMouseTimestamp -= QTest::mouseDoubleClickInterval;
    held.release();
    ASSERT_TRUE(waitUntil(
        [&] { return indexOf(list, watch) < 0 && requestsIdle() && !list->kit()->isLoading(); }));
    ASSERT_EQ(indexOf(list, movedUp), 0);
    ASSERT_EQ(list->signSection(), -1) << "the removal folds the open section";
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, at);
    testsupport::processEventsFor(100);
    EXPECT_EQ(list->signSection(), -1) << "the terminal that moved up did not open";
    shoot("terminal-list-after-late-delete");

    passMoment();
    testsupport::tap(header());
    EXPECT_EQ(list->signSection(), 0) << "a tap once the list has stood still";
}

TEST_F(TerminalListTest, ATeacherSeesTheChosenClassAndItsOwnActions)
{
    logIn("teacher", 0);
    MyTerminalsScreen* list =
        openList({{"classID", QStringLiteral("101")}, {"className", QStringLiteral("一年级1班")}});
    EXPECT_EQ(contextsOf(7, 45).value(0).value("class_id").toString(), QStringLiteral("101"));
    EXPECT_EQ(list->title(), QStringLiteral("一年级1班"));
    ASSERT_FALSE(list->dataSource().isEmpty());
    EXPECT_FALSE(list->rightBtnItem() && list->rightBtnItem()->isEnabled() &&
                 !list->rightBtnItem()->titleForState(Button::ControlState::Normal).isEmpty());
    list->headerPressed(0);
    shoot("terminal-list-teacher");
    list->pressButton(200);
    EXPECT_TRUE(alertShows(QStringLiteral("该功能即将开放")) || nav->topViewController() != list);
}

} // namespace
