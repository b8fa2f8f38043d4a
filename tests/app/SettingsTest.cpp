// The settings screen against the in-process sandbox: the service switches read for the
// logged-in account at every opening and kept per account, switch changes sent and kept
// whatever the answer, the version check, and the logout that empties the session, caches and
// selections.
#include "app/SeedSession.h"
#include "app/settings/SettingCell.h"
#include "app/settings/SettingsScenes.h"
#include "app/settings/SettingsScreen.h"
#include "net/Client.h"
#include "net/Connector.h"
#include "net/GateTransport.h"
#include "platform/AppPaths.h"
#include "platform/AppWindow.h"
#include "platform/Application.h"
#include "platform/Archive.h"
#include "platform/NavigationController.h"
#include "platform/NotificationCenter.h"
#include "platform/Storyboard.h"
#include "platform/UserDefaults.h"
#include "sandbox/SandboxServer.h"
#include "sandbox/SeedData.h"
#include "sandbox/SeedHandlers.h"
#include "session/BaseUser.h"
#include "session/HomeworkListsHolder.h"
#include "session/SubjectCache.h"
#include "session/TeacherSharedSelections.h"
#include "support/AlertTexts.h"
#include "support/HeldReply.h"
#include "support/Lookup.h"
#include "support/RestartedRun.h"
#include "support/SandboxScreenFixture.h"
#include "support/ScreenTestEvents.h"
#include "support/TestSupport.h"
#include "uicore/AlertPresenter.h"
#include "uicore/ProgressOverlay.h"
#include "write/PressJournal.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QMouseEvent>
#include <atomic>
#include <gtest/gtest.h>
#include <memory>

using testsupport::waitUntil;

namespace
{

// The alert up with that message: for questions, which stay until answered.
AlertView* alertNamed(const QString& message)
{
    AlertView* found = nullptr;
    // Generous: under the sanitizers on a busy machine a reply can take seconds.
    waitUntil(
        [&] {
            for (AlertView* item : AlertPresenter::shareInstance().alertViews()) {
                if (item->name() == message || item->text() == message) {
                    found = item;
                    return true;
                }
            }
            return false;
        },
        15000);
    return found;
}

void clickButton(AlertView* alert, const QString& title)
{
    for (QAbstractButton* button : alert->buttons()) {
        if (button->text() == title) {
            button->click();
            return;
        }
    }
    ADD_FAILURE() << "no button " << title.toStdString();
}

// The device's own keys and the two accounts' service switches the tests use.
const QStringList kDeviceKeys = {"frist",
                                 "Is_Open_Sound",
                                 "Is_Open_Shake",
                                 "Is_Open_Push_1001",
                                 "Is_Open_PhoneNumber_1001",
                                 "Is_Open_Push_1003",
                                 "Is_Open_PhoneNumber_1003"};

class SettingsTest : public SandboxScreenFixture
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(startSandbox());
        UserDefaults& defaults = UserDefaults::standardUserDefaults();
        for (const QString& key : kDeviceKeys) {
            defaults.removeObjectForKey(key);
        }
        registerSettingsScenes();
        logInAsTeacher();
    }

    void TearDown() override
    {
        waitForRequests();
        delete window;
        stopSandbox();
    }

    static void logInAsTeacher() { logInAs(QStringLiteral("teacher")); }

    // The account logged in with its first identity chosen.
    static void logInAs(const QString& user)
    {
        const sandbox::SeedData seed;
        const auto account = seedsession::logIn(seed, user);
        ASSERT_TRUE(account.has_value());
        BaseUser& session = BaseUser::shareInstance();
        session.setBaseInfo(UserBaseInfo::fromDictionary(seed.baseInfo(account->userId)));
        session.setSelectedIndexPath(IndexPath{0, 0});
        BaseUser::saveBaseUser();
    }

    // A window whose stack holds a stand-in for the login form and the settings screen.
    SettingsScreen* openSettings()
    {
        delete window;
        root = new ViewController;
        auto* settings = static_cast<SettingsScreen*>(
            Storyboard::instantiate("Setting", "SettingViewController"));
        nav = new NavigationController(root);
        nav->pushViewController(settings, false);
        window = new AppWindow;
        window->setRootViewController(nav);
        window->show();
        Application::sharedApplication().setKeyWindow(window);
        waitUntil([settings] { return settings->switchWithTag(SettingsScreen::kPushTag); });
        return settings;
    }

    QList<QVariantMap> contextsOf(int command2) const
    {
        QList<QVariantMap> contexts;
        for (const sandbox::RecordedRequest& request : server.receivedRequests()) {
            if (request.json.value("command").toInt() == 3 &&
                request.json.value("command2").toInt() == command2) {
                contexts.append(request.json.value("context").toMap());
            }
        }
        return contexts;
    }

    static QVariant stored(const QString& key)
    {
        return UserDefaults::standardUserDefaults().objectForKey(key);
    }

    void tapRow(SettingsScreen* settings, const IndexPath& indexPath)
    {
        TableView* table = settings->tableView();
        TableViewCell* cell = table->cellForRow(indexPath);
        ASSERT_NE(cell, nullptr);
        screentest::click(table->viewport(), cell->mapTo(table->viewport(), cell->rect().center()));
    }

    AppWindow* window = nullptr;
    NavigationController* nav = nullptr;
    ViewController* root = nullptr;
};

