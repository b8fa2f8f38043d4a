// The home screen and the school-family grids against the in-process sandbox: which tile
// opens what for which rights, the unread badges and their clearing, and the terminal
// lookup of the parent's location tile.
#include "app/FakeWebView.h"
#include "app/SeedSession.h"
#include "app/home/FunctionCell.h"
#include "app/home/FunctionGridView.h"
#include "app/home/GradeCell.h"
#include "app/home/HomeScenes.h"
#include "app/home/HomeScreen.h"
#include "app/home/HomeTileCell.h"
#include "app/home/ParentSchoolFamilyScreen.h"
#include "app/home/TeacherSchoolFamilyScreen.h"
#include "app/home/UnreadCountRequests.h"
#include "app/web/WebPageScreen.h"
#include "net/Client.h"
#include "net/Connector.h"
#include "net/GateTransport.h"
#include "platform/AppWindow.h"
#include "platform/Application.h"
#include "platform/NavigationController.h"
#include "platform/NotificationCenter.h"
#include "platform/RefreshControl.h"
#include "platform/Storyboard.h"
#include "platform/UserDefaults.h"
#include "sandbox/SandboxServer.h"
#include "sandbox/SeedData.h"
#include "sandbox/SeedHandlers.h"
#include "session/BaseUser.h"
#include "session/FeatureRights.h"
#include "session/PermissionRequests.h"
#include "session/UserBaseInfo.h"
#include "support/AlertTexts.h"
#include "support/Lookup.h"
#include "support/SandboxScreenFixture.h"
#include "support/ScreenTestEvents.h"
#include "support/TestSupport.h"
#include "ui/BaseScreen.h"
#include "ui/PictureZoomOverlay.h"
#include "uicore/AlertPresenter.h"
#include "uicore/ProgressOverlay.h"

#include "attendance/AttendanceScenes.h"
#include "support/Lookup.h"
#include <QAbstractButton>
#include <QApplication>
#include <QMouseEvent>
#include <QSemaphore>
#include <QTest>
#include <atomic>
#include <chrono>
#include <future>

#include <gtest/gtest.h>
#include <optional>

using testsupport::waitUntil;

namespace
{
using testsupport::alertTexts;
using testsupport::alertWasShown;

struct StubScene {
    const char* storyboard;
    const char* identifier;
};

// Feature screens of later subsystems, stood in for so that what a tile opens shows.
const StubScene kStubs[] = {
    {"Map", "MapLocationViewController"},
    {"Homework", "Homework_Teacher_MainVC"},
    {"GrowthProcess", "GrowthProcessMainViewController"},
    {"Main", "CGMainFenceViewController"},
    {"Main", "CGMainTerminalListViewController"},
    {"Main", "CGNotHaveTerminalViewController"},
    {"Main", "CGApplySchoolFamilyServiceViewController"},
    {"Main", "ExamResultsViewController"},
    {"Main", "CGMainMeViewController"},
    {"Notification", "NotificationViewController"},
    {"TeacherAskForLeaveSB", "TeacherAskForLeaveListController"},
};

// A 7/48 reply of the sandbox that counts five conversations with news (type 1).
QVariantMap withMessageNews(QVariantMap reply)
{
    const QString key = QString::fromLatin1(sandbox::SandboxServer::kListContextKey);
    QVariantList entries = reply.value(key).toList();
    entries.append(QVariantMap{{"message_type_id", 1}, {"count", 5}});
    reply.insert(key, entries);
    return reply;
}

class HomeTest : public SandboxScreenFixture
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(startSandbox());
        registerHomeScenes();
        for (const StubScene& stub : kStubs) {
            Storyboard::registerScene(QString::fromLatin1(stub.storyboard),
                                      QString::fromLatin1(stub.identifier),
                                      [] { return new ViewController; });
        }
        nav = new NavigationController(new ViewController);
        window.setRootViewController(nav);
        window.show();
        Application::sharedApplication().setKeyWindow(&window);
    }

    void TearDown() override
    {
        for (const StubScene& stub : kStubs) {
            Storyboard::registerScene(QString::fromLatin1(stub.storyboard),
                                      QString::fromLatin1(stub.identifier), {});
        }
        stopSandbox();
    }

    // Logs the sandbox account in directly: its identities, the chosen one and its rights
    // (none: rights not loaded).
    void logIn(const QString& user, int identityRow, std::optional<QVariantList> rights)
    {
        ASSERT_TRUE(seedsession::logIn(sandbox::SeedData(), user));
        BaseUser& session = BaseUser::shareInstance();
        session.setSelectedIndexPath(IndexPath{0, identityRow});
        std::shared_ptr<FeatureRightsModel> model;
        if (rights) {
            model = std::make_shared<FeatureRightsModel>();
            model->setContext(*rights);
        }
        session.setPermissionModel(model);
    }

    HomeScreen* showHome()
    {
        auto* home = qobject_cast<HomeScreen*>(
            Storyboard::instantiate(QStringLiteral("Main"), QStringLiteral("MainVC")));
        nav->pushViewController(home, false);
        waitUntil(seedsession::requestsIdle);
        return home;
    }

    QString topName() const { return nav->topViewController()->objectName(); }

    // A tap at target's centre delivered to the window, so that whatever lies on top there (an
    // overlay, say) takes it, as a finger's would.
    void tapThroughTheWindow(QWidget* target)
    {
        screentest::waitForListsToStandStill(target, target->rect().center());
        QTest::mouseClick(window.windowHandle(), Qt::LeftButton, Qt::NoModifier,
                          target->mapTo(&window, target->rect().center()));
    }

    AppWindow window;
    NavigationController* nav = nullptr;
};

