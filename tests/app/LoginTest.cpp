// The login screen and the account screens driven as a user drives them, against the
// in-process sandbox: the three-step login chain and what it saves, refusals, the demo and
// automatic logins, and registration and password reset.
#include "app/FakeWebView.h"
#include "app/SeedSession.h"
#include "app/home/HomeScenes.h"
#include "app/home/HomeScreen.h"
#include "app/identity/IdentityChooserScreen.h"
#include "app/identity/IdentityScenes.h"
#include "app/login/AuthorizationScreen.h"
#include "app/login/ForgotPasswordScreen.h"
#include "app/login/LoginScenes.h"
#include "app/login/LoginScreen.h"
#include "app/login/NewPasswordScreen.h"
#include "app/login/RegistrationScreen.h"
#include "net/Client.h"
#include "net/Connector.h"
#include "net/GateFrames.h"
#include "net/GateTransport.h"
#include "platform/AppWindow.h"
#include "platform/Application.h"
#include "platform/Button.h"
#include "platform/NotificationCenter.h"
#include "platform/PhoneDialer.h"
#include "platform/UserDefaults.h"
#include "sandbox/SandboxServer.h"
#include "sandbox/SeedData.h"
#include "sandbox/SeedHandlers.h"
#include "session/BaseUser.h"
#include "support/AlertTexts.h"
#include "support/HeldReply.h"
#include "support/Lookup.h"
#include "support/RestartedRun.h"
#include "support/SandboxScreenFixture.h"
#include "support/ScreenTestEvents.h"
#include "support/TestSupport.h"
#include "support/UserTyping.h"
#include "support/WriteMessages.h"
#include "ui/AppNavigationController.h"
#include "uicore/AlertPresenter.h"
#include "uicore/ProgressOverlay.h"
#include "write/PressJournal.h"
#include "write/WriteFlow.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <atomic>
#include <gtest/gtest.h>
#include <memory>
#include <mutex>

using testsupport::processEventsFor;
using testsupport::waitUntil;

namespace
{

// Key input as the keyboard delivers it.
void keyClick(QWidget* w, int key, const QString& text = QString())
{
    // sendEvent() delivers synchronously and leaves ownership with the caller, so both events can
    // live on the stack. By the time this returns the widget has handled the press and the
    // release.
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &release);
}

// Sends one press and release for each character, straight to the given widget. An empty text
// sends nothing, so a caller that wants an emptied field has to clear it first, as type() does.
void keyClicks(QWidget* w, const QString& text)
{
    for (QChar c : text) {
        // The key code of a letter is counted from Key_A: 'c' becomes 'C', which is 2 past 'A', so
        // Key_C. Digits and signs such as '_' go as Key_unknown, and the field takes them from the
        // event's text. The text also carries the case of a letter, as no Shift modifier is sent.
        keyClick(w, c.isLetter() ? Qt::Key_A + (c.toUpper().unicode() - 'A') : Qt::Key_unknown,
                 QString(c));
    }
}

// Runs the login screens in a window against the sandbox. showLogin() fills window, nav and login;
// logIn(), waitForTop() and openRefusedPasswordChange() work on those members, and the last of
// them calls showLogin() itself. A test that shows the login screen several times deletes the
// window after each round and sets it to null, because TearDown() deletes whatever the pointer
// still holds.
class LoginTest : public SandboxScreenFixture
{
protected:
    void SetUp() override
    {
        // Self-closing notices stay up until a test closes them, so none is missed.
        ASSERT_NO_FATAL_FAILURE(startSandbox(60000));
        // The saved user name outlives a login, so one left by an earlier test would otherwise
        // still be there when this one reads or shows it.
        UserDefaults::standardUserDefaults().removeObjectForKey(QStringLiteral("username"));
        registerLoginScenes();
        registerIdentityScenes();
        registerHomeScenes();
        // Each post of this notification adds one to registrations, which lets a test tell a login
        // that went through (1) from one that stopped half way (0). The callback captures the
        // fixture, so TearDown() has to remove the observer before the fixture goes.
        NotificationCenter::defaultCenter().addObserver(
            QStringLiteral("registerDeviceForPUSHNotificationKey"), &observer,
            [this](const Notification&) { ++registrations; });
    }

    // The order matters: requests end first, while the screens that get their answers still exist,
    // then the window goes, and the sandbox stops last. Deleting a null window is harmless, which
    // covers the tests that have already deleted theirs. The transport is reset here as well
    // because a failed assertion leaves a test before the line that puts its timeouts back.
    void TearDown() override
    {
        waitForRequests();
        NotificationCenter::defaultCenter().removeObserver(&observer);
        delete window;
        GateTransport::resetForTesting();
        stopSandbox();
    }

    // The window with the login screen as the root of its navigation stack.
    LoginScreen* showLogin()
    {
        // Overwrites all three members without deleting an earlier window. A session to be resumed
        // must be saved before this call, as the tests of the automatic login do.
        login = new LoginScreen;
        nav = new AppNavigationController(login);
        window = new AppWindow;
        window->setRootViewController(nav);
        window->show();
        Application::sharedApplication().setKeyWindow(window);
        return login;
    }

    // Replaces the field's content by key events, so that the field's own input handling sees each
    // character. With an empty text it just empties the field.
    void type(QLineEdit* field, const QString& text)
    {
        field->setFocus();
        field->clear();
        keyClicks(field, text);
    }

    // Returns as soon as the button's click has been handled; the requests run on afterwards, so
    // callers wait for a screen, an alert or idle requests. A click on a disabled button does
    // nothing.
    void logIn(const QString& user, const QString& password)
    {
        type(login->userNameTextField(), user);
        type(login->pwdTextField(), password);
        login->LoginBtn()->click();
    }

    // The new-password screen of an account whose password change the service refuses.
    NewPasswordScreen* openRefusedPasswordChange()
    {
        // Type 1 makes the screen send 3/7 for the given uid, where type 0 registers a number with
        // 3/30. The handler is replaced before the screen is pushed, so the first confirmation
        // already meets the refusal.
        showLogin();
        server.setHandler(3, 7, [](const QVariantMap&) { return QVariantMap{{"res", -1}}; });
        auto* password = new NewPasswordScreen;
        password->setInputPWDType(1);
        password->setUid(1002);
        nav->pushViewController(password, false);
        return password;
    }

    // The result of the wait is dropped and the cast made once more, so a timeout shows as a null
    // pointer. Callers have to check it before using the screen.
    template <typename Screen> Screen* waitForTop()
    {
        waitUntil([this] { return qobject_cast<Screen*>(nav->topViewController()) != nullptr; });
        return qobject_cast<Screen*>(nav->topViewController());
    }

    // Looks at the alerts that are up now, not at those already closed. It therefore relies on the
    // long closing delay from SetUp(); tests that shorten the delay to 10 ms use
    // testsupport::alertWasShown() instead. The alert stays up after a match, so a test that
    // expects the same message again removes the alerts in between.
    bool alertShown(const QString& message)
    {
        return waitUntil([&] {
            for (AlertView* item : AlertPresenter::shareInstance().alertViews()) {
                if (item->name() == message) {
                    return true;
                }
            }
            return false;
        });
    }

    // Gives the recorded requests of one command pair in the order the server lists them. Callers
    // take value(0), which is an empty map when there is no such request, so a missing request
    // fails an expectation instead of reading past the end of the list.
    QList<QVariantMap> requests(int command, int command2) const
    {
        QList<QVariantMap> found;
        for (const sandbox::RecordedRequest& r : server.receivedRequests()) {
            if (r.json.value("command").toInt() == command &&
                r.json.value("command2").toInt() == command2) {
                found.append(r.json);
            }
        }
        return found;
    }