TEST_F(SettingsTest, EveryOpeningAsksTheServiceAndAFailedReadKeepsTheLastKnownState)
{
    // The service has push off and the phone number public.
    server.setHandler(3, 14, [](const QVariantMap&) { return QVariantMap{{"getting", 0}}; });
    SettingsScreen* settings = openSettings();
    ASSERT_TRUE(waitUntil([] {
        return stored("Is_Open_Push_1001").isValid() &&
               stored("Is_Open_PhoneNumber_1001").isValid();
    }));
    EXPECT_EQ(contextsOf(14).value(0).value("uid").toString(), QStringLiteral("1001"));
    EXPECT_EQ(contextsOf(15).size(), 1);
    EXPECT_FALSE(stored("Is_Open_Push_1001").toBool());
    EXPECT_TRUE(stored("Is_Open_PhoneNumber_1001").toBool());
    EXPECT_TRUE(stored("Is_Open_Sound").toBool());
    EXPECT_TRUE(stored("Is_Open_Shake").toBool());
    EXPECT_EQ(stored("frist").toString(), QStringLiteral("frist"));
    EXPECT_TRUE(waitUntil([&] {
        return !settings->switchWithTag(SettingsScreen::kPushTag)->showsOn() &&
               settings->switchWithTag(SettingsScreen::kPhoneNumberTag)->showsOn();
    }));

    // Second opening: the service is asked again and holds what it says (push turned on
    // elsewhere); sound and vibration follow the device.
    waitUntil(seedsession::requestsIdle);
    server.clearRecords();
    server.setHandler(3, 14, [](const QVariantMap&) { return QVariantMap{{"getting", 1}}; });
    UserDefaults::standardUserDefaults().setBool(false, QStringLiteral("Is_Open_Sound"));
    settings = openSettings();
    EXPECT_TRUE(
        waitUntil([&] { return settings->switchWithTag(SettingsScreen::kPushTag)->showsOn(); }));
    waitUntil(seedsession::requestsIdle);
    EXPECT_EQ(contextsOf(14).size(), 1);
    EXPECT_EQ(contextsOf(15).size(), 1);
    EXPECT_TRUE(stored("Is_Open_Push_1001").toBool());
    EXPECT_FALSE(settings->switchWithTag(SettingsScreen::kSoundTag)->showsOn());
    EXPECT_TRUE(settings->switchWithTag(SettingsScreen::kShakeTag)->showsOn());

    // Both reads fail: the switches show what the account last knew and nothing is stored.
    server.clearRecords();
    server.queueMisbehaviour(sandbox::Misbehaviour::CloseEarly);
    server.queueMisbehaviour(sandbox::Misbehaviour::CloseEarly);
    settings = openSettings();
    ASSERT_TRUE(waitUntil([this] { return contextsOf(14).size() + contextsOf(15).size() == 2; }));
    waitUntil(seedsession::requestsIdle);
    EXPECT_TRUE(stored("Is_Open_Push_1001").toBool());
    EXPECT_TRUE(settings->switchWithTag(SettingsScreen::kPushTag)->showsOn());
    EXPECT_TRUE(settings->switchWithTag(SettingsScreen::kPhoneNumberTag)->showsOn());
    AlertPresenter::shareInstance().removeAllObject();
}

