// Push messages from receipt to screens: the payload built from a notification, which screens
// each message type opens, the identity question and its light switch, messages opened while
// the program is in front, and a push sent by the sandbox reaching the app delegate.
#include "app/AppDelegate.h"
#include "app/SeedSession.h"
#include "app/home/HomeScenes.h"
#include "app/home/HomeScreen.h"
#include "app/push/PushRouter.h"
#include "net/Connector.h"
#include "net/ConnectorNetworkStatus.h"
#include "net/GateTransport.h"
#include "platform/AppPaths.h"
#include "platform/AppWindow.h"
#include "platform/Application.h"
#include "platform/NavigationController.h"
#include "platform/NotificationCenter.h"
#include "platform/PushClient.h"
#include "platform/Storyboard.h"
#include "platform/UserDefaults.h"
#include "sandbox/PushSender.h"
#include "sandbox/SandboxServer.h"
#include "sandbox/SeedData.h"
#include "sandbox/SeedHandlers.h"
#include "session/BaseUser.h"
#include "session/HomeworkListsHolder.h"
#include "session/TeacherSharedSelections.h"
#include "support/SandboxScreenFixture.h"
#include "support/TestSupport.h"
#include "ui/BaseScreen.h"
#include "uicore/AlertPresenter.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QScopeGuard>
#include <gtest/gtest.h>

using testsupport::waitUntil;