    // A session saved by an earlier run: token and one identity of type userType, selected.
    static void saveSession(int userType)
    {
        // Fills the shared user and then saves it. The identity list has one entry and the
        // selection points at its row 0, so the session is complete as far as an automatic login
        // is concerned, and userType alone decides whether a home opens.
        BaseUser& user = BaseUser::shareInstance();
        user.setResText(1001);
        user.setTokenText(QStringLiteral("sandbox-token-1001"));
        const auto identity = UserIdentity::fromDictionary(
            {{"uid", "1001"}, {"user_type", userType}, {"school_id", 1}, {"uid_child", 2001}});
        user.setUserIndentityArr(BaseUser::IdentityList{identity});
        user.setSelectedIndexPath(IndexPath{0, 0});
        BaseUser::saveBaseUser();
    }

    // Has no behaviour of its own: it is the handle under which the notification callback is added
    // and later removed.
    QObject observer;
    std::atomic<int> registrations{0};
    // Non-null means that TearDown() still has to delete it. nav and login are set together with
    // it and are not to be used once it has been deleted, until showLogin() sets them again.
    AppWindow* window = nullptr;
    AppNavigationController* nav = nullptr;
    LoginScreen* login = nullptr;
};

TEST(LoginRules, LoginTypeFromTheUserName)
{
    // The cases sit on the edges of the rule. Letters alone give type 1 from 6 to 16 of them: 5
    // and 17 give 0. Eleven digits give 3, ten give 0. An "@" gives 2, even where the length is
    // that of a phone number, and letters mixed with digits give 0.
    const struct {
        const char* name;
        int type;
    } cases[] = {
        {"abcdef", 1},      {"abcde", 0},      {"abcdefghijklmnopq", 0},
        {"abc123", 0},      {"a@b.cn", 2},     {"abcd@ef.com", 2}, // 11 long, with "@"
        {"13800000001", 3}, {"1380000000", 0}, {"abcdefghijklmnop", 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LoginScreen::loginType(QString::fromUtf8(c.name)), c.type) << c.name;
    }
}

TEST(LoginRules, OrdinaryUserIdentitiesGoLastInTheirOrder)
{
    // The types 4, 1, 0, 4 must come out as 1, 0, 4, 4. The 1 stays ahead of the 0, so this is no
    // sort by number: the 4s move behind the others and each group keeps its order. The two 4s
    // have equal content, so the expectations compare the list's entries themselves to tell the
    // first from the last.
    BaseUser::IdentityList received;
    for (int type : {4, 1, 0, 4}) {
        received.append(UserIdentity::fromDictionary({{"user_type", type}}));
    }
    const BaseUser::IdentityList sorted = LoginScreen::sortUserIdentity(received);
    ASSERT_EQ(sorted.size(), 4);
    EXPECT_EQ(sorted[0], received[1]);
    EXPECT_EQ(sorted[1], received[2]);
    EXPECT_EQ(sorted[2], received[0]);
    EXPECT_EQ(sorted[3], received[3]);
}

TEST(LoginRules, ResultCodeMessages)
{
    // Codes with a text of their own are sampled at -1, -9 and -14. The value just below, -15, and
    // the positive ones share the general text, so an unknown code still gives the user a message.
    EXPECT_EQ(RegistrationScreen::messageForResult(-1), QStringLiteral("当前无可用帐号发放"));
    EXPECT_EQ(RegistrationScreen::messageForResult(-9), QStringLiteral("验证码验证错误"));
    EXPECT_EQ(RegistrationScreen::messageForResult(-14), QStringLiteral("不存在该应用授权"));
    for (int other : {-15, 3, 1}) {
        EXPECT_EQ(RegistrationScreen::messageForResult(other), QStringLiteral("其他错误"));
    }
}

TEST_F(LoginTest, OneIdentityLoginOpensHomeWithTheIdentitySavedAfterEachStep)
{
    showLogin();
    logIn("teacher", "123456");
    HomeScreen* home = waitForTop<HomeScreen>();
    ASSERT_NE(home, nullptr);

    // The chain is 3/1 for id and token, 3/2 for the base information and 3/3 for the identities.
    // The later two carry the uid 1001 that the first one returned.
    const QVariantMap sent = requests(3, 1).value(0).value("context").toMap();
    EXPECT_EQ(sent.value("user").toString(), "teacher");
    // The password does not travel as typed. Comparing with a literal rather than with
    // Connector::MD5Encode() makes a change in the encoding itself show up here.
    EXPECT_EQ(sent.value("pwd").toString(), "dc3949ba59abbe56e057f20f883e");
    EXPECT_EQ(sent.value("login_type").toInt(), 1);
    EXPECT_EQ(sent.value("online").toInt(), 2);
    EXPECT_EQ(requests(3, 2).value(0).value("context").toMap().value("uid").toInt(), 1001);
    EXPECT_EQ(requests(3, 3).value(0).value("context").toMap().value("uid").toInt(), 1001);

    // Reads the stored session back instead of looking at the shared instance, so the expectations
    // prove what a later start of the program would find. With a single identity the selection 0/0
    // is made without asking the user.
    const auto saved = BaseUser::unSaveBaseUser();
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->resText(), "1001");
    EXPECT_EQ(saved->tokenText(), "sandbox-token-1001");
    EXPECT_EQ(saved->selectedIndexPath(), (IndexPath{0, 0}));
    EXPECT_FALSE(saved->isFreeExperience());
    ASSERT_NE(saved->userIdentity(), nullptr);
    EXPECT_EQ(saved->userIdentity()->user_type().toInt(), 0);
    // No avatar in the reply: the default addresses are filled in.
    EXPECT_TRUE(saved->baseInfo()->img().endsWith("/images/Avatar/user_thum_img"));
    EXPECT_TRUE(
        saved->baseInfo()->img_thumbnail().endsWith("/images/Avatar/user_thum_img_thumbnail"));

    // The home screen must hold the very identity of the shared user, not one with equal content.
    EXPECT_EQ(home->userIdentity(), BaseUser::shareInstance().userIdentity());
    EXPECT_EQ(UserDefaults::standardUserDefaults().stringForKey("username"), "teacher");
    EXPECT_EQ(registrations.load(), 1);
    // The only identity's rights load at once, so the first tap on a tile is not refused.
    EXPECT_TRUE(waitUntil([] {
        const auto rights = BaseUser::shareInstance().permissionModel();
        return rights && rights->context();
    }));
}

TEST_F(LoginTest, SeveralIdentitiesOpenTheChooserWithoutASelection)
{
    showLogin();
    type(login->userNameTextField(), "multi");
    type(login->pwdTextField(), "123456");
    keyClick(login->pwdTextField(), Qt::Key_Return, "\r"); // the return key logs in
    ASSERT_NE(waitForTop<IdentityChooserScreen>(), nullptr);

    BaseUser& user = BaseUser::shareInstance();
    // The identities are known but none is selected, so the choice is left to the chooser. The
    // device registration counted below has happened all the same: it belongs to the login and
    // does not wait for a choice.
    EXPECT_FALSE(user.selectedIndexPath().has_value());
    ASSERT_TRUE(user.userIndentityArr().has_value());
    EXPECT_EQ(user.userIndentityArr()->size(), 2);
    // "multi" has five letters, one short of the six that make a user name of type 1, so the
    // request goes out with type 0 and the service still accepts it.
    EXPECT_EQ(
        testsupport::entry(requests(3, 1).value(0).value("context").toMap(), "login_type").toInt(),
        0);
    EXPECT_EQ(registrations.load(), 1);
}