TEST_F(SettingsTest, ASecondAccountOnTheDeviceSeesItsOwnSettings)
{
    const auto phoneSwitchShows = [](SettingsScreen* settings, bool on) {
        return waitUntil([=] {
            PictureSwitch* toggle = settings->switchWithTag(SettingsScreen::kPhoneNumberTag);
            return toggle && toggle->showsOn() == on;
        });
    };
    // The first account hides its phone number and logs out.
    logInAs(QStringLiteral("multi"));
    SettingsScreen* settings = openSettings();
    ASSERT_TRUE(phoneSwitchShows(settings, true));
    waitUntil(seedsession::requestsIdle);
    screentest::click(settings->switchWithTag(SettingsScreen::kPhoneNumberTag));
    ASSERT_TRUE(waitUntil([] {
        return stored("Is_Open_PhoneNumber_1003").isValid() &&
               !stored("Is_Open_PhoneNumber_1003").toBool();
    }));
    waitUntil(seedsession::requestsIdle);
    BaseUser::clearBaseUser();

    // The second account's switch is asked for that account and shows its own state.
    server.clearRecords();
    logInAsTeacher();
    settings = openSettings();
    EXPECT_TRUE(phoneSwitchShows(settings, true));
    ASSERT_TRUE(waitUntil([this] { return contextsOf(15).size() == 1; }));
    EXPECT_EQ(contextsOf(15).at(0).value("uid").toString(), QStringLiteral("1001"));
    EXPECT_TRUE(stored("Is_Open_PhoneNumber_1001").toBool());
    waitUntil(seedsession::requestsIdle);

    // And the first account, back, finds its choice.
    BaseUser::clearBaseUser();
    logInAs(QStringLiteral("multi"));
    settings = openSettings();
    EXPECT_TRUE(phoneSwitchShows(settings, false));
}

TEST_F(SettingsTest, SwitchChangesAreSentAndKeptWhateverTheAnswer)
{
    struct Case {
        int tag;
        int command2; // 0: kept on the device only
        const char* field;
        const char* key;
        bool failRequest;
    };
    const Case cases[] = {
        {SettingsScreen::kPhoneNumberTag, 13, "tel_published", "Is_Open_PhoneNumber_1001", false},
        {SettingsScreen::kPushTag, 12, "getting", "Is_Open_Push_1001", true},
        {SettingsScreen::kSoundTag, 0, nullptr, "Is_Open_Sound", false},
        {SettingsScreen::kShakeTag, 0, nullptr, "Is_Open_Shake", false},
    };
    SettingsScreen* settings = openSettings();
    ASSERT_TRUE(waitUntil([] {
        return stored("Is_Open_Push_1001").isValid() &&
               stored("Is_Open_PhoneNumber_1001").isValid();
    }));
    waitUntil(seedsession::requestsIdle);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        ASSERT_TRUE(stored(c.key).toBool()); // every switch starts on here
        server.clearRecords();
        if (c.failRequest) {
            server.queueMisbehaviour(sandbox::Misbehaviour::CloseEarly);
        }
        PictureSwitch* toggle = settings->switchWithTag(c.tag);
        ASSERT_NE(toggle, nullptr);
        screentest::click(toggle);
        EXPECT_TRUE(waitUntil([&] { return !stored(c.key).toBool(); }));
        EXPECT_FALSE(toggle->showsOn());
        waitUntil(seedsession::requestsIdle);
        if (c.command2) {
            ASSERT_EQ(contextsOf(c.command2).size(), 1);
            EXPECT_EQ(testsupport::entry(contextsOf(c.command2).at(0), c.field).toInt(), 0);
        } else {
            EXPECT_TRUE(server.receivedRequests().isEmpty());
        }
        AlertPresenter::shareInstance().removeAllObject();
    }
}