namespace
{

// Stand-ins for feature screens of later subsystems: one class for list screens (step 1) and
// another for detail screens (step 2), so that "already on top" compares like with like.
template <int Step> class FakeStep : public BaseScreen
{
};

struct Scene {
    const char* storyboard;
    const char* identifier;
    int step;
};

const Scene kScenes[] = {
    {"InternalMessage", "InternalMessageListViewController", 1},
    {"InternalMessage", "InternalMessageChatViewController", 2},
    {"InternalMessage", "CGChatWithTerminalViewController", 2},
    {"Notification", "NotificationViewController", 1},
    {"Notification", "NotificationDetailsVC", 2},
    {"GGHomework", "CGHomeworkViewController", 1},
    {"Homework", "HomeworkDetailsVC", 2},
    {"Main", "ExamResultsViewController", 1},
    {"Main", "ParentGetStudentExamListViewController", 1},
    {"Main", "gradeDetailVC", 2},
    {"Main", "TeacherGradeStatisticsViewController", 2},
    {"Main", "parentMainVC", 1},
    {"Main", "teacherMainVC", 1},
    {"DormitorySB", "GenearchDormitoryAttentanceViewController", 2},
    {"DormitorySB", "DormiAttenceResultViewController", 2},
    {"GeneAttendanceGener", "GenearchDateViewController", 2},
    {"AttendanceSB", "DailyAttenceResultViewController", 2},
    {"ActivityCenterSB", "ActivityCenterViewController", 1},
    {"ActivityCenterSB", "ActivityDetailViewController", 2},
    {"TeacherAskForLeaveSB", "TeacherAskForLeaveListController", 1},
    {"TeacherAskForLeaveSB", "TeacherAskForLeaveDetailController", 2},
    {"AskForLeaveBarSB", "GenearchAskForLeavrListController", 2},
    {"GrowthProcess", "GrowthProcessMainViewController", 1},
    {"GrowthProcess", "CGProcess_noReadViewController", 2},
    {"Map", "MapLocationViewController", 2},
};

QString sceneName(const char* storyboard, const char* identifier)
{
    return QStringLiteral("%1/%2").arg(QLatin1String(storyboard), QLatin1String(identifier));
}

void registerFake(const Scene& scene)
{
    const QString name = sceneName(scene.storyboard, scene.identifier);
    Storyboard::registerScene(
        QString::fromLatin1(scene.storyboard), QString::fromLatin1(scene.identifier),
        [name, step = scene.step]() -> ViewController* {
            ViewController* vc = step == 1 ? static_cast<ViewController*>(new FakeStep<1>)
                                           : static_cast<ViewController*>(new FakeStep<2>);
            vc->setObjectName(name);
            return vc;
        });
}

sandbox::PushMessage message(int type, int getType, qint64 child = 2001, qint64 original = 7)
{
    sandbox::PushMessage m;
    m.msgType = type;
    m.getType = getType;
    m.uidChildGet = child;
    m.originalId = original;
    return m;
}

class PushRoutingTest : public SandboxScreenFixture
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(startSandbox());
        PushRouter::setRoutingDelayMsForTesting(10);
        Application::sharedApplication().setApplicationStateForTesting(
            Application::State::Background);
        registerHomeScenes();
        for (const Scene& scene : kScenes) {
            registerFake(scene);
        }
        homeObserver = std::make_unique<QObject>();
        NotificationCenter::defaultCenter().addObserver(
            PushRouter::homePageNotificationName(), homeObserver.get(),
            [this](const Notification& n) { homePayloads.append(n.object.toMap()); });
        nav = new NavigationController(new ViewController);
        window.setRootViewController(nav);
        window.show();
        Application::sharedApplication().setKeyWindow(&window);
    }

    void TearDown() override
    {
        NotificationCenter::defaultCenter().removeObserver(homeObserver.get());
        for (const Scene& scene : kScenes) {
            Storyboard::registerScene(QString::fromLatin1(scene.storyboard),
                                      QString::fromLatin1(scene.identifier), {});
        }
        registerHomeScenes();
        waitUntil([this] { return !nav->isTransitioning(); });
        PushRouter::setRoutingDelayMsForTesting(-1);
        Application::sharedApplication().setApplicationStateForTesting(std::nullopt);
        stopSandbox();
    }

    void logIn(const QString& user, int identityRow)
    {
        ASSERT_TRUE(seedsession::logIn(sandbox::SeedData(), user));
        BaseUser& session = BaseUser::shareInstance();
        session.setSelectedIndexPath(IndexPath{0, identityRow});
        auto rights = std::make_shared<FeatureRightsModel>();
        rights->setContext(QVariantList{});
        session.setPermissionModel(rights);
    }

    // The login stand-in with the home screen on it.
    void showHome()
    {
        home = new HomeScreen;
        nav->setViewControllers({nav->viewControllers().first(), home});
        waitUntil([this] { return !nav->isTransitioning(); });
    }

    // The names of the screens above the home screen (above the root when there is none).
    QStringList screensAboveHome() const
    {
        QStringList names;
        const QList<ViewController*> stack = nav->viewControllers();
        const qsizetype from = stack.indexOf(home.data());
        for (qsizetype i = (from < 0 ? 0 : from) + 1; i < stack.size(); ++i) {
            names.append(stack.at(i)->objectName());
        }
        return names;
    }

    void receive(const QVariantMap& notification)
    {
        router.receiveRemoteNotification(notification);
    }

    static AlertView* question()
    {
        for (AlertView* item : AlertPresenter::shareInstance().alertViews()) {
            if (item->text() == PushRouter::switchIdentityQuestion()) {
                return item;
            }
        }
        return nullptr;
    }

    static void answer(AlertView* item, const char* buttonName)
    {
        auto* button = item->findChild<QAbstractButton*>(QLatin1String(buttonName));
        ASSERT_NE(button, nullptr);
        button->click();
    }

    // Long enough for a scheduled routing (10 ms) to have run.
    static void settle() { testsupport::processEventsFor(80); }

    AppWindow window;
    NavigationController* nav = nullptr;
    QPointer<HomeScreen> home;
    PushRouter router{[this] { return nav; }};
    std::unique_ptr<QObject> homeObserver;
    QList<QVariantMap> homePayloads;
};