TEST_F(HomeTest, TilesOpenWhatTheRightsAllow)
{
    const QVariantList none;
    struct Case {
        const char* user;
        int row; // identity of the account
        std::optional<QVariantList> rights;
        int tile;
        const char* opens; // the screen on top afterwards ("MainVC": nothing opened)
        const char* alert; // the message shown, or nullptr
        int setting;       // the value given to the opened screen's property, or -1
    };
    const Case cases[] = {
        {"teacher", 0, QVariantList{123}, 0, "MapLocationViewController", nullptr, 0},
        {"teacher", 0, none, 0, "MainVC", "您没有此权限", -1},
        {"teacher", 0, QVariantList{123}, 1, "Homework_Teacher_MainVC", nullptr, 2},
        {"teacher", 0, QVariantList{123}, 2, "Homework_Teacher_MainVC", nullptr, 3},
        {"teacher", 0, QVariantList{1}, 2, "MainVC", "您没有此权限", -1},
        {"teacher", 0, none, 3, "teacherMainVC", nullptr, -1},
        {"teacher", 0, none, 4, "GrowthProcessMainViewController", nullptr, -1},
        // A tile that needs no rights opens while they are still to come.
        {"teacher", 0, std::nullopt, 4, "GrowthProcessMainViewController", nullptr, -1},
        {"parent", 0, QVariantList{3}, 3, "parentMainVC", nullptr, -1},
        {"parent", 0, QVariantList{2}, 3, "CGApplySchoolFamilyServiceViewController",
         "您没有此权限", -1},
        {"parent", 0, none, 1, "CGMainFenceViewController", nullptr, -1},
        {"parent", 0, none, 2, "CGMainTerminalListViewController", nullptr, -1},
        {"multi", 0, QVariantList{"123"}, 0, "MapLocationViewController", nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.user << " tile " << c.tile);
        logIn(QString::fromLatin1(c.user), c.row, c.rights);
        HomeScreen* home = showHome();
        screentest::click(home->cellForItem(c.tile));
        EXPECT_TRUE(waitUntil([&] { return topName() == QLatin1String(c.opens); }))
            << topName().toStdString();
        if (c.alert) {
            EXPECT_TRUE(alertWasShown(QString::fromUtf8(c.alert)));
        } else {
            EXPECT_TRUE(alertTexts().isEmpty()) << alertTexts().join(',').toStdString();
        }
        if (c.setting >= 0) {
            const char* property = c.tile == 0 ? "identityType" : "type";
            EXPECT_EQ(nav->topViewController()->property(property).toInt(), c.setting);
        }
        waitUntil(seedsession::requestsIdle);
        AlertPresenter::shareInstance().removeAllObject();
        nav->popToRootViewController(false);
    }
}

// An ordinary user has no rights to load, and none are ever loaded for it: its tiles open at
// once what their column of the table gives them, without waiting for rights.
TEST_F(HomeTest, OrdinaryUserTilesOpenTheirScreensWithoutRights)
{
    ScopedFakeWebViewFactory web;
    logIn(QStringLiteral("user"), 0, std::nullopt);
    HomeScreen* home = showHome();
    server.clearRecords();
    struct Case {
        int tile;
        const char* opens; // "MainVC": nothing opens; "": a web page, of type setting
        int setting;       // the map's identity type or the page type, -1 none
    };
    const Case cases[] = {
        {0, "MapLocationViewController", 4},
        {1, "MainVC", -1},
        {2, "MainVC", -1},
        {3, "MainVC", -1},
        {4, "GrowthProcessMainViewController", -1},
        {5, "", 0},
        {6, "", 3},
        {7, "", 2},
        {8, "", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "tile " << c.tile);
        screentest::click(home->cellForItem(c.tile));
        testsupport::processEventsFor(20);
        if (auto* page = qobject_cast<WebPageScreen*>(nav->topViewController())) {
            EXPECT_EQ(page->urlType(), c.setting);
        } else {
            EXPECT_EQ(topName(), QLatin1String(c.opens));
            if (c.tile == 0) {
                EXPECT_EQ(nav->topViewController()->property("identityType").toInt(), 4);
            }
        }
        EXPECT_TRUE(alertTexts().isEmpty()) << alertTexts().join(',').toStdString();
        nav->popToViewController(home, false);
    }
    // No rights request, no terminal lookup: only the counts of each return to the home.
    for (const auto& request : server.receivedRequests()) {
        EXPECT_EQ(request.json.value("command").toInt(), 7);
        EXPECT_EQ(request.json.value("command2").toInt(), 48);
    }
    EXPECT_EQ(BaseUser::shareInstance().permissionModel(), nullptr);
}

// With the service stalled, the counts hold neither the grid nor the home: the grid's wait
// under its pull-to-refresh header, and going back lands on a home that takes taps at once,
// the home's own counts, asked again on its return, putting no overlay over the window's root
// screen, which has no way back.
TEST_F(HomeTest, BackFromAStalledLoadLeavesAHomeThatTakesTaps)
{
    logIn(QStringLiteral("parent"), 0, QVariantList{3});
    HomeScreen* home = showHome();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    server.queueMisbehaviour(sandbox::Misbehaviour::Stall); // the grid's counts
    server.queueMisbehaviour(sandbox::Misbehaviour::Stall); // the home's, on its return

    tapThroughTheWindow(home->cellForItem(3));
    ASSERT_TRUE(waitUntil([&] { return topName() == QLatin1String("parentMainVC"); }));
    auto* grid = testsupport::found(
        qobject_cast<ParentSchoolFamilyScreen*>(nav->topViewController()), "grid");
    // The counts wait under the pull-to-refresh header, not under an overlay.
    ASSERT_TRUE(waitUntil([&] { return server.receivedRequests().size() == 2; }));
    EXPECT_EQ(ProgressOverlay::visibleCount(), 0);
    EXPECT_TRUE(grid->collectionView()->refreshHeader()->isRefreshing());
    tapThroughTheWindow(testsupport::found(grid->backBtnItem(), "the grid's back button"));
    ASSERT_TRUE(waitUntil([&] { return nav->topViewController() == home; }));
    ASSERT_TRUE(waitUntil([&] { return server.receivedRequests().size() == 3; }));

    EXPECT_EQ(ProgressOverlay::visibleCount(), 0);
    tapThroughTheWindow(home->cellForItem(4));
    EXPECT_TRUE(
        waitUntil([&] { return topName() == QLatin1String("GrowthProcessMainViewController"); }));
    server.stop(); // ends the stalled exchanges
}