// A change the service takes only after its reply wait, while a settings screen opened since
// reads the setting before the change landed: that screen shows the change still open rather
// than the state the read answers, and the account keeps the change once it lands.
TEST_F(SettingsTest, AChangeStillOpenIsWhatAScreenOpenedSinceShowsAndKeeps)
{
    SettingsScreen* settings = openSettings();
    ASSERT_TRUE(waitUntil([] { return stored("Is_Open_PhoneNumber_1001").toBool(); }));
    waitUntil(seedsession::requestsIdle);
    testsupport::HeldReply set(server, 3, 13);
    GateTransport::setTimeoutsForTesting(gateframes::kDefaultConnectTimeoutMs, 1500);
    screentest::click(settings->switchWithTag(SettingsScreen::kPhoneNumberTag));
    ASSERT_TRUE(waitUntil([&] { return set.arrived() && seedsession::requestsIdle(); }));
    AlertPresenter::shareInstance().removeAllObject();

    // Opened again while the service still holds the change: its read answers the old state.
    settings = openSettings();
    ASSERT_TRUE(waitUntil([&] { return contextsOf(15).size() >= 2; }));
    waitUntil(seedsession::requestsIdle);
    EXPECT_FALSE(settings->switchWithTag(SettingsScreen::kPhoneNumberTag)->showsOn());
    set.release();
    waitUntil(seedsession::requestsIdle);
    testsupport::processEventsFor(100);
    EXPECT_FALSE(settings->switchWithTag(SettingsScreen::kPhoneNumberTag)->showsOn());
    EXPECT_FALSE(stored("Is_Open_PhoneNumber_1001").toBool());
    EXPECT_EQ(contextsOf(13).size(), 1);
    GateTransport::setTimeoutsForTesting(gateframes::kDefaultConnectTimeoutMs,
                                         gateframes::kDefaultReplyTimeoutMs);
    AlertPresenter::shareInstance().removeAllObject();
}

// The switch flipped back and forth while its first change is still open (the service holds it
// past its reply wait): nothing more goes until that change has ended, then only the last
// state, so that the service keeps what the switch shows. The lost answer is told as of unknown
// outcome, never as failed.
TEST_F(SettingsTest, ASwitchFlippedAgainWhileItsChangeIsOpenSendsTheLastStateAfterIt)
{
    SettingsScreen* settings = openSettings();
    ASSERT_TRUE(waitUntil([] { return stored("Is_Open_PhoneNumber_1001").toBool(); }));
    waitUntil(seedsession::requestsIdle);
    server.clearRecords();
    testsupport::HeldReply set(server, 3, 13);
    GateTransport::setTimeoutsForTesting(gateframes::kDefaultConnectTimeoutMs, 1500);
    PictureSwitch* toggle = settings->switchWithTag(SettingsScreen::kPhoneNumberTag);
    screentest::click(toggle); // off
    ASSERT_TRUE(waitUntil([&] { return set.arrived(); }));
    EXPECT_EQ(ProgressOverlay::visibleCount(), 0) << "the page takes the other switches meanwhile";
    ASSERT_TRUE(testsupport::alertWasShown(QStringLiteral("未收到答复，无法确认是否已提交成功")));
    EXPECT_FALSE(testsupport::alertTexts().join(QString()).contains(QStringLiteral("失败")));
    AlertPresenter::shareInstance().removeAllObject();

    screentest::click(toggle); // on
    screentest::click(toggle); // off
    screentest::click(toggle); // on
    testsupport::processEventsFor(300);
    EXPECT_EQ(set.count(), 1);
    EXPECT_TRUE(toggle->showsOn());

    set.release();
    ASSERT_TRUE(
        waitUntil([&] { return contextsOf(13).size() == 2 && seedsession::requestsIdle(); }));
    EXPECT_EQ(contextsOf(13).at(0).value("tel_published").toInt(), 0);
    EXPECT_EQ(contextsOf(13).at(1).value("tel_published").toInt(), 1);
    testsupport::processEventsFor(100);
    EXPECT_TRUE(toggle->showsOn());
    EXPECT_TRUE(stored("Is_Open_PhoneNumber_1001").toBool());

    // The service keeps the last state: a screen opened now reads it.
    UserDefaults::standardUserDefaults().setBool(false, "Is_Open_PhoneNumber_1001");
    settings = openSettings();
    EXPECT_TRUE(waitUntil([&] {
        return settings->switchWithTag(SettingsScreen::kPhoneNumberTag)->showsOn() &&
               seedsession::requestsIdle();
    }));
    GateTransport::setTimeoutsForTesting(gateframes::kDefaultConnectTimeoutMs,
                                         gateframes::kDefaultReplyTimeoutMs);
    AlertPresenter::shareInstance().removeAllObject();
}