TEST_F(LoginTest, AStalledIdentitiesStepLeavesIdAndTokenSavedAndTheFormShown)
{
    // Long enough for the base information's own reply on a busy machine under the sanitizers.
    GateTransport::setTimeoutsForTesting(2000, 1500);
    // The identities request, sent only after the base information has arrived, gets no
    // answer.
    server.setHandler(3, 2, [this](const QVariantMap&) {
        // Queued from inside the 3/2 handler, the stall meets the request that follows, 3/3.
        // Queued before the login it would meet 3/1, as in the test of the cancelled login, and
        // there would be no id or token to find saved.
        server.queueMisbehaviour(sandbox::Misbehaviour::Stall);
        return sandbox::SeedData().baseInfo(1002);
    });
    showLogin();
    logIn("parent", "123456");
    // The request layer reports the failure; the chain stops there.
    EXPECT_TRUE(waitUntil([] { return AlertPresenter::shareInstance().isVisible(); }, 5000));
    ASSERT_TRUE(waitUntil(seedsession::requestsIdle, 5000));

    // Each step saves what it brought: id and token from 3/1, base information from 3/2. The
    // identity list is absent rather than empty, which tells a step that did not finish from an
    // account without identities.
    const auto saved = BaseUser::unSaveBaseUser();
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->resText(), "1002");
    EXPECT_EQ(saved->tokenText(), "sandbox-token-1002");
    EXPECT_NE(saved->baseInfo(), nullptr);
    EXPECT_FALSE(saved->userIndentityArr().has_value());
    EXPECT_FALSE(saved->selectedIndexPath().has_value());
    EXPECT_EQ(nav->topViewController(), login);
    EXPECT_EQ(registrations.load(), 0);
}

TEST_F(LoginTest, RefusalsShowTheirMessageAndLeaveTheSessionAlone)
{
    showLogin();
    // The first two cases fail the form's own checks and send nothing; the third is refused by the
    // service and so costs one 3/1. The sends column keeps the two kinds apart.
    const struct {
        const char* user;
        const char* password;
        QString message;
        bool sends;
    } cases[] = {
        {"", "123456", QStringLiteral("请输入手机号！"), false},
        {"teacher", "", QStringLiteral("请输入密码！"), false},
        {"teacher", "654321", QStringLiteral("用户名或密码错误"), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        // Records are cleared before each case and alerts removed after it, so the count and the
        // message found belong to this case alone.
        server.clearRecords();
        logIn(c.user, c.password);
        EXPECT_TRUE(alertShown(c.message));
        waitUntil(seedsession::requestsIdle);
        EXPECT_EQ(requests(3, 1).size(), c.sends ? 1 : 0);
        AlertPresenter::shareInstance().removeAllObject();
    }
    // isNull() is stricter than isEmpty(): no token was ever set, not even an empty one.
    EXPECT_TRUE(BaseUser::shareInstance().tokenText().isNull());
    EXPECT_EQ(nav->topViewController(), login);
}

// A double click on 登录 logs in once: one 3/1, one home or chooser over the form.
TEST_F(LoginTest, ADoubleClickLogsInOnce)
{
    const struct {
        const char* user;
        const char* opens;
    } cases[] = {{"teacher", "HomeScreen"}, {"multi", "IdentityChooserScreen"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.user);
        // Without this the second round would find the first round's saved session, and
        // showLogin() would log in automatically instead of showing a form to click on.
        BaseUser::resetForTesting();
        server.clearRecords();
        showLogin();
        // The click is sent to the native window at a position, so the window has to be on screen
        // first.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        type(login->userNameTextField(), c.user);
        type(login->pwdTextField(), "123456");
        QPushButton* button = login->LoginBtn();
        // Going through the window handle lets each click find whatever lies under that point when
        // it arrives, as a real mouse does. Calling click() twice on the button would bypass that.
        // mapTo() turns the button's centre into window coordinates.
        QTest::mouseDClick(window->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                           button->mapTo(window, button->rect().center()));
        ASSERT_TRUE(waitUntil([&] { return nav->topViewController()->inherits(c.opens); }));
        ASSERT_TRUE(waitUntil(seedsession::requestsIdle));
        processEventsFor(50);
        EXPECT_EQ(requests(3, 1).size(), 1);
        // Two screens: the login form and a single one above it. A second login that got through
        // would leave three.
        EXPECT_EQ(nav->viewControllers().size(), 2);
        delete window;
        window = nullptr;
    }
}

// A login whose request is cancelled (back on a screen pushed meanwhile) never answers: once
// its exchange has ended the form logs in again.
TEST_F(LoginTest, ALoginCancelledUnansweredDoesNotHoldTheButton)
{
    GateTransport::setTimeoutsForTesting(2000, 1500);
    server.queueMisbehaviour(sandbox::Misbehaviour::Stall);
    showLogin();
    logIn("teacher", "123456");
    // The request must have reached the service before it is cancelled; otherwise there would be
    // no stalled exchange to end, and the case would test something else.
    ASSERT_TRUE(waitUntil([&] { return requests(3, 1).size() == 1; }));
    Connector::cancelAllRequest();
    // Cancelling does not end the exchange at once. The form accepts a login again when the queue
    // is empty, so a click before that could still be turned away.
    ASSERT_TRUE(
        waitUntil([] { return Client::shareInstance().operationQueue().operationCount() == 0; }));
    // The short waits were for the stalled exchange only: the second login's whole chain of
    // requests must not be given up on a busy machine.
    GateTransport::setTimeoutsForTesting(gateframes::kDefaultConnectTimeoutMs,
                                         gateframes::kDefaultReplyTimeoutMs);
    processEventsFor(20);
    EXPECT_TRUE(AlertPresenter::shareInstance().alertViews().isEmpty()) << "nothing answered";
    // The fields still hold what was typed, so a click is enough. The count of two below is the
    // stalled 3/1 and this one.
    login->LoginBtn()->click();
    EXPECT_NE(waitForTop<HomeScreen>(), nullptr);
    EXPECT_EQ(requests(3, 1).size(), 2);
}

TEST_F(LoginTest, DemoLoginSkipsTheFieldsAndKeepsTheSavedUserName)
{
    UserDefaults::standardUserDefaults().setObject(QStringLiteral("parent"), "username");
    showLogin();
    type(login->userNameTextField(), QString()); // the form's checks do not apply
    login->freeExperienceBtn()->click();
    // The mark of the button is already cleared when click() returns, while the login it started
    // is still running. Further down, the session is marked as a demo while the screen's own flag
    // is off again, so the next ordinary login from this form is not taken for a demo.
    EXPECT_FALSE(login->isCilckFreeExperienceBtn());
    ASSERT_NE(waitForTop<HomeScreen>(), nullptr);

    const QVariantMap sent = requests(3, 1).value(0).value("context").toMap();
    EXPECT_EQ(sent.value("user").toString(), LoginScreen::freeExperienceUser());
    EXPECT_EQ(testsupport::entry(sent, "login_type").toInt(), 0);
    EXPECT_TRUE(BaseUser::shareInstance().isFreeExperience());
    EXPECT_FALSE(login->isFreeExperience());
    // An ordinary login stores its user name, as "teacher" is stored in the test of the single
    // identity; the demo login must leave the earlier "parent" in place.
    EXPECT_EQ(UserDefaults::standardUserDefaults().stringForKey("username"), "parent");
}

TEST_F(LoginTest, AuthorizationRequiredOpensThePageWhichClosesOnBlank)
{
    // The context is itself JSON text inside the JSON reply, hence the doubled escaping. The
    // result -203 together with a url leads to the authorization page, not to a refusal, which is
    // why no alert and no token are expected below.
    server.queueReplyText(
        R"({"command":3,"command2":1,"context":"{\"res\":-203,\"url\":\"http://auth.example/grant?id=7\"}"})");
    ScopedFakeWebViewFactory web; // which address loads is the screen's business
    showLogin();
    logIn("teacher", "123456");
    auto* page = waitForTop<AuthorizationScreen>();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->urlStr(), "http://auth.example/grant?id=7");
    ASSERT_NE(page->webView(), nullptr);
    EXPECT_EQ(page->webView()->url().toString(), "http://auth.example/grant?id=7");
    EXPECT_TRUE(AlertPresenter::shareInstance().alertViews().isEmpty());
    EXPECT_TRUE(BaseUser::shareInstance().tokenText().isNull());

    // The page's loading is reported by hand. An ordinary page leaves the screen open; one ending
    // in blank.html closes it, and a host other than the one the page started on does not prevent
    // that.
    page->webViewDidFinishLoad(QUrl("http://auth.example/next.html"));
    EXPECT_EQ(nav->topViewController(), page);
    page->webViewDidFinishLoad(QUrl("https://other.host/x/blank.html"));
    EXPECT_EQ(nav->topViewController(), login);
}