// After a login the rights load in the background and the screens stay usable: a tile that
// needs no rights opens at once; one that needs them waits for them under its own overlay
// ("正在加载配置信息") and opens once they are in. On the home, which has no way back, a back
// button comes with the wait and leaves it; on the grid the back button leaves the grid.
TEST_F(HomeTest, ATileTappedBeforeTheRightsAreInWaitsForThem)
{
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    server.setHandler(7, 3, [released](const QVariantMap&) {
        released.wait_for(std::chrono::seconds(30)); // the rights come when the test says
        return sandbox::SandboxServer::listContext({123, 23});
    });
    logIn(QStringLiteral("teacher"), 0, std::nullopt);
    PermissionRequests::TeacherGetPermissionWithBlock(nullptr, {}); // as the login asks
    auto* home = qobject_cast<HomeScreen*>(
        Storyboard::instantiate(QStringLiteral("Main"), QStringLiteral("MainVC")));
    nav->pushViewController(home, false);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const auto rightsAsked = [this] {
        int asked = 0;
        for (const auto& request : server.receivedRequests()) {
            asked += request.json.value("command").toInt() == 7 &&
                     request.json.value("command2").toInt() == 3;
        }
        return asked;
    };
    ASSERT_TRUE(waitUntil([&] { return rightsAsked() == 1; }));
    EXPECT_EQ(ProgressOverlay::visibleCount(), 0) << "the home is not held by the rights";

    // The grid opens at once, and so does its notices tile, which needs no rights; its leave
    // tile waits, and back leaves it with the grid.
    tapThroughTheWindow(home->cellForItem(3));
    ASSERT_TRUE(waitUntil([&] { return topName() == QLatin1String("teacherMainVC"); }));
    auto* grid = qobject_cast<TeacherSchoolFamilyScreen*>(nav->topViewController());
    const auto tapTile = [&](int item) {
        FunctionGridView* tiles = grid->collectionView();
        const QRect rect = tiles->rectForRow(IndexPath{0, item / 2});
        const QPoint at(tiles->width() / 4 + (item % 2) * tiles->width() / 2,
                        rect.center().y() - tiles->contentOffset());
        screentest::waitForListsToStandStill(tiles->viewport(), at);
        QTest::mouseClick(window.windowHandle(), Qt::LeftButton, Qt::NoModifier,
                          tiles->viewport()->mapTo(&window, at));
    };
    EXPECT_EQ(ProgressOverlay::visibleCount(), 0) << "the grid is not held by its counts";
    tapTile(3);
    ASSERT_TRUE(
        waitUntil([&] { return topName() == QLatin1String("NotificationViewController"); }));
    nav->popViewController(false);
    tapTile(6);
    ASSERT_TRUE(waitUntil([] { return ProgressOverlay::visibleCount() == 1; }));
    // Its ask has reached the service before the count below is taken: on a busy machine it
    // may still be on its way when the grid has gone.
    ASSERT_TRUE(waitUntil([&] { return rightsAsked() == 2; }));
    tapThroughTheWindow(testsupport::found(grid->backBtnItem(), "the grid's back button"));
    ASSERT_TRUE(waitUntil([&] { return nav->topViewController() == home; }));
    EXPECT_EQ(ProgressOverlay::visibleCount(), 0);

    // On the home the location tile waits; the other tiles are out of reach meanwhile, and a
    // back button leaves the wait.
    const int asked = rightsAsked();
    tapThroughTheWindow(home->cellForItem(0));
    ASSERT_TRUE(waitUntil([] { return ProgressOverlay::visibleCount() == 1; }));
    EXPECT_TRUE(home->isWaitingForRights());
    auto* overlay = testsupport::child<ProgressOverlay*>(&window, "progressOverlay",
                                                         Qt::FindDirectChildrenOnly);
    EXPECT_EQ(overlay->detailText(), QStringLiteral("正在加载配置信息"));
    EXPECT_TRUE(waitUntil([&] { return rightsAsked() == asked + 1; })); // asked again
    tapThroughTheWindow(home->cellForItem(4));
    testsupport::processEventsFor(50);
    EXPECT_EQ(nav->topViewController(), home);
    Button* back = testsupport::found(home->backBtnItem(), "the home's back button");
    ASSERT_TRUE(waitUntil([&] { return back->isVisible(); }));
    tapThroughTheWindow(back);
    EXPECT_TRUE(waitUntil([] { return ProgressOverlay::visibleCount() == 0; }));
    EXPECT_FALSE(home->isWaitingForRights());
    EXPECT_EQ(home->backBtnItem(), nullptr);

    // Tapped again, it waits until the rights come, then opens the map.
    tapThroughTheWindow(home->cellForItem(0));
    ASSERT_TRUE(waitUntil([] { return ProgressOverlay::visibleCount() == 1; }));
    release.set_value();
    EXPECT_TRUE(waitUntil([&] { return topName() == QLatin1String("MapLocationViewController"); }));
    EXPECT_EQ(ProgressOverlay::visibleCount(), 0);
    EXPECT_TRUE(alertTexts().isEmpty()) << alertTexts().join(',').toStdString();
    nav->popViewController(false);
    ASSERT_TRUE(waitUntil(seedsession::requestsIdle));
    EXPECT_EQ(nav->topViewController(), home) << "a left wait opens nothing when the rights come";
    EXPECT_FALSE(nav->navigationBar()->backButton()->isVisible());
}