// The alert that a change's answer was lost, left up, goes once the setting is answered: by the
// change's own late answer, or by a later change saved after it, also over 设置 opened again.
// Standing on, it would tell of an unknown outcome that the service has since settled.
TEST_F(SettingsTest, AnUnknownOutcomeAlertGoesOnceTheSettingIsAnswered)
{
    const QString unknown = QStringLiteral("未收到答复，无法确认是否已提交成功");
    GateTransport::setTimeoutsForTesting(gateframes::kDefaultConnectTimeoutMs, 1500);
    for (const bool changedAgain : {false, true}) {
        SCOPED_TRACE(changedAgain ? "a later change saved" : "its own late answer");
        SettingsScreen* settings = openSettings();
        ASSERT_TRUE(waitUntil([] { return stored("Is_Open_PhoneNumber_1001").isValid(); }));
        waitUntil(seedsession::requestsIdle);
        server.clearRecords();
        const int before = contextsOf(13).size();
        testsupport::HeldReply set(server, 3, 13);
        screentest::click(settings->switchWithTag(SettingsScreen::kPhoneNumberTag));
        ASSERT_TRUE(testsupport::alertWasShown(unknown));
        if (changedAgain) {
            screentest::click(settings->switchWithTag(SettingsScreen::kPhoneNumberTag));
            // 设置 opened again from the screen below.
            nav->popViewController(false);
            settings = static_cast<SettingsScreen*>(
                Storyboard::instantiate("Setting", "SettingViewController"));
            nav->pushViewController(settings, false);
        }
        EXPECT_TRUE(testsupport::alertTexts().contains(unknown));

        set.release();
        ASSERT_TRUE(waitUntil([&] {
            return contextsOf(13).size() == before + (changedAgain ? 2 : 1) &&
                   seedsession::requestsIdle();
        }));
        EXPECT_TRUE(waitUntil([&] { return !testsupport::alertTexts().contains(unknown); }));
        AlertPresenter::shareInstance().removeAllObject();
    }
    GateTransport::setTimeoutsForTesting(gateframes::kDefaultConnectTimeoutMs,
                                         gateframes::kDefaultReplyTimeoutMs);
}