TEST_F(LoginTest, AutomaticLoginResumesOnlyIdentitiesWithAHome)
{
    // Types 0, 1 and 4 have a home, 2 and 3 do not. Teachers and parents load their rights through
    // different commands, 7/3 and 7/44. A null pointer means that no rights request is looked for.
    const struct {
        int userType;
        bool home;
        const char* rights; // the rights request login sends, if any
    } cases[] = {
        {0, true, "7/3"},    {1, true, "7/44"},   {4, true, nullptr},
        {2, false, nullptr}, {3, false, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.userType);
        // The order is fixed: drop the previous round's session, clear its records, save the new
        // session, then show the screen that reads it.
        BaseUser::resetForTesting();
        server.clearRecords();
        saveSession(c.userType);
        showLogin();
        if (c.home) {
            EXPECT_NE(waitForTop<HomeScreen>(), nullptr);
        } else {
            // That something does not happen cannot be waited for, so the test gives it a fixed
            // time and then looks. The same holds for the other fixed waits in these tests.
            processEventsFor(100);
            EXPECT_EQ(nav->topViewController(), login);
            EXPECT_TRUE(server.receivedRequests().isEmpty());
        }
        // No 3/1 in either outcome: the saved token is resumed and the password is not asked for
        // or sent.
        EXPECT_TRUE(requests(3, 1).isEmpty());
        if (c.rights) {
            // "7/44" splits into command 7 and second command 44, the two numbers requests()
            // matches on.
            const QStringList pair = QString::fromLatin1(c.rights).split('/');
            EXPECT_TRUE(
                waitUntil([&] { return !requests(pair[0].toInt(), pair[1].toInt()).isEmpty(); }));
        }
        waitUntil(seedsession::requestsIdle);
        delete window;
        window = nullptr;
    }
}

TEST_F(LoginTest, NoAutomaticLoginAfterLogout)
{
    // This is the session that opens the home in the test above. Clearing it is the one
    // difference, so a login form left standing is due to clearBaseUser().
    saveSession(0);
    BaseUser::clearBaseUser();
    showLogin();
    processEventsFor(100);
    EXPECT_EQ(nav->topViewController(), login);
    EXPECT_TRUE(server.receivedRequests().isEmpty());
}

TEST_F(LoginTest, RegistrationAsksForACodeChecksItAndCreatesTheAccount)
{
    showLogin();
    login->registeBtn()->click();
    auto* regist = waitForTop<RegistrationScreen>();
    ASSERT_NE(regist, nullptr);
    EXPECT_EQ(regist->title(), QStringLiteral("注册"));

    type(regist->phoneNumLabel(), "13912345678");
    regist->getAuthCodeBtn()->click();
    EXPECT_TRUE(alertShown(QStringLiteral("验证码已发送")));
    // A code that was sent starts the countdown, and the button stays disabled for as long as it
    // runs, so no second code can be asked for meanwhile.
    EXPECT_FALSE(regist->getAuthCodeBtn()->isEnabled());
    EXPECT_EQ(regist->getAuthCodeBtn()->titleForState(Button::ControlState::Disabled),
              QStringLiteral("89秒后自动获取"));
    // At the right, but clear of the background's rounded corner.
    const QRect countdown = regist->getAuthCodeBtn()->titleRect();
    EXPECT_FALSE(countdown.isEmpty());
    EXPECT_LT(countdown.right(), regist->getAuthCodeBtn()->width() - 4);
    // Calls the countdown step directly instead of waiting a minute and a half. The title starts
    // at 89, so 89 steps bring it to 0, where the button is enabled and its title restored.
    for (int i = 0; i < 89; ++i) {
        regist->countDown(nullptr);
    }
    EXPECT_TRUE(regist->getAuthCodeBtn()->isEnabled());
    EXPECT_EQ(regist->getAuthCodeBtn()->titleForState(Button::ControlState::Disabled),
              QStringLiteral("获取验证码"));

    type(regist->authCodeLabel(), "1234");
    regist->nextStepBtn()->click();
    auto* password = waitForTop<NewPasswordScreen>();
    ASSERT_NE(password, nullptr);
    // The number typed on the first step has to travel along, as the last screen has no field for
    // it. Type 0 tells that screen to register and not to reset.
    EXPECT_EQ(password->telStr(), "13912345678");
    EXPECT_EQ(password->inputPWDType(), 0);

    type(password->passwordLabel(), "abc_123");
    type(password->confirmPasswordLabel(), "abc_123");
    password->confirmBtn()->click();
    EXPECT_TRUE(alertShown(QStringLiteral("注册成功")));
    EXPECT_TRUE(waitUntil([&] { return nav->topViewController() == login; }));
    const QVariantMap sent = requests(3, 30).value(0).value("context").toMap();
    // The type is checked as well as the value: 13912345678 is larger than 2147483647, the
    // greatest 32-bit int, so the number has to go as a 64-bit integer.
    EXPECT_EQ(sent.value("tel").typeId(), QMetaType::LongLong);
    EXPECT_EQ(sent.value("tel").toLongLong(), 13912345678LL);
    // No session was made: the login screen shows its form.
    EXPECT_TRUE(BaseUser::shareInstance().tokenText().isNull());
}

TEST_F(LoginTest, PasswordResetCarriesTheAccountIdToTheNewPassword)
{
    showLogin();
    login->findChild<QPushButton*>("forgetPwdBtn")->click();
    auto* forget = waitForTop<ForgotPasswordScreen>();
    ASSERT_NE(forget, nullptr);
    EXPECT_EQ(forget->title(), QStringLiteral("忘记密码"));

    type(forget->phoneNumLabel(), "13800000002");
    type(forget->authCodeLabel(), "1234");
    forget->nextStepBtn()->click();
    auto* password = waitForTop<NewPasswordScreen>();
    ASSERT_NE(password, nullptr);
    EXPECT_EQ(password->inputPWDType(), 1);
    // The user typed a phone number and a code; the id comes from the service's answer to them. It
    // is what 3/7 names the account by, so losing it between the screens would leave the reset
    // without an account.
    EXPECT_EQ(password->uid(), 1002);

    type(password->passwordLabel(), "newpass1");
    type(password->confirmPasswordLabel(), "newpass1");
    password->confirmBtn()->click();
    EXPECT_TRUE(alertShown(QStringLiteral("修改成功")));
    EXPECT_TRUE(waitUntil([&] { return nav->topViewController() == login; }));
    const QVariantMap sent = requests(3, 7).value(0).value("context").toMap();
    EXPECT_EQ(sent.value("uid").toInt(), 1002);
    EXPECT_EQ(sent.value("type").toInt(), 1);
    EXPECT_EQ(sent.value("pwd_new").toString(), Connector::MD5Encode("newpass1"));

    // The new password logs in: a parent of two children chooses the child's identity.
    AlertPresenter::shareInstance().removeAllObject();
    // Logging in through the form shows that the service really took the new password, beyond the
    // message that says so.
    logIn("parent", "newpass1");
    EXPECT_NE(waitForTop<IdentityChooserScreen>(), nullptr);
}