// A tile's wait ends with its request however that ends. A screen opened over the waiting home
// (an opened push) and left with back leaves the rights, which are the session's, to land: the
// wait ends with them, opening nothing, and the tiles open again. A wait whose request is
// cancelled ends at once.
TEST_F(HomeTest, ATileWaitEndsWithItsRequest)
{
    logIn(QStringLiteral("parent"), 0, std::nullopt);
    HomeScreen* home = showHome();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    auto release = std::make_shared<QSemaphore>();
    const auto rights = server.handler(7, 44);
    std::atomic<int> asked{0};
    server.setHandler(7, 44, [release, rights, &asked](const QVariantMap& request) {
        ++asked;
        release->tryAcquire(1, 30000); // each answer comes when the test says
        return rights(request);
    });

    tapThroughTheWindow(home->cellForItem(3));
    ASSERT_TRUE(waitUntil([&] { return asked.load() == 1; }));
    EXPECT_TRUE(home->isWaitingForRights());
    auto* over = new BaseScreen;
    nav->pushViewController(over, false);
    tapThroughTheWindow(testsupport::found(over->backBtnItem(), "the pushed screen's back"));
    ASSERT_TRUE(waitUntil([&] { return nav->topViewController() == home; }));
    release->release();
    ASSERT_TRUE(waitUntil([] { return FeatureRights::hasPermissionInfo(); }));
    EXPECT_TRUE(waitUntil([&] { return !home->isWaitingForRights(); }));
    testsupport::processEventsFor(50);
    EXPECT_EQ(nav->topViewController(), home) << "a wait that lost its screen opens nothing";
    tapThroughTheWindow(home->cellForItem(3));
    EXPECT_TRUE(waitUntil([&] { return topName() == QLatin1String("parentMainVC"); }));
    nav->popToViewController(home, false);

    BaseUser::shareInstance().setPermissionModel(nullptr);
    tapThroughTheWindow(home->cellForItem(3));
    ASSERT_TRUE(waitUntil([&] { return asked.load() == 2; }));
    ASSERT_TRUE(home->isWaitingForRights());
    Connector::cancelAllRequest();
    EXPECT_TRUE(waitUntil([&] { return !home->isWaitingForRights(); }));
    EXPECT_EQ(ProgressOverlay::visibleCount(), 0);
    EXPECT_EQ(home->backBtnItem(), nullptr);
    release->release(3); // the cancelled exchange's, and the next two
    tapThroughTheWindow(home->cellForItem(3));
    EXPECT_TRUE(waitUntil([&] { return topName() == QLatin1String("parentMainVC"); }));
}

// The wait's own rule, apart from overlays: a reply block that the request layer drops unrun
// (a cancel) ends the wait without acting, as an answer ends it and acts.
TEST_F(HomeTest, AWaitEndsWhenItsReplyBlockIsDroppedUnrun)
{
    struct TileWait : LeavableWait {
        explicit TileWait(QObject* owner) : LeavableWait(owner) {}
        std::function<void(const int&)> start(std::function<void(const int&)> act)
        {
            auto reply = replyFor<int>(nextTicket(), std::move(act));
            show(QString());
            return reply;
        }
    };
    for (const bool answered : {true, false}) {
        SCOPED_TRACE(answered ? "answered" : "dropped");
        TileWait wait(nav->topViewController());
        int acted = 0;
        auto reply = wait.start([&acted](const int&) { ++acted; });
        ASSERT_TRUE(wait.isWaiting());
        if (answered) {
            reply(1);
        }
        reply = nullptr;
        EXPECT_TRUE(waitUntil([&] { return !wait.isWaiting(); }));
        EXPECT_EQ(acted, answered ? 1 : 0);
        EXPECT_TRUE(waitUntil([] { return ProgressOverlay::visibleCount() == 0; }));
    }
}

TEST_F(HomeTest, HeaderShowsTheIdentity)
{
    logIn(QStringLiteral("teacher"), 0, QVariantList{});
    HomeScreen* home = showHome();
    EXPECT_EQ(home->schoolLbl()->text(), QStringLiteral("阳光实验小学"));
    EXPECT_EQ(home->teacherOrParentUserNameLbl()->text(), QStringLiteral("用户名：王丽"));
    EXPECT_EQ(home->teacherOrParentIdentityLbl()->text(), QStringLiteral("身份：教师"));
    EXPECT_EQ(nav->navigationBar()->titleLabel()->text(), QStringLiteral("Lumapost"));
    EXPECT_FALSE(nav->navigationBar()->backButton()->isVisible());

    // A parent without a school reads as an ordinary user.
    nav->popToRootViewController(false);
    logIn(QStringLiteral("parent"), 0, QVariantList{});
    BaseUser::shareInstance().userIdentity()->setSchool_id(0);
    home = showHome();
    EXPECT_EQ(home->teacherOrParentUserNameLbl()->text(), QStringLiteral("身份：普通用户"));
    EXPECT_EQ(home->teacherOrParentIdentityLbl()->text(), QString());
}

TEST_F(HomeTest, TheHeaderIsWrittenAnewForEveryIdentityTypeOnReturn)
{
    logIn(QStringLiteral("teacher"), 0, QVariantList{});
    HomeScreen* home = showHome();
    ASSERT_EQ(home->teacherOrParentUserNameLbl()->text(), QStringLiteral("用户名：王丽"));
    struct Case {
        const char* user;
        QVariant type;        // invalid: the account's own
        const char* realName; // null: the account's own
        const char* school;
        const char* name;
        const char* identity;
    };
    const Case cases[] = {
        {"user", {}, nullptr, "", "身份：普通用户", ""},
        {"multi", 2, nullptr, "阳光实验小学", "用户名：李明", "身份：学生"},
        {"multi", 3, "", "阳光实验小学", "", "身份：代理商"},
        {"multi", 7, nullptr, "阳光实验小学", "用户名：李明", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.user);
        // Another identity is chosen while the home screen waits below another screen.
        nav->pushViewController(new ViewController, false);
        logIn(QString::fromLatin1(c.user), 0, QVariantList{});
        const auto identity = BaseUser::shareInstance().userIdentity();
        if (c.type.isValid()) {
            identity->setUser_type(c.type);
        }
        if (c.realName) {
            identity->setReal_name(QString::fromUtf8(c.realName));
        }
        nav->popViewController(false);
        ASSERT_EQ(nav->topViewController(), home);
        EXPECT_EQ(home->schoolLbl()->text(), QString::fromUtf8(c.school));
        EXPECT_EQ(home->teacherOrParentUserNameLbl()->text(), QString::fromUtf8(c.name));
        EXPECT_EQ(home->teacherOrParentIdentityLbl()->text(), QString::fromUtf8(c.identity));
        waitUntil(seedsession::requestsIdle);
    }
}