// The program quits while the service holds a change of a switch; started again, the user
// turns the switch off and on again, and the program quits once more before the held change
// lands. Started again, the held change lands: the switch's newest change goes again at the next
// read of the setting, and the service keeps what the user set last; 设置 opened meanwhile
// shows that, not the older change that landed.
TEST_F(SettingsTest, AfterTwoQuitsTheServiceKeepsTheSwitchsNewestChange)
{
    PressJournal::setReadIntervalForTesting(200);
    SettingsScreen* settings = openSettings();
    ASSERT_TRUE(waitUntil([] { return stored("Is_Open_PhoneNumber_1001").toBool(); }));
    waitUntil(seedsession::requestsIdle);
    server.clearRecords();
    // The service holds the first change it is sent until the test lets it land.
    auto land = std::make_shared<std::atomic<bool>>(false);
    auto first = std::make_shared<std::atomic<bool>>(true);
    const sandbox::SandboxServer::Handler own = server.handler(3, 13);
    server.setHandler(3, 13, [own, land, first](const QVariantMap& request) {
        if (first->exchange(false)) {
            testsupport::holdUntil(*land, 60000);
        }
        return own(request);
    });
    const auto held = [this] {
        const QVariantMap reply =
            server.handler(3, 15)({{"context", QVariantMap{{"uid", QStringLiteral("1001")}}}});
        return reply.value("tel_published").toInt();
    };
    GateTransport::setTimeoutsForTesting(gateframes::kDefaultConnectTimeoutMs, 1500);
    screentest::click(settings->switchWithTag(SettingsScreen::kPhoneNumberTag)); // off, held
    ASSERT_TRUE(testsupport::alertWasShown(QStringLiteral("未收到答复，无法确认是否已提交成功")));
    ASSERT_TRUE(waitUntil(seedsession::requestsIdle));
    GateTransport::setTimeoutsForTesting(gateframes::kDefaultConnectTimeoutMs,
                                         gateframes::kDefaultReplyTimeoutMs);
    AlertPresenter::shareInstance().removeAllObject();

    // Started again: the service still shows the switch on. Off, then on again: each goes at
    // once, not after the held change's bound (which a busy machine must not reach before the
    // held change lands: a write never lands after its bound).
    testsupport::restartWithOpenWrites(120000);
    settings = openSettings();
    PictureSwitch* toggle = settings->switchWithTag(SettingsScreen::kPhoneNumberTag);
    ASSERT_TRUE(waitUntil([&] { return toggle->showsOn() && seedsession::requestsIdle(); }));
    screentest::click(toggle);
    screentest::click(toggle);
    ASSERT_TRUE(waitUntil([&] { return contextsOf(13).size() == 3 && seedsession::requestsIdle(); },
                          15000));
    EXPECT_EQ(contextsOf(13).at(2).value("tel_published").toInt(), 1);
    EXPECT_EQ(held(), 1);

    // Quit again before the held change lands, and started again; then it lands. 设置 opened
    // before the next read of the setting shows what the service will end holding.
    delete window;
    window = nullptr;
    PressJournal::setReadIntervalForTesting(3000);
    PressJournal::restartForTesting();
    land->store(true);
    ASSERT_TRUE(waitUntil([&] { return held() == 0; }));
    const qsizetype reads = contextsOf(15).size();
    settings = openSettings();
    ASSERT_TRUE(
        waitUntil([&] { return contextsOf(15).size() > reads && seedsession::requestsIdle(); }));
    EXPECT_TRUE(settings->switchWithTag(SettingsScreen::kPhoneNumberTag)->showsOn());
    EXPECT_TRUE(stored("Is_Open_PhoneNumber_1001").toBool());
    EXPECT_TRUE(waitUntil([&] { return contextsOf(13).size() == 4 && held() == 1; }, 10000))
        << "the newest change goes again once the older shows";
    EXPECT_EQ(contextsOf(13).last().value("tel_published").toInt(), 1);
    waitUntil(seedsession::requestsIdle);
    settings = openSettings();
    EXPECT_TRUE(waitUntil([&] {
        return settings->switchWithTag(SettingsScreen::kPhoneNumberTag)->showsOn() &&
               seedsession::requestsIdle();
    }));
    EXPECT_TRUE(stored("Is_Open_PhoneNumber_1001").toBool());
    testsupport::processEventsFor(600);
    EXPECT_EQ(held(), 1);
    EXPECT_EQ(contextsOf(13).size(), 4) << "nothing more goes once the service holds it";
    PressJournal::setReadIntervalForTesting(0);
    AlertPresenter::shareInstance().removeAllObject();
}