TEST(PushPayloadTest, NotificationBecomesFlatPayload)
{
    const QVariantMap aps{{QStringLiteral("alert"), QStringLiteral("新作业")}};
    struct Case {
        QVariant mes; // invalid: no "mes"
        QVariantMap expected;
    };
    const Case cases[] = {
        {QStringLiteral("3,31,1,1002,2001,1,55"),
         {{"msgType", "3"},
          {"msgId", "31"},
          {"school_id", "1"},
          {"uid_get", "1002"},
          {"uid_child_get", "2001"},
          {"get_type", "1"},
          {"original_id", "55"}}},
        {QStringLiteral("4,1,2,3,4,0,6,extra,more"),
         {{"msgType", "4"},
          {"msgId", "1"},
          {"school_id", "2"},
          {"uid_get", "3"},
          {"uid_child_get", "4"},
          {"get_type", "0"},
          {"original_id", "6"}}},
        {QStringLiteral("8,9,1"), {{"msgType", "8"}, {"msgId", "9"}, {"school_id", "1"}}},
        {QStringLiteral(""), {{"msgType", ""}}},
        {QVariant(), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mes.toString().toStdString());
        QVariantMap notification{{QStringLiteral("aps"), aps},
                                 {QStringLiteral("xg"), QVariantMap{{"bid", 1}}},
                                 {QStringLiteral("uid_child"), 2001}};
        if (c.mes.isValid()) {
            notification.insert(QStringLiteral("mes"), c.mes);
        }
        QVariantMap expected = c.expected;
        expected.insert(QStringLiteral("uid_child"), 2001); // other keys stay as they came
        EXPECT_EQ(PushRouter::payloadFromNotification(notification), expected);
    }

    EXPECT_EQ(PushRouter::integerValue(QStringLiteral(" 12abc")), 12);
    EXPECT_EQ(PushRouter::integerValue(QStringLiteral("-3")), -3);
    EXPECT_EQ(PushRouter::integerValue(QStringLiteral("abc")), 0);
    EXPECT_EQ(PushRouter::integerValue(QStringLiteral("99999999999999999999")),
              std::numeric_limits<qint64>::max());
    EXPECT_EQ(PushRouter::integerValue(QVariant()), 0);
    EXPECT_EQ(PushRouter::integerValue(15), 15);
}