TEST_F(HomeTest, BadgesShowTheSandboxCountsAndFallWhenCleared)
{
    // The parent: tile 3 sums eight types (20, a dot: notices 4, homework 1, exams 1,
    // leave 1, dormitory 1, attendance 11, activities 1), tile 4 the growth types (2 likes +
    // 2 comments), and the one conversation with news the messages badge.
    logIn(QStringLiteral("parent"), 0, QVariantList{3});
    HomeScreen* home = showHome();
    EXPECT_EQ(home->familySchoolUnreadCount, 20);
    EXPECT_EQ(home->groupTrackUnreadCount, 4);
    EXPECT_TRUE(home->cellForItem(3)->badgeLbl()->isVisible());
    EXPECT_TRUE(home->cellForItem(3)->isBadgeHalfScale());
    EXPECT_EQ(home->cellForItem(4)->badgeLbl()->text(), QStringLiteral("4"));
    EXPECT_EQ(home->cellForItem(0)->badgeLbl(), nullptr);
    EXPECT_TRUE(home->messageBadgeLbl()->isVisible());
    EXPECT_EQ(home->messageBadgeLbl()->text(), QStringLiteral("1"));

    // The parent's grid: attendance 11 (a dot), dormitory 1, homework 1 (the day's other one
    // was refused, so parents do not see it), leave 0 + 1.
    screentest::click(home->cellForItem(3));
    ASSERT_TRUE(waitUntil([&] { return topName() == QLatin1String("parentMainVC"); }));
    auto* grid = qobject_cast<ParentSchoolFamilyScreen*>(nav->topViewController());
    ASSERT_TRUE(waitUntil([&] { return seedsession::requestsIdle() && grid->homework == 1; }));
    FunctionGridView* tiles = grid->collectionView();
    EXPECT_TRUE(tiles->cellForItem(0)->isBadgeHalfScale());
    EXPECT_EQ(tiles->cellForItem(1)->badgeLbl()->text(), QStringLiteral("1"));
    EXPECT_EQ(tiles->cellForItem(2)->badgeLbl()->text(), QStringLiteral("1"));
    EXPECT_EQ(tiles->cellForItem(6)->badgeLbl()->text(), QStringLiteral("1"));
    EXPECT_FALSE(tiles->cellForItem(5)->badgeLbl()->isVisible());
    EXPECT_EQ(grid->IDNameLbl()->text(), QStringLiteral("家长  张伟"));

    // A push message empties the messages badge's text; it stays shown.
    nav->popViewController(false);
    waitUntil(seedsession::requestsIdle);
    home->messageBadgeLbl()->setText(QStringLiteral("3"));
    NotificationCenter::defaultCenter().postNotification(
        QStringLiteral("receiveRemoteNotificationForHomePageKey"));
    EXPECT_TRUE(waitUntil([&] { return home->messageBadgeLbl()->text().isEmpty(); }));
    EXPECT_TRUE(home->messageBadgeLbl()->isVisible());
}

// A count that fails says nothing of what is unread: through an outage the home's badges and
// the parent grid's keep the last counts (the failure is told), and the next appearance shows
// the service's counts once it answers again.
TEST_F(HomeTest, AFailedCountKeepsTheBadgesShown)
{
    logIn(QStringLiteral("parent"), 0, QVariantList{3});
    HomeScreen* home = showHome();
    ASSERT_EQ(home->familySchoolUnreadCount, 20);
    screentest::click(home->cellForItem(3));
    ASSERT_TRUE(waitUntil([&] { return topName() == QLatin1String("parentMainVC"); }));
    auto* grid = qobject_cast<ParentSchoolFamilyScreen*>(nav->topViewController());
    ASSERT_TRUE(waitUntil([&] { return seedsession::requestsIdle() && grid->homework == 1; }));

    const sandbox::SandboxServer::Handler counts = server.handler(7, 48);
    server.setHandler(7, 48, [](const QVariantMap&) { return sandbox::SandboxServer::noReply(); });
    AlertPresenter::shareInstance().removeAllObject();
    AlertPresenter::setAutoDismissDelayForTesting(10);
    RefreshControl* header = grid->collectionView()->refreshHeader();
    header->beginRefreshing();
    ASSERT_TRUE(waitUntil([&] { return !header->isRefreshing() && seedsession::requestsIdle(); }));
    EXPECT_TRUE(alertWasShown(QStringLiteral("您当前的网络不稳定，请检查网络或稍候再试!")));
    FunctionGridView* tiles = grid->collectionView();
    EXPECT_EQ(grid->homework, 1);
    EXPECT_EQ(grid->dorm, 1);
    EXPECT_EQ(tiles->cellForItem(2)->badgeLbl()->text(), QStringLiteral("1"));
    EXPECT_TRUE(tiles->cellForItem(0)->isBadgeHalfScale());

    AlertPresenter::shareInstance().removeAllObject();
    nav->popViewController(false);
    ASSERT_TRUE(waitUntil([&] {
        return seedsession::requestsIdle() &&
               alertWasShown(QStringLiteral("您当前的网络不稳定，请检查网络或稍候再试!"), 50);
    }));
    EXPECT_EQ(home->familySchoolUnreadCount, 20);
    EXPECT_EQ(home->groupTrackUnreadCount, 4);
    EXPECT_EQ(home->cellForItem(4)->badgeLbl()->text(), QStringLiteral("4"));
    EXPECT_TRUE(home->cellForItem(3)->badgeLbl()->isVisible());
    EXPECT_TRUE(home->messageBadgeLbl()->isVisible());
    EXPECT_EQ(home->messageBadgeLbl()->text(), QStringLiteral("1"));

    // The service is back, with news: the home shows it as it appears again.
    server.setHandler(
        7, 48, [counts](const QVariantMap& request) { return withMessageNews(counts(request)); });
    nav->pushViewController(new ViewController, false);
    nav->popViewController(false);
    ASSERT_TRUE(waitUntil([&] { return home->messageBadgeLbl()->text() == "5"; }));
    EXPECT_EQ(home->familySchoolUnreadCount, 20);
}