TEST_F(SettingsTest, VersionCheckWithTheSameVersionSaysItIsTheLatest)
{
    const QString version = QCoreApplication::applicationVersion();
    server.setVersionReply({{"version", version}});
    Connector::setVersionHost(QStringLiteral("127.0.0.1:%1").arg(server.httpPort()));
    SettingsScreen* settings = openSettings();
    EXPECT_EQ(settings->versionText(), QStringLiteral("当前版本:%1").arg(version));
    tapRow(settings, {2, 2});
    // The notice closes by itself a few milliseconds after it shows: on a slow run it can come
    // and go between two looks at the alerts up, so the presenter's record of it is read.
    EXPECT_TRUE(testsupport::alertWasShown(QStringLiteral("当前已为最新版本"), 15000));
    EXPECT_EQ(settings->versionText(), QStringLiteral("已是最新版本：%1").arg(version));
    auto* cell = static_cast<SettingCell*>(settings->tableView()->cellForRow({2, 2}));
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->valueLabel()->text(), settings->versionText());
    // The longer text is laid out again: whole, inside the row and on its middle line.
    const QRect value = cell->valueLabel()->geometry();
    EXPECT_GE(value.width(), cell->valueLabel()->sizeHint().width());
    EXPECT_LE(value.right(), cell->contentView()->rect().right());
    EXPECT_NEAR(value.center().y(), cell->contentView()->rect().center().y(), 1);
    EXPECT_EQ(stored("LastCheckedVersionKey").toString(), QStringLiteral("1.0.0.0"));
}

TEST_F(SettingsTest, LogoutEmptiesSessionCachesAndSelectionsAfterTheQuestion)
{
    TeacherSharedSelections& selections = TeacherSharedSelections::shareInstance();
    selections.setDormitoryAttendanceSaveChooseGrade(QVariantList{1, 2});
    selections.setDailyCurrentDate(QDateTime::currentDateTime());
    HomeworkListsHolder::shareInstance().setAllClass(
        QVariantList{QVariantMap{{"group_name", "一年级"}}});
    SubjectCache::shareInstance().setAll_subject(QVariantList{"语文"});
    SubjectCache::shareInstance().setQuanxia_subject(QVariantList{"数学"});
    const QString contacts = AppPaths::documentsDir() + "/TeacherPhoneCallBaseDataSource.txt";
    {
        QFile file(contacts);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(Archive::encode({{"teachers", QVariantList{"王丽"}}}));
    }
    int unregistered = 0;
    QObject observer;
    NotificationCenter::defaultCenter().addObserver(
        "unRegisterDeviceForPUSHNotificationKey", &observer,
        [&unregistered](const Notification&) { ++unregistered; });

    SettingsScreen* settings = openSettings();
    auto* logout = settings->findChild<QAbstractButton*>("logoutButton");
    ASSERT_NE(logout, nullptr);

    // "取消" changes nothing.
    logout->click();
    AlertView* question = alertNamed(QStringLiteral("确认退出当前账号！"));
    ASSERT_NE(question, nullptr);
    ASSERT_EQ(question->buttons().size(), 2);
    clickButton(question, QStringLiteral("取消"));
    waitUntil([] { return !AlertPresenter::shareInstance().isVisible(); });
    EXPECT_FALSE(BaseUser::shareInstance().tokenText().isEmpty());
    EXPECT_EQ(nav->viewControllers().size(), 2);

    logout->click();
    question = alertNamed(QStringLiteral("确认退出当前账号！"));
    ASSERT_NE(question, nullptr);
    clickButton(question, QStringLiteral("确定"));
    ASSERT_TRUE(waitUntil([this] { return nav->viewControllers().size() == 1; }));
    EXPECT_EQ(nav->topViewController(), root);
    EXPECT_TRUE(BaseUser::shareInstance().tokenText().isEmpty());
    EXPECT_EQ(BaseUser::shareInstance().userIdentity(), nullptr);
    EXPECT_FALSE(selections.dormiAttenceSaveChooseGrade().has_value());
    EXPECT_FALSE(selections.dailyCurrentDate().has_value());
    EXPECT_FALSE(HomeworkListsHolder::shareInstance().allClass().has_value());
    EXPECT_FALSE(SubjectCache::shareInstance().all_subject().has_value());
    EXPECT_FALSE(SubjectCache::shareInstance().quanxia_subject().has_value());
    QFile file(contacts);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), Archive::encode({}));
    EXPECT_EQ(unregistered, 1);
    // The device's switches survive the logout.
    EXPECT_EQ(stored("frist").toString(), QStringLiteral("frist"));
}

} // namespace