TEST_F(PushRoutingTest, EachTypeOpensItsScreensOnTheHomeScreenWithThePayload)
{
    struct Case {
        const char* user; // the identity the message fits
        int type;
        int getType;
        qint64 originalId;
        QStringList screens; // above the home screen afterwards
    };
    const auto s = [](const char* storyboard, const char* id) { return sceneName(storyboard, id); };
    const Case cases[] = {
        {"parent",
         1,
         1,
         7,
         {s("InternalMessage", "InternalMessageListViewController"),
          s("InternalMessage", "InternalMessageChatViewController")}},
        {"teacher",
         10,
         0,
         7,
         {s("InternalMessage", "InternalMessageListViewController"),
          s("InternalMessage", "InternalMessageChatViewController")}},
        {"parent",
         2,
         1,
         7,
         {s("Notification", "NotificationViewController"),
          s("Notification", "NotificationDetailsVC")}},
        {"parent",
         3,
         1,
         7,
         {s("GGHomework", "CGHomeworkViewController"), s("Homework", "HomeworkDetailsVC")}},
        // Each comes back from the result to the exam list of its own kind.
        {"parent",
         4,
         1,
         7,
         {s("Main", "ParentGetStudentExamListViewController"), s("Main", "gradeDetailVC")}},
        {"teacher",
         4,
         0,
         7,
         {s("Main", "ExamResultsViewController"),
          s("Main", "TeacherGradeStatisticsViewController")}},
        {"parent",
         6,
         1,
         2,
         {s("Main", "parentMainVC"),
          s("DormitorySB", "GenearchDormitoryAttentanceViewController")}},
        {"teacher",
         6,
         0,
         2,
         {s("Main", "teacherMainVC"), s("DormitorySB", "DormiAttenceResultViewController")}},
        {"parent",
         6,
         1,
         7,
         {s("Main", "parentMainVC"), s("GeneAttendanceGener", "GenearchDateViewController")}},
        {"teacher",
         6,
         0,
         7,
         {s("Main", "teacherMainVC"), s("AttendanceSB", "DailyAttenceResultViewController")}},
        {"parent",
         8,
         1,
         7,
         {s("ActivityCenterSB", "ActivityCenterViewController"),
          s("ActivityCenterSB", "ActivityDetailViewController")}},
        {"teacher",
         12,
         0,
         7,
         {s("TeacherAskForLeaveSB", "TeacherAskForLeaveListController"),
          s("TeacherAskForLeaveSB", "TeacherAskForLeaveDetailController")}},
        {"parent",
         13,
         1,
         7,
         {s("Main", "parentMainVC"), s("AskForLeaveBarSB", "GenearchAskForLeavrListController")}},
        {"parent",
         16,
         1,
         7,
         {s("GrowthProcess", "GrowthProcessMainViewController"),
          s("GrowthProcess", "CGProcess_noReadViewController")}},
        // The parent's step 1 is the home screen itself, already on top: only the map opens.
        {"parent", 15, 1, 7, {s("Map", "MapLocationViewController")}},
        {"teacher", 15, 0, 7, {s("Main", "teacherMainVC"), s("Map", "MapLocationViewController")}},
        {"parent",
         17,
         1,
         7,
         {s("InternalMessage", "InternalMessageListViewController"),
          s("InternalMessage", "CGChatWithTerminalViewController")}},
        {"parent", 5, 1, 7, {}},
        {"parent", 11, 1, 7, {}},
        {"parent", 18, 1, 7, {}},
        {"parent", 0, 1, 7, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.user << " type " << c.type << " get_type " << c.getType
                                        << " original_id " << c.originalId);
        logIn(QString::fromLatin1(c.user), 0);
        showHome();
        const QVariantMap notification =
            sandbox::pushNotification(message(c.type, c.getType, 2001, c.originalId));
        receive(notification);
        EXPECT_TRUE(waitUntil([&] { return screensAboveHome() == c.screens; }))
            << screensAboveHome().join(QLatin1Char(' ')).toStdString();
        settle();
        EXPECT_EQ(screensAboveHome(), c.screens);
        EXPECT_EQ(question(), nullptr);
        const QVariantMap payload = PushRouter::payloadFromNotification(notification);
        const QList<ViewController*> stack = nav->viewControllers();
        for (qsizetype i = stack.indexOf(home.data()) + 1; i < stack.size(); ++i) {
            EXPECT_EQ(qobject_cast<BaseScreen*>(stack.at(i))->userinfo(), payload);
        }
        ASSERT_FALSE(homePayloads.isEmpty());
        EXPECT_EQ(homePayloads.last(), payload);
    }
}

TEST_F(PushRoutingTest, StackReturnsToHomeAndSkipsStepsAlreadyOnTopOrNotBuilt)
{
    logIn(QStringLiteral("parent"), 0);
    const QString list = sceneName("GGHomework", "CGHomeworkViewController");
    const QString detail = sceneName("Homework", "HomeworkDetailsVC");

    // The homework list is on top of the home screen: popped, then pushed again.
    showHome();
    nav->pushViewController(Storyboard::instantiate("GGHomework", "CGHomeworkViewController"),
                            false);
    nav->pushViewController(Storyboard::instantiate("Main", "ExamResultsViewController"), false);
    receive(sandbox::pushNotification(message(3, 1)));
    EXPECT_TRUE(waitUntil([&] {
        return screensAboveHome() == QStringList{list, detail};
    })) << screensAboveHome().join(QLatin1Char(' ')).toStdString();

    // No home screen: the stack stays; the list already on top is not pushed a second time.
    nav->setViewControllers({nav->viewControllers().first(),
                             Storyboard::instantiate("GGHomework", "CGHomeworkViewController")});
    receive(sandbox::pushNotification(message(3, 1)));
    EXPECT_TRUE(waitUntil([&] {
        return screensAboveHome() == QStringList{list, detail};
    })) << screensAboveHome().join(QLatin1Char(' ')).toStdString();

    // A detail screen that is not built yet: the list opens alone.
    showHome();
    Storyboard::registerScene(QStringLiteral("Homework"), QStringLiteral("HomeworkDetailsVC"), {});
    receive(sandbox::pushNotification(message(3, 1)));
    EXPECT_TRUE(waitUntil([&] { return screensAboveHome() == QStringList{list}; }))
        << screensAboveHome().join(QLatin1Char(' ')).toStdString();
}