// The parent switches to the other child while a count of the first is held: that read, left
// behind, says nothing when it fails later, neither its counts nor its failure; the home shows
// the other child's counts, never the first child's.
TEST_F(HomeTest, ACountOfAChildLeftBehindTellsNothing)
{
    logIn(QStringLiteral("parent"), 0, QVariantList{3});
    HomeScreen* home = showHome();
    ASSERT_TRUE(waitUntil([&] { return home->familySchoolUnreadCount == 20; }));

    auto release = std::make_shared<QSemaphore>();
    auto calls = std::make_shared<std::atomic<int>>(0);
    const sandbox::SandboxServer::Handler counts = server.handler(7, 48);
    server.setHandler(7, 48, [=](const QVariantMap& request) {
        if (calls->fetch_add(1) == 0) {
            release->tryAcquire(1, 20000);
            return sandbox::SandboxServer::noReply();
        }
        return withMessageNews(counts(request));
    });
    AlertPresenter::shareInstance().removeAllObject();
    AlertPresenter::setAutoDismissDelayForTesting(10);
    nav->pushViewController(new ViewController, false);
    nav->popViewController(false);
    ASSERT_TRUE(waitUntil([&] { return calls->load() == 1; }));

    // The switch, as the chooser makes it: the home shows again for the other child, with none
    // of the first child's counts while its own are asked for.
    BaseUser::shareInstance().setSelectedIndexPath(IndexPath{0, 1});
    nav->pushViewController(new ViewController, false);
    nav->popViewController(false);
    EXPECT_EQ(home->familySchoolUnreadCount, 0);
    EXPECT_FALSE(home->messageBadgeLbl()->isVisible());
    ASSERT_TRUE(waitUntil([&] { return home->messageBadgeLbl()->text() == "5"; }));
    release->release();
    testsupport::processEventsFor(300);
    ASSERT_TRUE(waitUntil(seedsession::requestsIdle));
    EXPECT_EQ(calls->load(), 2);
    EXPECT_EQ(alertTexts(), QStringList());
    EXPECT_FALSE(AlertPresenter::shareInstance().takeShownMessageForTesting(
        QStringLiteral("您当前的网络不稳定，请检查网络或稍候再试!")));
    EXPECT_EQ(home->messageBadgeLbl()->text(), QStringLiteral("5"));
}

TEST_F(HomeTest, MoreThanEightUnreadMessagesShowAsADot)
{
    server.setHandler(7, 48, [](const QVariantMap&) {
        return sandbox::SandboxServer::listContext(
            {QVariantMap{{"message_type_id", 1}, {"count", 12}}});
    });
    logIn(QStringLiteral("parent"), 0, QVariantList{3});
    HomeScreen* home = showHome();
    ASSERT_TRUE(waitUntil([&] { return home->messageBadgeLbl()->isVisible(); }));
    EXPECT_EQ(home->messageBadgeLbl()->text(), QString());
}

TEST_F(HomeTest, ParentAttendanceDotFallsOnceTheCalendarWasOpened)
{
    registerAttendanceScenes(); // the real calendar, which clears the count it shows
    logIn(QStringLiteral("parent"), 0, QVariantList{3});
    HomeScreen* home = showHome();
    screentest::click(home->cellForItem(3));
    ASSERT_TRUE(waitUntil([&] { return topName() == QLatin1String("parentMainVC"); }));
    auto* grid = qobject_cast<ParentSchoolFamilyScreen*>(nav->topViewController());
    ASSERT_TRUE(waitUntil([&] { return seedsession::requestsIdle() && grid->daily == 11; }));
    EXPECT_TRUE(grid->collectionView()->cellForItem(0)->badgeLbl()->isVisible());
    FunctionGridView* tiles = grid->collectionView();
    const QRect tile0 = tiles->rectForRow(IndexPath{0, 0});
    screentest::click(tiles->viewport(),
                      QPoint(tiles->width() / 4, tile0.center().y() - tiles->contentOffset()));
    ASSERT_TRUE(
        waitUntil([&] { return topName() == QLatin1String("GenearchDateViewController"); }));
    ASSERT_TRUE(waitUntil(seedsession::requestsIdle));
    nav->popViewController(false);
    ASSERT_TRUE(waitUntil([&] { return seedsession::requestsIdle() && grid->daily == 0; }));
    EXPECT_FALSE(grid->collectionView()->cellForItem(0)->badgeLbl()->isVisible());
}