TEST_F(LoginTest, BadInputIsRefusedBeforeAnythingIsSent)
{
    showLogin();
    login->registeBtn()->click();
    auto* regist = waitForTop<RegistrationScreen>();
    ASSERT_NE(regist, nullptr);

    // Phone numbers, when asking for a code.
    for (const char* tel : {"1380000000", "12800000000", "16800000000", "1380000000a"}) {
        SCOPED_TRACE(tel);
        type(regist->phoneNumLabel(), tel);
        regist->getAuthCodeBtn()->click();
        EXPECT_TRUE(alertShown(QStringLiteral("请输入正确的电话号码")));
        EXPECT_TRUE(regist->getAuthCodeBtn()->isEnabled());
        AlertPresenter::shareInstance().removeAllObject();
    }
    // Codes of the wrong length.
    type(regist->phoneNumLabel(), "1|800000000"); // the pattern's bar passes
    // One digit fewer and one more than the four of "1234", which the other tests get through
    // with.
    for (const char* code : {"123", "12345"}) {
        type(regist->authCodeLabel(), code);
        regist->nextStepBtn()->click();
        EXPECT_TRUE(alertShown(QStringLiteral("手机号码或验证码不正确")));
        AlertPresenter::shareInstance().removeAllObject();
    }
    processEventsFor(50);
    EXPECT_TRUE(server.receivedRequests().isEmpty());

    // Passwords.
    auto* password = new NewPasswordScreen;
    // The screen is pushed directly, as the refused codes above never lead to it, so the values
    // the first step would hand over are set here.
    password->setInputPWDType(0);
    password->setTelStr("13912345678");
    nav->pushViewController(password, false);
    // Each row trips a single message. Five characters are too short, but seventeen are reported
    // as a wrong format, not a wrong length. Equal digits and 123456 count as too simple. A space
    // and a hyphen are refused, while the underscore of "abc_123" passes in other tests.
    const struct {
        const char* first;
        const char* second;
        QString message;
    } cases[] = {
        {"abc12", "abc12", QStringLiteral("密码长度不正确")},
        {"abc123", "abc124", QStringLiteral("密码不一致")},
        {"777777", "777777", QStringLiteral("密码太过简单")},
        {"123456", "123456", QStringLiteral("密码太过简单")},
        {"abcdefghijklmnopq", "abcdefghijklmnopq", QStringLiteral("密码格式不正确")},
        {"abc 123", "abc 123", QStringLiteral("密码格式不正确")},
        {"abc-123", "abc-123", QStringLiteral("密码格式不正确")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        type(password->passwordLabel(), c.first);
        type(password->confirmPasswordLabel(), c.second);
        password->confirmBtn()->click();
        EXPECT_TRUE(alertShown(c.message));
        AlertPresenter::shareInstance().removeAllObject();
    }
    processEventsFor(50);
    EXPECT_TRUE(server.receivedRequests().isEmpty());

    // Six equal letters are not "too simple": they are sent.
    type(password->passwordLabel(), "aaaaaa");
    type(password->confirmPasswordLabel(), "aaaaaa");
    password->confirmBtn()->click();
    EXPECT_TRUE(waitUntil([&] { return requests(3, 30).size() == 1; }));
}

TEST_F(LoginTest, ADoublePressSetsThePasswordOnceAndARefusalKeepsItTyped)
{
    NewPasswordScreen* password = openRefusedPasswordChange();
    type(password->passwordLabel(), "newpass1");
    type(password->confirmPasswordLabel(), "newpass1");
    password->confirmBtn()->click();
    // Checked without handling events in between: the button is off by the time the click returns,
    // before any answer can arrive.
    EXPECT_FALSE(password->confirmBtn()->isEnabled());
    // Called directly because the return key does not go through the button. Disabling the button
    // would not stop this second confirmation; the screen itself has to, and the single 3/7 below
    // shows that it does.
    password->confirmBtnClicked(); // return in the second field while the first is in flight
    EXPECT_TRUE(alertShown(QStringLiteral("修改失败")));
    EXPECT_TRUE(waitUntil([&] { return password->confirmBtn()->isEnabled(); }));
    EXPECT_EQ(requests(3, 7).size(), 1);
    EXPECT_EQ(nav->topViewController(), password);
    // Both fields keep their text, so after a refusal the user can press again without typing the
    // password twice.
    EXPECT_EQ(password->passwordLabel()->text(), QStringLiteral("newpass1"));
    EXPECT_EQ(password->confirmPasswordLabel()->text(), QStringLiteral("newpass1"));
}

// A new account or password whose request went out and whose answer never came may be on
// the service: it is told as of unknown outcome, never as failed, and a new account is not
// asked for again without a question (the service would say the number is taken).
TEST_F(LoginTest, ANewPasswordWhoseAnswerIsLostIsNotToldAsFailed)
{
    showLogin();
    const QString unknown = QStringLiteral("未收到答复，无法确认是否已提交成功");
    for (const int kind : {1, 0}) {
        SCOPED_TRACE(kind);
        const int command2 = kind == 0 ? 30 : 7;
        // The service's own handler is kept so that the replacement can call it: the account or
        // password is really made, and just the answer is dropped. That is the state in which
        // "failed" would be untrue.
        const auto carriedOut = server.handler(3, command2);
        server.setHandler(3, command2, [carriedOut](const QVariantMap& request) {
            carriedOut(request);
            return sandbox::SandboxServer::noReply();
        });
        auto* password = new NewPasswordScreen;
        password->setInputPWDType(kind);
        // Number and id are both set whatever the kind. A registration goes by the number, a reset
        // by the id.
        password->setTelStr("13912345670");
        password->setUid(1002);
        nav->pushViewController(password, false);
        type(password->passwordLabel(), "abc_123");
        type(password->confirmPasswordLabel(), "abc_123");
        password->confirmBtn()->click();
        EXPECT_TRUE(alertShown(unknown));
        EXPECT_TRUE(waitUntil([&] { return password->confirmBtn()->isEnabled(); }));
        EXPECT_FALSE(
            AlertPresenter::shareInstance().takeShownMessageForTesting(QStringLiteral("修改失败")));
        EXPECT_EQ(nav->topViewController(), password);
        EXPECT_EQ(password->passwordLabel()->text(), QStringLiteral("abc_123"));
        AlertPresenter::shareInstance().removeAllObject();
        // Sending the same password twice does no harm, so just the registration is tried again
        // here. The second press brings up the question, and as nobody answers it the count of
        // 3/30 stays at one.
        if (kind == 0) {
            password->confirmBtn()->click();
            EXPECT_TRUE(
                alertShown(QStringLiteral("上次提交未收到答复，可能已经成功。确定再次提交吗？")));
            EXPECT_EQ(requests(3, 30).size(), 1);
            AlertPresenter::shareInstance().removeAllObject();
        }
        nav->popToRootViewController(false);
    }
}

// A registration whose answer comes only after its reply wait: the account it made is told once
// when the answer lands and the form goes on to the login screen, also when a press made
// meanwhile, on the form or on the form opened again, waits for that answer instead of asking
// again and being told that the number is taken.
TEST_F(LoginTest, ARegistrationAnsweredLateIsToldOnceAndNotSentAgain)
{
    showLogin();
    // The reply wait is cut to 1.5 s so that a held answer is given up quickly. The defaults are
    // put back at the end.
    GateTransport::setTimeoutsForTesting(2000, 1500);
    const QString unknown = QStringLiteral("未收到答复，无法确认是否已提交成功");
    struct Case {
        const char* name;
        const char* tel;
        bool pressedAgain;
        bool openedAgain;
    };
    // Each case uses a number of its own, because the sandbox keeps the account made by the case
    // before and would refuse the same number as taken.
    const Case cases[] = {
        {"not pressed again", "13912345671", false, false},
        {"pressed again", "13912345672", true, false},
        {"pressed again on the form opened again", "13912345673", true, true},
    };
    const auto openForm = [this](const char* tel) {
        auto* password = new NewPasswordScreen;
        password->setInputPWDType(0);
        password->setTelStr(tel);
        nav->pushViewController(password, false);
        type(password->passwordLabel(), "abc_123");
        type(password->confirmPasswordLabel(), "abc_123");
        return password;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Alerts now close after 10 ms, so looking for one that is up could miss it. From here on
        // the test asks for alerts that were shown at some time.
        AlertPresenter::setAutoDismissDelayForTesting(10);
        server.clearRecords();
        testsupport::HeldReply made(server, 3, 30);
        NewPasswordScreen* password = openForm(c.tel);
        password->confirmBtn()->click();
        ASSERT_TRUE(testsupport::alertWasShown(unknown));
        AlertPresenter::shareInstance().removeAllObject();
        // The new form knows nothing of the first one but has the same number. That its press
        // still waits shows that the open registration is remembered outside the form.
        if (c.openedAgain) {
            nav->popViewController(false);
            password = openForm(c.tel);
        }
        if (c.pressedAgain) {
            password->confirmBtn()->click();
            processEventsFor(300);
            // The count of held requests stays at one after 300 ms, so the second press was not
            // sent while the first had no answer.
            EXPECT_EQ(made.count(), 1);
        }

        made.release();
        EXPECT_TRUE(waitUntil([&] { return nav->topViewController() == login; }));
        waitUntil(seedsession::requestsIdle);
        processEventsFor(100);
        // Takes the texts of alerts already closed too. The success has to be among them exactly
        // once, although up to two presses and two forms were waiting for it.
        QStringList shown;
        for (const auto& alert : AlertPresenter::shareInstance().shownAlertsForTesting()) {
            shown << alert.message;
        }
        EXPECT_EQ(shown.count(QStringLiteral("注册成功")), 1) << shown.join(u'|').toStdString();
        EXPECT_FALSE(shown.contains(QStringLiteral("电话号码已存在")));
        EXPECT_FALSE(
            shown.contains(QStringLiteral("上次提交未收到答复，可能已经成功。确定再次提交吗？")));
        EXPECT_EQ(requests(3, 30).size(), 1);
        AlertPresenter::shareInstance().removeAllObject();
    }
    GateTransport::setTimeoutsForTesting(gateframes::kDefaultConnectTimeoutMs,
                                         gateframes::kDefaultReplyTimeoutMs);
}

// The service holds a new password or a new account past its reply wait while the user types
// another password into the first field (the password goes from the second) and has not pressed
// it: when the first lands the form is not closed over what was typed, and the user is told that
// the password sent before is the one in force rather than only that it was set.
TEST_F(LoginTest, ANewPasswordLandingOverANewerTypedOneKeepsTheForm)
{
    showLogin();
    GateTransport::setTimeoutsForTesting(2000, 1500);
    const QString unknown = QStringLiteral("未收到答复，无法确认是否已提交成功");
    struct Case {
        const char* name;
        int kind;
        int command2;
        QString told;
    };
    // Both kinds must say that the earlier password is in force. The registration also says that
    // the account was made, since that is news in itself.
    const Case cases[] = {
        {"password reset", 1, 7, QStringLiteral("之前提交的密码已生效")},
        {"registration", 0, 30, QStringLiteral("注册成功，之前提交的密码已生效")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AlertPresenter::setAutoDismissDelayForTesting(10);
        server.clearRecords();
        testsupport::HeldReply held(server, 3, c.command2);
        auto* password = new NewPasswordScreen;
        password->setInputPWDType(c.kind);
        password->setTelStr("13912345674");
        password->setUid(1002);
        nav->pushViewController(password, false);
        testsupport::tapAndType(password->passwordLabel(), "abc_123");
        testsupport::tapAndType(password->confirmPasswordLabel(), "abc_123");
        testsupport::tap(password->confirmBtn());
        ASSERT_TRUE(testsupport::alertWasShown(unknown));
        AlertPresenter::shareInstance().removeAllObject();
        // The fields are locked while the request runs. Typing before they are enabled again would
        // be lost, and the form would then hold the old password and be closed as usual.
        ASSERT_TRUE(waitUntil([&] { return password->passwordLabel()->isEnabled(); }));
        testsupport::tapAndRetype(password->passwordLabel(), "xyz_456");

        held.release();
        EXPECT_TRUE(testsupport::alertWasShown(c.told));
        waitUntil(seedsession::requestsIdle);
        processEventsFor(100);
        ASSERT_EQ(nav->topViewController(), password);
        EXPECT_EQ(password->passwordLabel()->text(), QStringLiteral("xyz_456"));
        // The two fields now differ: the first holds the newer text, the second still what was
        // sent. That difference is what the form has to notice before it closes itself.
        EXPECT_EQ(password->confirmPasswordLabel()->text(), QStringLiteral("abc_123"));
        EXPECT_FALSE(
            AlertPresenter::shareInstance().takeShownMessageForTesting(QStringLiteral("修改成功")));
        EXPECT_EQ(requests(3, c.command2).size(), 1);
        AlertPresenter::shareInstance().removeAllObject();
        nav->popToRootViewController(false);
    }
    GateTransport::setTimeoutsForTesting(gateframes::kDefaultConnectTimeoutMs,
                                         gateframes::kDefaultReplyTimeoutMs);
}

// The program quits while the service holds a new password (a reset) or a registration; started
// again, the user sets another password. The reset held can still land after a newer one and
// undo it, and no read shows which password the service holds: the newer one waits under a sign
// that says why, back free, is not told done, and goes once the held one can no longer land.
// The registration held undoes nothing (the service makes an account of a number once): the
// newer one goes at once, and the account logs in with the password it was told.
TEST_F(LoginTest, AfterARestartANewPasswordIsNotToldDoneWhileTheHeldOneCanUndoIt)
{
    showLogin();
    const QString unknown = QStringLiteral("未收到答复，无法确认是否已提交成功");
    struct Case {
        const char* name;
        int kind;
        int command2;
        // The two requests name the password differently, so the handler that notes the landing
        // order needs the right key for each case.
        const char* key; // what the request sends the password as
        QString told;
    };
    const Case cases[] = {
        {"password reset", 1, 7, "pwd_new", QStringLiteral("修改成功")},
        {"registration", 0, 30, "pwd", QStringLiteral("注册成功")},
    };
    const char* tel = "13912345675";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Presses remembered from the previous case would still count as open and could hold back
        // this one.
        PressJournal::forgetAllForTesting();
        AlertPresenter::setAutoDismissDelayForTesting(10);
        server.clearRecords();
        // The service holds the first request until the test lets it land, and notes the
        // passwords in the order they land.
        struct Landed {
            // The handler writes the list while the test thread reads it, so both sides take this
            // lock.
            std::mutex mutex;
            QStringList passwords;
        };
        // The handler holds these by shared pointer because it can still be blocked, or be called,
        // after the variables of this round are gone.
        auto landed = std::make_shared<Landed>();
        auto land = std::make_shared<std::atomic<bool>>(false);
        auto first = std::make_shared<std::atomic<bool>>(true);
        const sandbox::SandboxServer::Handler own = server.handler(3, c.command2);
        server.setHandler(
            3, c.command2,
            [own, land, first, landed, key = QString::fromLatin1(c.key)](const QVariantMap& r) {
                // exchange(false) returns true for a single caller, so the first request is held
                // and later ones pass straight through. The hold comes before the lock is taken;
                // otherwise a newer request could not be noted while the first is blocked.
                if (first->exchange(false)) {
                    testsupport::holdUntil(*land, 60000);
                }
                // The service carries the request out before the password is noted, so a length of
                // two means that both requests have been dealt with.
                const QVariantMap reply = own(r);
                const std::lock_guard lock(landed->mutex);
                landed->passwords.append(r.value("context").toMap().value(key).toString());
                return reply;
            });
        const auto landedInOrder = [landed] {
            const std::lock_guard lock(landed->mutex);
            return landed->passwords;
        };
        const auto openForm = [&] {
            auto* password = new NewPasswordScreen;
            password->setInputPWDType(c.kind);
            password->setTelStr(tel);
            password->setUid(1002);
            nav->pushViewController(password, false);
            return password;
        };
        GateTransport::setTimeoutsForTesting(2000, 1500);
        NewPasswordScreen* password = openForm();
        testsupport::tapAndType(password->passwordLabel(), "abc_123");
        testsupport::tapAndType(password->confirmPasswordLabel(), "abc_123");
        testsupport::tap(password->confirmBtn());
        ASSERT_TRUE(testsupport::alertWasShown(unknown));
        // The short reply wait may be lifted only after the first exchange has ended, and the
        // restart below must find it given up but still open on the service's side.
        ASSERT_TRUE(waitUntil(seedsession::requestsIdle));
        GateTransport::setTimeoutsForTesting(gateframes::kDefaultConnectTimeoutMs,
                                             gateframes::kDefaultReplyTimeoutMs);
        AlertPresenter::shareInstance().removeAllObject();
        nav->popToRootViewController(false);

        // Started again; the held request may land for 5 s more.
        testsupport::restartWithOpenWrites(5000);
        password = openForm();
        testsupport::tapAndType(password->passwordLabel(), "xyz_456");
        testsupport::tapAndType(password->confirmPasswordLabel(), "xyz_456");
        testsupport::tap(password->confirmBtn());
        // A reset held by the service could overwrite a newer one, so the newer one has to wait.
        // For a registration the order does no harm, and the other branch expects it to go at
        // once.
        if (c.kind == 1) {
            EXPECT_TRUE(waitUntil([this] {
                // Several overlays may exist in the window, so the test looks for a visible one
                // that carries the text explaining the wait.
                const auto overlays = window->findChildren<ProgressOverlay*>();
                return std::any_of(overlays.cbegin(), overlays.cend(), [](ProgressOverlay* o) {
                    return o->isVisible() && o->detailText() == WriteFlow::lastRunWaitText();
                });
            })) << "it says why it waits";
            BarButtonItem* back = password->navigationItem()->leftBarButtonItem();
            ASSERT_NE(back, nullptr);
            EXPECT_TRUE(waitUntil([back] { return back->isEnabled(); })) << "back is free";
            // The held reset lands now, but the restarted program gets no word of it. The newer
            // one must go on waiting until the 5 s are over: one request, no success message and
            // the form still open.
            land->store(true);
            ASSERT_TRUE(waitUntil([&] { return landedInOrder().size() == 1; }));
            processEventsFor(300);
            EXPECT_EQ(requests(3, 7).size(), 1);
            EXPECT_FALSE(AlertPresenter::shareInstance().takeShownMessageForTesting(c.told))
                << "not told done while it waits";
            EXPECT_EQ(nav->topViewController(), password);
            // The limit of 20 s leaves ample room after the 5 s window, in which the held request
            // still counts as able to land.
            EXPECT_TRUE(testsupport::alertWasShown(c.told, 20000))
                << "it goes once the held one can no longer land";
            EXPECT_TRUE(waitUntil([&] { return nav->topViewController() == login; }));
        } else {
            EXPECT_TRUE(testsupport::alertWasShown(c.told)) << "it goes at once";
            EXPECT_TRUE(waitUntil([&] { return nav->topViewController() == login; }));
            // Here the newer registration has landed first and the held one follows. It is let go
            // so that both are noted before the login below tries the newer password.
            land->store(true);
        }
        ASSERT_TRUE(waitUntil([&] { return landedInOrder().size() == 2; }));
        waitUntil(seedsession::requestsIdle);
        // The password told is the one that logs in.
        std::optional<QVariantMap> reply;
        // Asks the service directly, without a form, so no session is made and no screen changes.
        // The login types follow the form's rule: "parent" has six letters, type 1, and the number
        // has eleven digits, type 3.
        Connector::writeDataWithParameter(
            {{"command", 3},
             {"command2", 1},
             {"context", QVariantMap{{"user", c.kind == 1 ? "parent" : tel},
                                     {"pwd", Connector::MD5Encode("xyz_456")},
                                     {"login_type", c.kind == 1 ? 1 : 3},
                                     {"online", 2}}}},
            [&](std::optional<QVariantMap> r, std::optional<Error>) {
                // A failed request is stored as an empty map. The wait then ends, and the missing
                // result reads as 0, which fails the check for at least 1 instead of running into
                // the timeout.
                reply = r ? r : QVariantMap{};
            });
        ASSERT_TRUE(waitUntil([&] { return reply.has_value(); }));
        EXPECT_GE(reply->value("context").toMap().value("res").toLongLong(), 1);
        AlertPresenter::shareInstance().removeAllObject();
        server.setHandler(3, c.command2, own);
        nav->popToRootViewController(false);
    }
}

// A new account or password landing after its answer was given up for lost, where its form can
// no longer say so: left by back (to the first step, or on to the login screen), or emptied
// since. The account exists, and logs in with the password sent: the success is told once, and
// the flow's screens still standing go, so the user is on the login screen. Where the first step
// now registers another number, that one stays, and the number registered is named.
TEST_F(LoginTest, ALateNewPasswordAfterItsFormWasLeftOrEmptiedEndsOnTheLoginScreen)
{
    showLogin();
    GateTransport::setTimeoutsForTesting(2000, 1500);
    // What the user does between the lost answer and its late arrival. The first three leave the
    // form by its back button; the last stays on it and clears both fields.
    enum class Then { BackToFirstStep, BackToLogin, AnotherNumber, Emptied };
    struct Case {
        const char* name;
        int kind;
        const char* tel;
        Then then;
        QString told;
    };
    const QString made = QStringLiteral("注册成功");
    const QString reset = QStringLiteral("修改成功");
    const Case cases[] = {
        {"registration, back to its first step", 0, "13912345681", Then::BackToFirstStep, made},
        {"registration, back to the login screen", 0, "13912345682", Then::BackToLogin, made},
        {"registration, another number on the first step", 0, "13912345683", Then::AnotherNumber,
         QStringLiteral("手机号13912345683注册成功")},
        {"registration, both fields emptied", 0, "13912345684", Then::Emptied, made},
        {"reset, back to its first step", 1, "13800000002", Then::BackToFirstStep, reset},
        {"reset, both fields emptied", 1, "13800000002", Then::Emptied, reset},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AlertPresenter::setAutoDismissDelayForTesting(10);
        server.clearRecords();
        const int command2 = c.kind == 0 ? 30 : 7;
        testsupport::HeldReply held(server, 3, command2);
        // The first step is pushed with its number filled in and no code asked for; the case needs
        // it on the stack below the password form. The conversion works because the
        // forgotten-password screen is a kind of registration screen.
        RegistrationScreen* first = c.kind == 0 ? new RegistrationScreen : new ForgotPasswordScreen;
        nav->pushViewController(first, false);
        first->phoneNumLabel()->setText(c.tel);
        auto* password = new NewPasswordScreen;
        password->setInputPWDType(c.kind);
        password->setTelStr(c.tel);
        password->setUid(1002);
        nav->pushViewController(password, false);
        testsupport::tapAndType(password->passwordLabel(), "abc_123");
        testsupport::tapAndType(password->confirmPasswordLabel(), "abc_123");
        testsupport::tap(password->confirmBtn());
        ASSERT_TRUE(
            testsupport::alertWasShown(QStringLiteral("未收到答复，无法确认是否已提交成功")));
        AlertPresenter::shareInstance().removeAllObject();
        ASSERT_TRUE(waitUntil([&] { return password->passwordLabel()->isEnabled(); }));

        if (c.then == Then::Emptied) {
            // Empty fields hold no newer password worth keeping, unlike the retyped field in the
            // test above, so the late answer may close this form.
            testsupport::tapAndRetype(password->passwordLabel(), QString());
            testsupport::tapAndRetype(password->confirmPasswordLabel(), QString());
        } else {
            // Back asks first, the account or password may have been made.
            auto* back = qobject_cast<Button*>(
                password->navigationItem()->leftBarButtonItem()->customView());
            ASSERT_NE(back, nullptr);
            back->click();
            QAbstractButton* leave = nullptr;
            // The leaving button is searched for in each alert that is up, as the question appears
            // some time after the click on back.
            ASSERT_TRUE(waitUntil([&] {
                for (AlertView* alert : AlertPresenter::shareInstance().alertViews()) {
                    for (QAbstractButton* button : alert->buttons()) {
                        if (button->text() == QStringLiteral("退出")) {
                            leave = button;
                        }
                    }
                }
                return leave != nullptr;
            }));
            leave->click();
            ASSERT_TRUE(waitUntil([&] { return nav->topViewController() == first; }));
            if (c.then == Then::BackToLogin) {
                // A second step back, which takes the first step away as well. The late success
                // then has no screen of the flow left to report to and still has to be told.
                nav->popViewController(false);
            } else if (c.then == Then::AnotherNumber) {
                // The first step is in use for another number now, so it must neither be closed
                // nor lose its text, and the message has to say which number was registered.
                testsupport::tapAndRetype(first->phoneNumLabel(), "13912345699");
            }
        }

        held.release();
        ASSERT_TRUE(testsupport::alertWasShown(c.told));
        waitUntil(seedsession::requestsIdle);
        processEventsFor(100);
        if (c.then == Then::AnotherNumber) {
            EXPECT_EQ(nav->topViewController(), first);
            EXPECT_EQ(first->phoneNumLabel()->text(), QStringLiteral("13912345699"));
        } else {
            EXPECT_TRUE(waitUntil([&] { return nav->topViewController() == login; }));
        }
        QStringList shown;
        for (const auto& alert : AlertPresenter::shareInstance().shownAlertsForTesting()) {
            shown << alert.message;
        }
        EXPECT_EQ(shown.count(c.told), 1) << shown.join(u'|').toStdString();
        // Counts every alert that contains the plain success text. The message naming 13912345683
        // contains it too, so a result of one means that the plain form was not shown beside the
        // one with the number.
        EXPECT_EQ(shown.filter(c.kind == 0 ? made : reset).size(), 1)
            << shown.join(u'|').toStdString();
        EXPECT_EQ(requests(3, command2).size(), 1);
        AlertPresenter::shareInstance().removeAllObject();
        nav->popToRootViewController(false);
    }
    GateTransport::setTimeoutsForTesting(gateframes::kDefaultConnectTimeoutMs,
                                         gateframes::kDefaultReplyTimeoutMs);
}

// The password screen's messages in their forms: its checks wait for "确定", except the
// too-simple one, which closes by itself as the answers do.
TEST_F(LoginTest, PasswordWriteMessagesHaveTheirTitlesButtonsAndKinds)
{
    using writemessages::Kind;
    const QString tip = QStringLiteral("提示");
    // The service refuses each 3/7, so the last entry below gets its refusal from there, while the
    // first two are stopped by the form's own checks.
    NewPasswordScreen* password = openRefusedPasswordChange();
    // Both fields get the same text, so the check for differing passwords cannot answer in place
    // of the one under test.
    const auto confirm = [&](const char* text) {
        type(password->passwordLabel(), text);
        type(password->confirmPasswordLabel(), text);
        password->confirmBtn()->click();
    };
    // Each entry names the screen and the case, gives the action that raises the message, and then
    // the expected text, title, buttons and kind. An alert that closes by itself has no buttons,
    // hence the empty lists.
    writemessages::expectWriteMessages({
        {"new password",
         "too short",
         [&] { confirm("abc12"); },
         {QStringLiteral("密码长度不正确"), tip, {QStringLiteral("确定")}, Kind::Waits}},
        {"new password",
         "too simple",
         [&] { confirm("777777"); },
         {QStringLiteral("密码太过简单"), tip, {}, Kind::ClosesItself}},
        {"new password",
         "refused",
         [&] { confirm("newpass1"); },
         {QStringLiteral("修改失败"), tip, {}, Kind::ClosesItself}},
    });
}

TEST_F(LoginTest, TheFormTabsBetweenFieldsShowsTheVersionAndCallsTheServiceNumber)
{
    // Set before the form is made, so that the label has this version to show.
    QCoreApplication::setApplicationVersion("1.2.3");
    showLogin();
    EXPECT_EQ(login->versionLbl()->text(), QStringLiteral("版本号：1.2.3"));
    EXPECT_EQ(login->pwdTextField()->echoMode(), QLineEdit::Password);
    EXPECT_TRUE(nav->isNavigationBarHidden());
    login->userNameTextField()->setFocus();
    keyClick(login->userNameTextField(), Qt::Key_Tab, "\t");
    // Asks the window for its focus widget, which Qt keeps even while the window is not the active
    // one, so the check does not depend on the desktop giving it focus.
    EXPECT_EQ(window->focusWidget(), login->pwdTextField());
    keyClick(login->pwdTextField(), Qt::Key_Tab, "\t");
    EXPECT_EQ(window->focusWidget(), login->LoginBtn());

    // The service number goes to the phone, not to a desktop program for "tel:" addresses.
    QStringList dialled;
    // The recorder refers to a local list, so it is taken out again right after the click, before
    // the list goes out of scope.
    PhoneDialer::setRecorderForTesting([&dialled](const QString& number) { dialled << number; });
    auto* tel = login->findChild<QLabel*>(QStringLiteral("telLabel"));
    ASSERT_NE(tel, nullptr);
    screentest::click(tel);
    PhoneDialer::setRecorderForTesting({});
    EXPECT_EQ(dialled, QStringList{QStringLiteral("400-820-1234")});
}

} // namespace