TEST_F(PushRoutingTest, MessageForAnotherIdentityAsksBeforeTheLightSwitch)
{
    // "multi" is a teacher (row 0) and the parent of child 2003 (row 1) at school 1.
    logIn(QStringLiteral("multi"), 0);
    const QString list = sceneName("GGHomework", "CGHomeworkViewController");
    const QString detail = sceneName("Homework", "HomeworkDetailsVC");
    const QVariantMap notification = sandbox::pushNotification(message(3, 1, 2003));

    // Declined: the stack returns to the home screen, nothing opens, nothing changes.
    showHome();
    nav->pushViewController(Storyboard::instantiate("Main", "ExamResultsViewController"), false);
    receive(notification);
    ASSERT_TRUE(waitUntil([] { return question() != nullptr; }));
    EXPECT_TRUE(screensAboveHome().isEmpty());
    answer(question(), "cancelButton");
    settle();
    EXPECT_TRUE(screensAboveHome().isEmpty());
    EXPECT_EQ(BaseUser::shareInstance().selectedIndexPath()->row, 0);

    // Accepted: the parent identity of that child becomes current, the teacher's selections
    // and class caches are emptied, the parent's rights are loaded, then the screens open.
    TeacherSharedSelections::shareInstance().setDailyCurrentDate(QDateTime::currentDateTime());
    HomeworkListsHolder::shareInstance().setAllClass(
        QVariantList{QVariantMap{{"group_name", "一"}}});
    receive(notification);
    ASSERT_TRUE(waitUntil([] { return question() != nullptr; }));
    answer(question(), "otherButton");
    EXPECT_TRUE(waitUntil([&] {
        return screensAboveHome() == QStringList{list, detail};
    })) << screensAboveHome().join(QLatin1Char(' ')).toStdString();
    const auto identity = BaseUser::shareInstance().userIdentity();
    EXPECT_EQ(PushRouter::integerValue(identity->user_type()), 1);
    EXPECT_EQ(PushRouter::integerValue(identity->uid_child()), 2003);
    EXPECT_EQ(BaseUser::unSaveBaseUser()->selectedIndexPath()->row, 1); // saved
    EXPECT_FALSE(TeacherSharedSelections::shareInstance().dailyCurrentDate().has_value());
    EXPECT_FALSE(HomeworkListsHolder::shareInstance().allClass().has_value());
    EXPECT_TRUE(waitUntil([] { return BaseUser::shareInstance().permissionModel() != nullptr; }));

    // No identity of the account matches: the screens open under the current one.
    showHome();
    receive(sandbox::pushNotification(message(3, 1, 9999)));
    ASSERT_TRUE(waitUntil([] { return question() != nullptr; }));
    answer(question(), "otherButton");
    EXPECT_TRUE(waitUntil([&] { return screensAboveHome() == QStringList{list, detail}; }));
    EXPECT_EQ(BaseUser::shareInstance().selectedIndexPath()->row, 1);

    // Logged out while the question was open: "确定" opens nothing for nobody.
    logIn(QStringLiteral("multi"), 0);
    showHome();
    receive(notification);
    ASSERT_TRUE(waitUntil([] { return question() != nullptr; }));
    BaseUser::resetForTesting();
    answer(question(), "otherButton");
    settle();
    EXPECT_TRUE(screensAboveHome().isEmpty());
}