TEST_F(HomeTest, TeacherExamTileClearsItsCountOnTheServer)
{
    logIn(QStringLiteral("teacher"), 0, QVariantList{107});
    HomeScreen* home = showHome();
    EXPECT_EQ(home->familySchoolUnreadCount, 10); // 4 + 1 + 2 + 1 + 1 + 1
    screentest::click(home->cellForItem(3));
    ASSERT_TRUE(waitUntil([&] { return topName() == QLatin1String("teacherMainVC"); }));
    auto* grid = qobject_cast<TeacherSchoolFamilyScreen*>(nav->topViewController());
    ASSERT_TRUE(waitUntil([&] { return seedsession::requestsIdle() && grid->grade == 2; }));
    FunctionGridView* tiles = grid->collectionView();
    EXPECT_EQ(tiles->cellForItem(4)->badgeLbl()->text(), QStringLiteral("2"));
    EXPECT_EQ(tiles->cellForItem(6)->badgeLbl()->text(), QStringLiteral("2")); // 12 + 13
    EXPECT_FALSE(tiles->cellForItem(0)->badgeLbl()->isVisible()); // never read by a teacher

    // The exam tile opens the exam list at once and clears type 4.
    const QRect tile4 = tiles->rectForRow(IndexPath{0, 2});
    screentest::click(tiles->viewport(),
                      QPoint(tiles->width() / 4, tile4.center().y() - tiles->contentOffset()));
    EXPECT_TRUE(waitUntil([&] { return topName() == QLatin1String("ExamResultsViewController"); }));
    ASSERT_TRUE(waitUntil([&] { return seedsession::requestsIdle() && grid->grade == 0; }));

    // Back on the grid and on the home screen the server's counts have fallen.
    nav->popViewController(false);
    ASSERT_TRUE(waitUntil(seedsession::requestsIdle));
    EXPECT_EQ(grid->grade, 0);
    EXPECT_FALSE(tiles->cellForItem(4)->badgeLbl()->isVisible());
    nav->popViewController(false);
    ASSERT_TRUE(waitUntil(seedsession::requestsIdle));
    EXPECT_EQ(home->familySchoolUnreadCount, 8);
}

TEST_F(HomeTest, TheTeacherGridDropsTheCountsOfASupersededRefresh)
{
    logIn(QStringLiteral("teacher"), 0, QVariantList{107});
    HomeScreen* home = showHome();
    screentest::click(home->cellForItem(3));
    ASSERT_TRUE(waitUntil([&] { return topName() == QLatin1String("teacherMainVC"); }));
    auto* grid = qobject_cast<TeacherSchoolFamilyScreen*>(nav->topViewController());
    ASSERT_TRUE(waitUntil([&] { return seedsession::requestsIdle() && grid->grade == 2; }));

    // The next count reply is held, and then answers with an older count of 9 exam results.
    auto release = std::make_shared<QSemaphore>();
    auto calls = std::make_shared<std::atomic<int>>(0);
    const sandbox::SandboxServer::Handler counts = server.handler(7, 48);
    server.setHandler(7, 48, [=](const QVariantMap& request) {
        if (calls->fetch_add(1) == 0) {
            release->tryAcquire(1, 5000);
            return sandbox::SandboxServer::listContext(
                {QVariantMap{{"message_type_id", 4}, {"count", 9}}});
        }
        return counts(request);
    });
    RefreshControl* header = grid->collectionView()->refreshHeader();
    header->beginRefreshing();
    ASSERT_TRUE(waitUntil([&] { return calls->load() == 1; }));
    // A second refresh, once the first stopped showing, is answered first.
    header->endRefreshing();
    header->beginRefreshing();
    ASSERT_TRUE(waitUntil([&] { return !header->isRefreshing(); }));
    EXPECT_EQ(grid->grade, 2);
    release->release();
    waitUntil(seedsession::requestsIdle);
    testsupport::processEventsFor(20);
    EXPECT_EQ(grid->grade, 2);
    EXPECT_EQ(grid->collectionView()->cellForItem(4)->badgeLbl()->text(), QStringLiteral("2"));
}

TEST_F(HomeTest, TerminalLookupOpensTheMapOrTheNoTerminalPage)
{
    struct Case {
        const char* user;
        int row;
        bool failing; // the lookup's connection drops
        const char* opens;
    };
    const Case cases[] = {
        {"parent", 0, false, "MapLocationViewController"},
        {"multi", 1, false, "CGNotHaveTerminalViewController"}, // the child's card is unbound
        {"multi", 1, true, "MapLocationViewController"},        // a failure counts as terminals
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.opens);
        logIn(QString::fromLatin1(c.user), c.row, QVariantList{});
        HomeScreen* home = showHome();
        server.clearRecords();
        if (c.failing) {
            server.queueMisbehaviour(sandbox::Misbehaviour::CloseEarly);
        }
        screentest::click(home->cellForItem(0));
        // The main thread goes on while the lookup waits; further taps are ignored.
        EXPECT_TRUE(home->isLookingUpTerminals());
        screentest::click(home->cellForItem(4));
        ASSERT_TRUE(waitUntil([&] { return topName() == QLatin1String(c.opens); }));
        if (!c.failing) {
            const QVariantMap request = server.receivedRequests().value(0).json;
            EXPECT_EQ(request.value("command2").toInt(), 45);
            EXPECT_EQ(testsupport::entry(request.value("context").toMap(), "class_id").toInt(), 0);
        } else {
            EXPECT_EQ(nav->topViewController()->property("identityType").toInt(), 1);
        }
        waitUntil(seedsession::requestsIdle);
        AlertPresenter::shareInstance().removeAllObject();
        nav->popToRootViewController(false);
    }
}