// A message type without screens still returns the stack to the home screen, and one for
// another identity still asks, although no screen follows.
TEST_F(PushRoutingTest, ATypeWithoutScreensReturnsHomeAndStillAsks)
{
    logIn(QStringLiteral("multi"), 0);
    for (const int type : {5, 11, 18}) {
        SCOPED_TRACE(type);
        showHome();
        nav->pushViewController(Storyboard::instantiate("Main", "ExamResultsViewController"),
                                false);
        receive(sandbox::pushNotification(message(type, 0, 0)));
        EXPECT_TRUE(waitUntil([&] { return screensAboveHome().isEmpty(); }));
        settle();
        EXPECT_EQ(question(), nullptr) << "meant for this teacher";

        receive(sandbox::pushNotification(message(type, 1, 2003)));
        ASSERT_TRUE(waitUntil([] { return question() != nullptr; }));
        answer(question(), "cancelButton");
        settle();
        EXPECT_TRUE(screensAboveHome().isEmpty());
    }
}

TEST_F(PushRoutingTest, TeacherMessageSwitchesToTheTeacherOfThatSchool)
{
    logIn(QStringLiteral("multi"), 1); // the parent identity
    showHome();
    receive(sandbox::pushNotification(message(12, 0)));
    ASSERT_TRUE(waitUntil([] { return question() != nullptr; }));
    answer(question(), "otherButton");
    EXPECT_TRUE(waitUntil([&] {
        return screensAboveHome() ==
               QStringList{sceneName("TeacherAskForLeaveSB", "TeacherAskForLeaveListController"),
                           sceneName("TeacherAskForLeaveSB", "TeacherAskForLeaveDetailController")};
    }));
    EXPECT_EQ(BaseUser::shareInstance().selectedIndexPath()->row, 0);
}

TEST_F(PushRoutingTest, GrowthRecordsOpenForAnyIdentityWithoutAsking)
{
    const QStringList growth{sceneName("GrowthProcess", "GrowthProcessMainViewController"),
                             sceneName("GrowthProcess", "CGProcess_noReadViewController")};
    for (int type : {14, 16}) {
        SCOPED_TRACE(type);
        logIn(QStringLiteral("multi"), 0);
        showHome();
        receive(sandbox::pushNotification(message(type, 1, 2003)));
        EXPECT_TRUE(waitUntil([&] { return screensAboveHome() == growth; }));
        EXPECT_EQ(question(), nullptr);
        EXPECT_EQ(BaseUser::shareInstance().selectedIndexPath()->row, 0);
    }

    // A "mes" holding only its type is enough for these.
    showHome();
    receive({{QStringLiteral("mes"), QStringLiteral("14")}});
    EXPECT_TRUE(waitUntil([&] { return screensAboveHome() == growth; }));
    EXPECT_EQ(qobject_cast<BaseScreen*>(nav->topViewController())->userinfo(),
              (QVariantMap{{"msgType", "14"}}));
}

TEST_F(PushRoutingTest, NothingOpensInFrontOrWithoutTypeOrIdentity)
{
    logIn(QStringLiteral("parent"), 0);
    showHome();

    // In front: only the home screen hears of it.
    Application::sharedApplication().setApplicationStateForTesting(Application::State::Active);
    receive(sandbox::pushNotification(message(3, 1)));
    settle();
    EXPECT_TRUE(screensAboveHome().isEmpty());
    ASSERT_EQ(homePayloads.size(), 1);
    EXPECT_EQ(homePayloads.last().value("msgType"), QVariant("3"));

    // Not in front, but no message type, or nobody logged in.
    Application::sharedApplication().setApplicationStateForTesting(Application::State::Inactive);
    receive({{QStringLiteral("aps"), QVariantMap{}}});
    settle();
    BaseUser::resetForTesting();
    receive(sandbox::pushNotification(message(3, 1)));
    settle();
    EXPECT_TRUE(screensAboveHome().isEmpty());
    EXPECT_EQ(question(), nullptr);
    EXPECT_EQ(homePayloads.size(), 3);
}

// A push that cannot be read opens nothing and asks nothing: no question to switch to an
// identity it cannot name.
TEST_F(PushRoutingTest, MalformedMessagesAreDroppedWithoutAQuestion)
{
    logIn(QStringLiteral("parent"), 0);
    showHome();
    for (const char* mes : {"garbage", "3,x,y,z", "99,1,1,1002,2001,1,7", "3,1,abc,1002,2001,1,7",
                            "3,1,1,1002,2001", "3,1,1,1002,,1,7", "2.5,1,1,1002,2001,1,7"}) {
        SCOPED_TRACE(mes);
        receive({{QStringLiteral("mes"), QString::fromLatin1(mes)}});
        settle();
        EXPECT_EQ(question(), nullptr);
        EXPECT_TRUE(screensAboveHome().isEmpty());
    }
    // A well-formed message for another child still asks.
    receive(sandbox::pushNotification(message(3, 1, 9999)));
    ASSERT_TRUE(waitUntil([] { return question() != nullptr; }));
    answer(question(), "cancelButton");
}

// A burst of opened messages (a backlog delivered again, say): each would return to the home
// screen and cover the screens of the one before, so only the last one's screens open, once.
TEST_F(PushRoutingTest, ABurstOpensOnlyItsLastMessageOnce)
{
    logIn(QStringLiteral("parent"), 0);
    showHome();
    int pushes = 0;
    qsizetype depth = nav->viewControllers().size();
    QObject::connect(nav, &NavigationController::viewControllersChanged, nav, [&] {
        pushes += nav->viewControllers().size() > depth ? 1 : 0;
        depth = nav->viewControllers().size();
    });
    const QStringList screens{sceneName("GGHomework", "CGHomeworkViewController"),
                              sceneName("Homework", "HomeworkDetailsVC")};
    const auto originalOnTop = [this] {
        return qobject_cast<BaseScreen*>(nav->topViewController())->userinfo().value("original_id");
    };

    constexpr int kBurst = 30;
    for (int i = 1; i <= kBurst; ++i) {
        receive(sandbox::pushNotification(message(3, 1, 2001, i)));
    }
    // One that cannot be routed does not take the waiting one's place.
    receive({{QStringLiteral("mes"), QStringLiteral("garbage")}});
    ASSERT_TRUE(waitUntil([&] { return screensAboveHome() == screens; }));
    settle();
    EXPECT_EQ(pushes, 2);
    EXPECT_EQ(originalOnTop(), QVariant(QString::number(kBurst)));
    EXPECT_EQ(homePayloads.size(), kBurst + 1); // the home screen hears of every one

    // The next message after the burst is routed as usual.
    receive(sandbox::pushNotification(message(3, 1, 2001, 99)));
    EXPECT_TRUE(waitUntil([&] { return originalOnTop() == QVariant("99"); }));
    EXPECT_EQ(screensAboveHome(), screens);
    EXPECT_EQ(pushes, 4);
}