// The location tile's lookup waits under the home's own overlay with a back button, as the
// rights wait does: back leaves it, the late answer opens nothing, and the tile works again.
TEST_F(HomeTest, BackLeavesTheTerminalLookupAndItsLateAnswerOpensNothing)
{
    logIn(QStringLiteral("parent"), 0, QVariantList{});
    HomeScreen* home = showHome();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    const auto lookUp = server.handler(7, 45);
    std::atomic<int> asked{0};
    server.setHandler(7, 45, [released, lookUp, &asked](const QVariantMap& request) {
        if (++asked == 1) {
            released.wait_for(std::chrono::seconds(30)); // the first answer comes late
        }
        return lookUp(request);
    });

    tapThroughTheWindow(home->cellForItem(0));
    ASSERT_TRUE(waitUntil([] { return ProgressOverlay::visibleCount() == 1; }));
    auto* overlay = testsupport::child<ProgressOverlay*>(&window, "progressOverlay",
                                                         Qt::FindDirectChildrenOnly);
    EXPECT_EQ(overlay->detailText(), QStringLiteral("加载中..."));
    EXPECT_TRUE(home->isLookingUpTerminals());
    Button* back = testsupport::found(home->backBtnItem(), "the home's back button");
    ASSERT_TRUE(waitUntil([&] { return back->isVisible(); }));
    tapThroughTheWindow(back);
    EXPECT_TRUE(waitUntil([] { return ProgressOverlay::visibleCount() == 0; }));
    EXPECT_FALSE(home->isLookingUpTerminals());
    EXPECT_EQ(home->backBtnItem(), nullptr);

    release.set_value();
    ASSERT_TRUE(waitUntil(seedsession::requestsIdle));
    testsupport::processEventsFor(50);
    EXPECT_EQ(nav->topViewController(), home) << "the late answer opens nothing";

    tapThroughTheWindow(home->cellForItem(0));
    EXPECT_TRUE(waitUntil([&] { return topName() == QLatin1String("MapLocationViewController"); }));
    EXPECT_EQ(asked.load(), 2);
}

TEST(UnreadCounts, RepliesBecomeCountsByType)
{
    const QVariantList context{
        QVariantMap{{"message_type_id", 12}, {"count", 2}},
        QVariantMap{{"message_type_id", 13}, {"count", 1}},
        QVariantMap{{"count", 7}}, // no type: nothing to store it under
        QVariantMap{{"message_type_id", 12}, {"count", 4}},
    };
    const UnreadCountDictionary counts = UnreadCountRequests::countsFromContext(context);
    EXPECT_EQ(counts, (UnreadCountDictionary{{12, 4}, {13, 1}}));
    EXPECT_TRUE(UnreadCountRequests::countsFromContext(QVariantMap()).isEmpty());
}

TEST(GradeCellTest, ShowsTheFirstTwoExamsOrTheNoInformationView)
{
    GradeCell cell;
    cell.resize(355, 160);
    cell.setMainGradeArrayModel(ExamCardModel::fromDictionary(
        {{"examTeacherGetListEntityResult",
          QVariantList{
              QVariantMap{{"name", "期中考试"}, {"exam_start", "2015-06-12T08:30:00"}},
              QVariantMap{{"name", QVariant::fromValue(nullptr)}, {"exam_start", ""}},
              QVariantMap{{"name", "期末考试"}, {"exam_start", "2015-07-01T08:00:00"}}}}}));
    const QList<QLabel*> labels = cell.classGradeLbls();
    EXPECT_EQ(labels[0]->text(), QStringLiteral("2015年06月12日期中考试"));
    EXPECT_EQ(labels[1]->text(), QString());
    EXPECT_EQ(labels[2]->text(), QString());
    EXPECT_EQ(cell.examNameLbl()->text(), QStringLiteral("期中考试"));
    EXPECT_TRUE(cell.noInfoView()->isHidden());

    cell.setMainGradeArrayModel(
        ExamCardModel::fromDictionary({{"examParentGetListEntityResult", QVariantList{}}}));
    EXPECT_FALSE(cell.noInfoView()->isHidden());
    EXPECT_TRUE(cell.examNameLbl()->isHidden());
}

} // namespace

TEST_F(HomeTest, AvatarLoadsIntoTheButtonAndATapShowsTheHeadPicture)
{
    logIn(QStringLiteral("parent"), 0, QVariantList{});
    const QString root = QStringLiteral("http://127.0.0.1:%1").arg(server.httpPort());
    auto info = std::make_shared<UserBaseInfo>();
    info->setImg(root + QStringLiteral("/images/Avatar/user_thum_img"));
    info->setImg_thumbnail(root + QStringLiteral("/images/Avatar/user_thum_img_thumbnail"));
    BaseUser::shareInstance().setBaseInfo(info);
    HomeScreen* home = showHome();
    Button* avatar = home->iconBtn();
    const QImage placeholder =
        avatar->backgroundImageForState(Button::ControlState::Normal).toImage();
    ASSERT_FALSE(placeholder.isNull());
    ASSERT_TRUE(waitUntil([&] {
        return avatar->backgroundImageForState(Button::ControlState::Normal).width() == 120;
    }));

    // The service's default picture is not a head picture of the user's own: the default head
    // shows full screen.
    QTest::mouseClick(avatar, Qt::LeftButton);
    auto* overlay = window.findChild<PictureZoomOverlay*>();
    ASSERT_NE(overlay, nullptr);
    EXPECT_TRUE(overlay->isVisible());
    overlay->close();

    // Without a tab bar the Me screen opens from the bar's "我".
    auto* me = nav->navigationBar()->findChild<QAbstractButton*>(QStringLiteral("meItem"));
    ASSERT_NE(me, nullptr);
    EXPECT_EQ(me->text(), QStringLiteral("我"));
    me->click();
    EXPECT_EQ(topName(), QStringLiteral("CGMainMeViewController"));
}

TEST_F(HomeTest, PageTilesOpenTheirWebPages)
{
    ScopedFakeWebViewFactory web; // which page opens is the home's business, not the engine's
    logIn(QStringLiteral("parent"), 0, QVariantList{1, 2, 3, 6, 82, 139, 122});
    HomeScreen* home = showHome();
    // tile → page type: news 0, health 3, mall 2, download 1
    for (auto [tile, type] : {std::pair{5, 0}, std::pair{6, 3}, std::pair{7, 2}, std::pair{8, 1}}) {
        SCOPED_TRACE(testing::Message() << "tile " << tile);
        screentest::click(home->cellForItem(tile));
        auto* web = qobject_cast<WebPageScreen*>(nav->topViewController());
        ASSERT_NE(web, nullptr) << topName().toStdString() << " "
                                << alertTexts().join(',').toStdString();
        EXPECT_EQ(web->urlType(), type);
        nav->popToViewController(home, false);
    }
}