TEST_F(PushRoutingTest, LaunchFromANotificationRoutesItUnderTheRestoredSession)
{
    // The saved session of "multi" as its teacher identity; the message is for its child.
    logIn(QStringLiteral("multi"), 0);
    BaseUser::saveBaseUser();
    BaseUser::resetForTesting();
    PushClient::resetForTesting();
    auto& defaults = UserDefaults::standardUserDefaults();
    defaults.removeObjectForKey(QStringLiteral("lumapost.push.unRegistered"));
    Connector::setVersionHost(QStringLiteral("127.0.0.1:%1").arg(server.httpPort()));
    const QString savedVersion = QCoreApplication::applicationVersion();
    QCoreApplication::setApplicationVersion(QStringLiteral("1.0.0.0"));
    AppDelegate::setLaunchWaitMs(0);
    AppDelegate::setInstallsCrashHandlers(false);
    const auto restore = qScopeGuard([&] {
        if (auto observer = connectorNetworkStatusObserver()) {
            observer->stopObserver();
        }
        PushClient::resetForTesting();
        defaults.removeObjectForKey(QStringLiteral("com.BaseUser"));
        QCoreApplication::setApplicationVersion(savedVersion);
    });

    const QVariantMap notification = sandbox::pushNotification(message(3, 1, 2003));
    {
        AppDelegate delegate;
        ASSERT_TRUE(delegate.didFinishLaunchingWithOptions(
            {{AppDelegate::launchOptionsRemoteNotificationKey(), notification}}));
        // Handed over at once; routed a moment later, once the session has been restored.
        EXPECT_EQ(PushClient::lastReceivedNotification(), notification);
        ASSERT_EQ(homePayloads.size(), 1);
        EXPECT_EQ(homePayloads.last(), PushRouter::payloadFromNotification(notification));
        EXPECT_TRUE(waitUntil([] { return question() != nullptr; }));
        answer(question(), "cancelButton");
        settle();
        // A launch from a notification asks for no registration; the next login does.
        EXPECT_FALSE(PushClient::isRegisteredForRemoteNotifications());
    }

    // Launch options without a notification: an empty payload, nothing routed.
    homePayloads.clear();
    AppDelegate delegate;
    ASSERT_TRUE(delegate.didFinishLaunchingWithOptions({{QStringLiteral("url"), "x"}}));
    settle();
    ASSERT_EQ(homePayloads.size(), 1);
    EXPECT_TRUE(homePayloads.last().isEmpty());
    EXPECT_EQ(question(), nullptr);
}

TEST_F(PushRoutingTest, SandboxPushReachesTheAppDelegateOverThePushLayer)
{
    // The sandbox finds the app's socket from its profile folder alone.
    EXPECT_EQ(sandbox::pushSocketName(AppPaths::dataDir()), PushClient::socketName());

    PushClient::resetForTesting();
    AppDelegate delegate;
    delegate.startPushService();
    ASSERT_TRUE(PushClient::isListening());
    logIn(QStringLiteral("parent"), 0);

    ASSERT_TRUE(sandbox::sendPush(sandbox::pushSocketName(AppPaths::dataDir()), message(8, 1)));
    EXPECT_TRUE(waitUntil([&] { return !homePayloads.isEmpty(); }));
    EXPECT_EQ(PushClient::lastReceivedNotification().value("mes"), QVariant("8,1,1,1002,2001,1,7"));
    ASSERT_FALSE(homePayloads.isEmpty());
    EXPECT_EQ(homePayloads.last().value("original_id"), QVariant("7"));

    // The window in front: a push is only counted, one the user opened from outside is routed
    // (for another identity here, so the question shows that routing ran).
    settle(); // the routing of the push above has run
    Application::sharedApplication().setApplicationStateForTesting(Application::State::Active);
    logIn(QStringLiteral("multi"), 0);
    const QString socket = sandbox::pushSocketName(AppPaths::dataDir());
    ASSERT_TRUE(sandbox::sendPush(socket, message(3, 1, 2003)));
    EXPECT_TRUE(waitUntil([&] { return homePayloads.size() == 2; }));
    settle();
    EXPECT_EQ(question(), nullptr);
    ASSERT_TRUE(sandbox::sendPush(socket, message(3, 1, 2003), true));
    EXPECT_TRUE(waitUntil([] { return question() != nullptr; }));
    ASSERT_EQ(homePayloads.size(), 3);
    EXPECT_EQ(homePayloads.last().value("uid_child_get"), QVariant("2003"));
    EXPECT_FALSE(PushClient::isHandingOverOpenedNotification());
    PushClient::resetForTesting();
}

} // namespace
