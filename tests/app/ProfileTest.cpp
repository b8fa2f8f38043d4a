// The profile and password screens against the in-process sandbox: the profile's values, the
// user-name save (3/11) and the password rules and changes (3/7) for the user's own account,
// which ends the session, and for a student account, which closes the screen.
#include "app/SeedSession.h"
#include "app/settings/ProfileCell.h"
#include "app/settings/ProfileScreen.h"
#include "app/settings/SetPasswordScreen.h"
#include "app/settings/SettingsScenes.h"
#include "net/Client.h"
#include "net/Connector.h"
#include "net/GateTransport.h"
#include "platform/AppWindow.h"
#include "platform/Application.h"
#include "platform/Button.h"
#include "platform/NavigationController.h"
#include "platform/NotificationCenter.h"
#include "platform/Storyboard.h"
#include "platform/UserDefaults.h"
#include "sandbox/SandboxServer.h"
#include "sandbox/SeedData.h"
#include "sandbox/SeedHandlers.h"
#include "session/BaseUser.h"
#include "support/AlertTexts.h"
#include "support/HeldReply.h"
#include "support/RestartedRun.h"
#include "support/SandboxScreenFixture.h"
#include "support/ScreenTestEvents.h"
#include "support/TestSupport.h"
#include "support/UserTyping.h"
#include "uicore/AlertPresenter.h"
#include "uicore/ProgressOverlay.h"
#include "write/PressJournal.h"
#include "write/WriteFlow.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <algorithm>
#include <array>
#include <atomic>
#include <gtest/gtest.h>
#include <memory>
#include <mutex>

using testsupport::waitUntil;

namespace
{

// A tap into the field and the text typed, as the user does.
void typeInto(QLineEdit* field, const QString& text)
{
    testsupport::tapAndType(field, text);
}

void pressReturn(QLineEdit* field)
{
    testsupport::typeKey(field, Qt::Key_Return);
}

bool alertShown(const QString& message)
{
    return testsupport::alertWasShown(message);
}

// Runs the screens against a sandbox logged in as the seed's teacher. A test opens a screen with
// open or openPassword, acts as the user does, and reads the outcome from three places: the
// alerts, the navigation stack and the requests the sandbox recorded.
class ProfileTest : public SandboxScreenFixture
{
protected:
    void SetUp() override
    {
        // A fatal assertion inside a helper returns from that helper alone. The wrapper stops
        // SetUp as well, so nothing logs in against a sandbox that did not start.
        ASSERT_NO_FATAL_FAILURE(startSandbox());
        registerSettingsScenes();
        logIn(QStringLiteral("teacher"));
    }

    void TearDown() override
    {
        // The order matters: requests still under way finish while the sandbox can answer them,
        // then the screens go, and the sandbox stops last.
        waitForRequests();
        delete window;
        stopSandbox();
    }

    // Makes a fresh session for a seed account. Tests call it again between cases to undo what the
    // previous case did to the session, such as a changed user name or a logout.
    static void logIn(const QString& name)
    {
        const auto account = seedsession::logIn(seed, name);
        ASSERT_TRUE(account.has_value());
        BaseUser& user = BaseUser::shareInstance();
        user.setBaseInfo(UserBaseInfo::fromDictionary(seed.baseInfo(account->userId)));
        user.setSelectedIndexPath(IndexPath{0, 0});
        // Saved last, so that the stored copy holds the base information and the selected identity
        // set just above.
        BaseUser::saveBaseUser();
    }

    // A window whose stack holds a stand-in for the login form, a stand-in for the opening
    // screen, then the scene.
    ViewController* open(const QString& identifier)
    {
        // A test may open several screens in turn, and the window of the previous one goes first.
        // On the first call the pointer is null and the delete does nothing. Pointers to screens
        // of the earlier window must not be used after this.
        delete window;
        root = new ViewController;
        opener = new ViewController;
        ViewController* screen = Storyboard::instantiate("Setting", identifier);
        nav = new NavigationController(root);
        nav->pushViewController(opener, false);
        nav->pushViewController(screen, false);
        window = new AppWindow;
        window->setRootViewController(nav);
        window->show();
        Application::sharedApplication().setKeyWindow(window);
        // Qt gives keyboard focus to widgets of the active window, and the typing and the loss of
        // focus in these tests depend on it.
        QApplication::setActiveWindow(window);
        return screen;
    }

    // Opens the password form for the user's own account (form 1) or for a student account (form
    // 0). The form and the student are set after the push, and the wait returns the screen once
    // its input fields exist, since the tests type into them at once.
    SetPasswordScreen* openPassword(int form, const QString& studentUid = {})
    {
        auto* screen = static_cast<SetPasswordScreen*>(open("ManageStudentMaterialVC"));
        screen->setForm(form);
        screen->setStudent_uid(studentUid);
        waitUntil([screen] { return screen->passwordField() != nullptr; });
        return screen;
    }

    // The contexts of the recorded requests with command 3 and this second command, in the order
    // recorded, so at(1) is the later of two changes. The records run on until clearRecords, which
    // is why cases that count requests clear them first.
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

    // Static because logIn is static and reads it. Expected names, uids and students are taken
    // from here rather than written out again in the tests.
    static inline const sandbox::SeedData seed;
    // Null until the first open, so TearDown may delete it even when a test ended before opening a
    // screen.
    AppWindow* window = nullptr;
    NavigationController* nav = nullptr;
    // Stands for the login form: what is left on the stack when a session ends.
    ViewController* root = nullptr;
    // Stands for the screen the form was opened from: what is on top once the form has closed or
    // was left.
    ViewController* opener = nullptr;
};

// The first section shows four values, in the order user name, real name, telephone, mail. With no
// base information in the session the four rows read "未设置" instead of staying blank.
TEST_F(ProfileTest, ProfileShowsTheSessionOrNotSet)
{
    auto* profile = static_cast<ProfileScreen*>(open("PersonMaterialVC"));
    const auto account = seed.account(QStringLiteral("teacher"));
    EXPECT_EQ(profile->midLabelText().at(0),
              QStringList({account->user, account->realName, account->tel, account->mail}));
    ASSERT_NE(profile->userNameField(), nullptr);
    EXPECT_EQ(profile->userNameField()->text(), account->user);

    // The base information is taken away before the screen is opened anew, so that the second
    // profile is built without it. The first profile is gone with its window, hence the pointer is
    // assigned again.
    BaseUser::shareInstance().setBaseInfo(nullptr);
    profile = static_cast<ProfileScreen*>(open("PersonMaterialVC"));
    EXPECT_EQ(profile->midLabelText().at(0), QStringList(4, QStringLiteral("未设置")));
}

TEST_F(ProfileTest, SavingTheUserNameShowsTheServiceAnswerAndKeepsTheNameInTheSession)
{
    // One save: what is typed, what must reach the service, the message shown, and whether the
    // session takes the new name.
    struct Case {
        QString typed;
        QString sent;
        QString message;
        bool saved;
    };
    const QList<Case> cases = {
        {QStringLiteral("wangli2"), QStringLiteral("wangli2"), QStringLiteral("保存成功"), true},
        {QStringLiteral("parent"), QStringLiteral("parent"), QStringLiteral("用户名已存在!"),
         false},
        // An emptied field reads "未设置" again and is sent as the empty text.
        {QString(), QString(), QStringLiteral("保存失败"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        // Puts the seed's user name back into the session. Without it the first case would leave
        // "wangli2" there, and the later cases would not start from the name the profile test
        // expects.
        logIn(QStringLiteral("teacher"));
        server.clearRecords();
        auto* profile = static_cast<ProfileScreen*>(open("PersonMaterialVC"));
        QLineEdit* field = profile->userNameField();
        ASSERT_NE(field, nullptr);
        testsupport::tapAndRetype(field, c.typed);
        // The save item is pressed once it is there, enabled and titled "保存". A click on a
        // disabled button does nothing, so pressing too early would send no request.
        ASSERT_TRUE(waitUntil([&] {
            return profile->rightBtnItem() && profile->rightBtnItem()->isEnabled() &&
                   profile->rightItemTitle() == QStringLiteral("保存");
        }));
        // Leaving the field brings the "未设置" text back into it. The request checked below must
        // still carry the empty text, not those three characters.
        if (c.typed.isEmpty()) {
            field->clearFocus();
            EXPECT_EQ(field->text(), QStringLiteral("未设置"));
        }
        profile->rightBtnItem()->click();
        EXPECT_TRUE(alertShown(c.message));
        // Fatal, because at(0) on the next line needs an entry. It also shows that one press made
        // one request.
        ASSERT_EQ(contextsOf(11).size(), 1);
        EXPECT_EQ(contextsOf(11).at(0).value("user_name").toString(), c.sent);
        EXPECT_EQ(contextsOf(11).at(0).value("uid").toString(), QStringLiteral("1001"));
        EXPECT_FALSE(profile->rightBtnItem()->isEnabled());
        const QString sessionName = BaseUser::shareInstance().baseInfo()->user_name();
        // One comparison covers both outcomes: after an accepted save the session name equals the
        // sent one, and after a refused one it must differ. For "parent" the session still holds
        // the teacher's own name, so the two differ as expected.
        EXPECT_EQ(sessionName == c.sent, c.saved);
        // The next case clears the records and logs in again; a request still running could
        // otherwise be counted there.
        waitUntil(seedsession::requestsIdle);
        AlertPresenter::shareInstance().removeAllObject();
    }

    // The service keeps the saved name: the next login's base information answers it.
    std::optional<QVariantMap> reply;
    // Asks the service directly, past the session, so that the name compared is the one the
    // sandbox stored. A failed request is turned into an empty map: the wait then ends at once and
    // the comparison fails, instead of the wait running out.
    Connector::writeDataWithParameter(
        {{"command", 3}, {"command2", 2}, {"context", QVariantMap{{"uid", 1001}}}},
        [&](std::optional<QVariantMap> r, std::optional<Error>) { reply = r ? r : QVariantMap{}; });
    ASSERT_TRUE(waitUntil([&] { return reply.has_value(); }));
    EXPECT_EQ(reply->value("context").toMap().value("user_name").toString(),
              QStringLiteral("wangli2"));
}

// The check returns the text of the first rule broken, or an empty text when the password will do.
// The cases show the order: equal entries come first, then the length, the permitted characters
// and the simplicity.
TEST_F(ProfileTest, PasswordRulesInOrder)
{
    // "ab1" has 3 characters and is too short; "abc-123" has a hyphen; "abcdefgh12345678x" is 17
    // characters long. Six underscores are refused as too simple, not as unfit, so the underscore
    // itself is permitted, as "ab_c|12" shows together with the bar. "111112" passes, though
    // "aaaaaa" and "123456" do not.
    const struct {
        const char* password;
        const char* repeat;
        QString problem;
    } cases[] = {
        {"abc123", "abc124", QStringLiteral("两次密码不相同！")},
        {"ab1", "ab1", QStringLiteral("密码长度不能少于6位!")},
        {"abc-123", "abc-123", QStringLiteral("密码不符合要求!")},
        {"abcdefgh12345678x", "abcdefgh12345678x", QStringLiteral("密码不符合要求!")},
        {"aaaaaa", "aaaaaa", QStringLiteral("密码过于简单!")},
        {"______", "______", QStringLiteral("密码过于简单!")},
        {"123456", "123456", QStringLiteral("密码过于简单!")},
        {"111112", "111112", QString()},
        {"ab_c|12", "ab_c|12", QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.password);
        EXPECT_EQ(SetPasswordScreen::passwordProblem(c.password, c.repeat), c.problem);
    }
}

TEST_F(ProfileTest, ProfileRowOpensTheOwnPasswordFormAndARefusedCheckSendsNothing)
{
    auto* profile = static_cast<ProfileScreen*>(open("PersonMaterialVC"));
    TableView* table = profile->tableView();
    // Section 1, row 0 is the password row; the first section holds the profile's own values.
    TableViewCell* row = table->cellForRow({1, 0});
    ASSERT_NE(row, nullptr);
    // The row's centre is mapped to the viewport, because the click is given to the viewport in
    // its own coordinates.
    screentest::click(table->viewport(), row->mapTo(table->viewport(), row->rect().center()));
    ASSERT_TRUE(waitUntil(
        [this] { return qobject_cast<SetPasswordScreen*>(nav->topViewController()) != nullptr; }));
    auto* password = static_cast<SetPasswordScreen*>(nav->topViewController());
    EXPECT_EQ(password->form(), 1);
    EXPECT_EQ(password->title(), QStringLiteral("修改登录密码"));

    // The new screen is on the stack before its fields are sure to exist, so the typing waits for
    // them.
    waitUntil([password] { return password->passwordField() != nullptr; });
    typeInto(password->passwordField(), QStringLiteral("aaaaaa"));
    typeInto(password->repeatField(), QStringLiteral("aaaaaa"));
    password->findChild<QAbstractButton*>("finishButton")->click();
    EXPECT_TRUE(alertShown(QStringLiteral("密码过于简单!")));
    // With the requests idle, the empty list below means that nothing was sent, not that a request
    // had yet to be recorded. The typed password stays in the field, so the user can correct it.
    waitUntil(seedsession::requestsIdle);
    EXPECT_TRUE(contextsOf(7).isEmpty());
    EXPECT_EQ(password->passwordField()->text(), QStringLiteral("aaaaaa"));
}

TEST_F(ProfileTest, OwnPasswordChangeLogsOutAndTheNewPasswordLogsIn)
{
    // Counts how often the notification is posted. Ending the session must post it once; the check
    // for equality would catch a logout that ran twice as well as one that did not run.
    int unregistered = 0;
    QObject observer;
    NotificationCenter::defaultCenter().addObserver(
        "unRegisterDeviceForPUSHNotificationKey", &observer,
        [&unregistered](const Notification&) { ++unregistered; });
    SetPasswordScreen* password = openPassword(1);
    typeInto(password->passwordField(), QStringLiteral("newpass1"));
    pressReturn(password->passwordField());
    typeInto(password->repeatField(), QStringLiteral("newpass1"));
    pressReturn(password->repeatField()); // "go" sends

    ASSERT_TRUE(alertShown(QStringLiteral("密码修改成功，请重新登录")));
    ASSERT_TRUE(waitUntil([this] { return nav->viewControllers().size() == 1; }));
    EXPECT_TRUE(BaseUser::shareInstance().tokenText().isEmpty());
    EXPECT_EQ(unregistered, 1);
    // value(0) gives an empty map when no request was recorded, so the checks below fail in an
    // ordinary way instead of reading past the list.
    const QVariantMap sent = contextsOf(7).value(0);
    EXPECT_EQ(sent.value("uid").toString(), QStringLiteral("1001"));
    // The type tells the service whose password it is: 3 for the user's own, 4 for a student's.
    EXPECT_EQ(sent.value("type").toInt(), 3);
    EXPECT_EQ(sent.value("pwd_new").toString(), sandbox::SeedData::digest("newpass1"));

    // The sandbox's login now takes the new password.
    std::optional<QVariantMap> reply;
    // Kept apart from reply, since a failed request also calls back, with no value. The wait is
    // for the callback, and the assertion after it tells a failure from an answer.
    bool done = false;
    // Logs in past the screens, so it is the sandbox that decides whether the new password holds.
    // The answer's "res" is the uid of the account, 1001 for the teacher.
    Connector::writeDataWithParameter(
        {{"command", 3},
         {"command2", 1},
         {"context", QVariantMap{{"user", "teacher"},
                                 {"pwd", Connector::MD5Encode("newpass1")},
                                 {"login_type", 1},
                                 {"online", 2}}}},
        [&](std::optional<QVariantMap> r, std::optional<Error>) {
            reply = r;
            done = true;
        });
    ASSERT_TRUE(waitUntil([&] { return done; }));
    ASSERT_TRUE(reply.has_value());
    EXPECT_EQ(reply->value("context").toMap().value("res").toInt(), 1001);
}

TEST_F(ProfileTest, PasswordRepliesDecideBetweenDoneAndFailed)
{
    const qint64 student = seed.students().first().uid;
    // One change and its answer. The answer comes from the sandbox's own handling or is forced,
    // and closes says whether the form goes away afterwards.
    struct Case {
        const char* name;
        int form;
        QString studentUid;
        int forcedRes; // 0: the sandbox answers; else this "res"
        QString message;
        bool closes;
    };
    // The order counts: a forced handler is not taken off again inside the loop, so the cases
    // answered by the sandbox itself must come before the forced ones.
    const Case cases[] = {
        {"student accepted", 0, QString::number(student), 0, QStringLiteral("修改成功！"), true},
        {"unknown student", 0, QStringLiteral("999999"), 0, QStringLiteral("修改失败！"), false},
        {"own refused with 0", 1, QString(), -100, QStringLiteral("修改失败！"), false},
        {"own refused below 0", 1, QString(), -1, QStringLiteral("修改失败！"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        logIn(QStringLiteral("teacher"));
        if (c.forcedRes != 0) {
            // Because 0 in the table means that nothing is forced, -100 stands for a forced "res"
            // of 0. The last case's -1 is passed on as it is.
            const int res = c.forcedRes == -100 ? 0 : c.forcedRes;
            server.setHandler(3, 7, [res](const QVariantMap&) {
                return QVariantMap{{"res", res}};
            });
        }
        server.clearRecords();
        SetPasswordScreen* password = openPassword(c.form, c.studentUid);
        typeInto(password->passwordField(), QStringLiteral("child_01"));
        typeInto(password->repeatField(), QStringLiteral("child_01"));
        // Calls what the keyboard's "go" calls, without the button, so that this way of sending is
        // covered too.
        password->networkWithFinish();
        EXPECT_TRUE(alertShown(c.message));
        waitUntil(seedsession::requestsIdle);
        // value(0) is the case's one change, as the records were cleared: type 3 for the own form
        // and 4 for the student's, whatever the answer was.
        EXPECT_EQ(contextsOf(7).value(0).value("type").toInt(), c.form == 1 ? 3 : 4);
        if (c.closes) {
            EXPECT_TRUE(waitUntil([this] { return nav->topViewController() == opener; }));
        } else {
            // That a form stays cannot be waited for. Events run for a moment instead, so that a
            // close already queued would happen before the check.
            testsupport::processEventsFor(50);
            EXPECT_EQ(nav->topViewController(), password);
        }
        // The session is kept.
        EXPECT_TRUE(BaseUser::shareInstance().userIndentityArr().has_value());
        AlertPresenter::shareInstance().removeAllObject();
    }
}

// Two guards are tried: the button is disabled from the first press until the answer, and the
// sending method itself ignores a call while a request is in flight.
TEST_F(ProfileTest, ADoublePressSendsOnceAndARefusedChangeKeepsWhatWasTyped)
{
    const qint64 student = seed.students().first().uid;
    // Refuses the change with a "res" of 0 for both forms, so no pass closes its form or ends the
    // session, and the fields can be read afterwards.
    server.setHandler(3, 7, [](const QVariantMap&) { return QVariantMap{{"res", 0}}; });
    for (const int form : {1, 0}) {
        SCOPED_TRACE(form);
        server.clearRecords();
        SetPasswordScreen* password = openPassword(form, QString::number(student));
        typeInto(password->passwordField(), QStringLiteral("child_01"));
        typeInto(password->repeatField(), QStringLiteral("child_01"));
        auto* finish = password->findChild<QAbstractButton*>("finishButton");
        finish->click();
        EXPECT_FALSE(finish->isEnabled());
        // Qt ignores a click on a disabled button, so this press tests the button; the direct call
        // after it goes round the button and tests the screen's own guard.
        finish->click();
        password->networkWithFinish(); // "go" on the keyboard while the first is in flight
        EXPECT_TRUE(alertShown(QStringLiteral("修改失败！")));
        waitUntil(seedsession::requestsIdle);
        EXPECT_EQ(contextsOf(7).size(), 1);
        EXPECT_EQ(nav->topViewController(), password);
        EXPECT_EQ(password->passwordField()->text(), QStringLiteral("child_01"));
        EXPECT_EQ(password->repeatField()->text(), QStringLiteral("child_01"));
        // After the refusal the user can try again with what is still typed, without opening the
        // form anew.
        EXPECT_TRUE(finish->isEnabled());
        EXPECT_TRUE(BaseUser::shareInstance().userIndentityArr().has_value());
        AlertPresenter::shareInstance().removeAllObject();
    }
}

// The service changes the password and its answer is lost: the change may have been made, so
// it is told as of unknown outcome, never as failed; the form stays with what was typed.
TEST_F(ProfileTest, APasswordChangeWhoseAnswerIsLostIsNotToldAsFailed)
{
    const qint64 student = seed.students().first().uid;
    // The sandbox's own handler is kept before it is replaced, so that the replacement can still
    // make the change for real.
    const auto change = server.handler(3, 7);
    server.setHandler(3, 7, [change](const QVariantMap& request) {
        // The change is made and its result thrown away; then the request is left without a reply.
        // That is the state under test: the password is new and the user cannot know it.
        change(request);
        return sandbox::SandboxServer::noReply();
    });
    for (const int form : {1, 0}) {
        SCOPED_TRACE(form);
        SetPasswordScreen* password = openPassword(form, QString::number(student));
        typeInto(password->passwordField(), QStringLiteral("child_01"));
        typeInto(password->repeatField(), QStringLiteral("child_01"));
        password->findChild<QAbstractButton*>("finishButton")->click();
        const QString unknown = QStringLiteral("未收到答复，无法确认是否已提交成功");
        EXPECT_TRUE(alertShown(unknown));
        waitUntil(seedsession::requestsIdle);
        // Leaves time for a second message, such as a late report of failure, to turn up before
        // the alerts are looked at.
        testsupport::processEventsFor(50);
        // It waits for "确定" over the request layer's own alert rather than closing unread.
        EXPECT_TRUE(testsupport::alertTexts().contains(unknown));
        EXPECT_FALSE(testsupport::alertTexts().contains(QStringLiteral("修改失败！")));
        // Asks the presenter as well, so that the alerts up at this moment are not the sole
        // evidence that no failure was told.
        EXPECT_FALSE(AlertPresenter::shareInstance().takeShownMessageForTesting(
            QStringLiteral("修改失败！")));
        EXPECT_EQ(nav->topViewController(), password);
        EXPECT_EQ(password->passwordField()->text(), QStringLiteral("child_01"));
        EXPECT_TRUE(BaseUser::shareInstance().userIndentityArr().has_value());
        AlertPresenter::shareInstance().removeAllObject();
    }
}

// The own change lands after its answer was given up for lost: its late answer still ends the
// session it was made in, as an answer in time does, but not a later login of the same account.
TEST_F(ProfileTest, AnOwnPasswordChangeAnsweredAfterItsWaitEndsOnlyItsOwnSession)
{
    // The second value is the reply wait. At 1500 ms an unanswered request is given up soon enough
    // for a test; the setting is static, so the default is put back at the end.
    GateTransport::setTimeoutsForTesting(gateframes::kDefaultConnectTimeoutMs, 1500);
    // The same late answer meets two states: the session it was sent from, which it ends, and a
    // new login of the same account, which it must leave alone although the uid is the same.
    for (const bool loggedInAgain : {false, true}) {
        SCOPED_TRACE(loggedInAgain ? "logged in again meanwhile" : "same session");
        logIn(QStringLiteral("teacher"));
        server.clearRecords();
        // Holds the answer to the password change until release. Declared inside the loop, so that
        // the second pass has a hold of its own.
        testsupport::HeldReply change(server, 3, 7);
        SetPasswordScreen* password = openPassword(1);
        typeInto(password->passwordField(), QStringLiteral("newpass1"));
        typeInto(password->repeatField(), QStringLiteral("newpass1"));
        password->findChild<QAbstractButton*>("finishButton")->click();
        ASSERT_TRUE(alertShown(QStringLiteral("未收到答复，无法确认是否已提交成功")));
        EXPECT_EQ(nav->topViewController(), password);
        AlertPresenter::shareInstance().removeAllObject();
        if (loggedInAgain) {
            // A new session for the same user while the change is still held. The form stays open,
            // so a late answer matched by account alone would log this session out.
            logIn(QStringLiteral("teacher"));
        }

        change.release();
        if (loggedInAgain) {
            // The request must be recorded and over before anything is said to be absent. The
            // further 100 ms let the effects of the answer, if there were any, reach the screen.
            waitUntil([this] { return contextsOf(7).size() == 1 && seedsession::requestsIdle(); });
            testsupport::processEventsFor(100);
            EXPECT_FALSE(AlertPresenter::shareInstance().takeShownMessageForTesting(
                QStringLiteral("密码修改成功，请重新登录")));
            EXPECT_EQ(nav->topViewController(), password);
            EXPECT_TRUE(BaseUser::shareInstance().userIdentity() != nullptr);
        } else {
            EXPECT_TRUE(alertShown(QStringLiteral("密码修改成功，请重新登录")));
            EXPECT_TRUE(waitUntil([this] { return nav->viewControllers().size() == 1; }));
            EXPECT_TRUE(BaseUser::shareInstance().tokenText().isEmpty());
        }
        // The late answer settles the change as it is; the change is not sent a second time.
        EXPECT_EQ(contextsOf(7).size(), 1);
        AlertPresenter::shareInstance().removeAllObject();
    }
    GateTransport::setTimeoutsForTesting(gateframes::kDefaultConnectTimeoutMs,
                                         gateframes::kDefaultReplyTimeoutMs);
}

// A change pressed again, on the same form or on the form opened again, while the service still
// holds the first one past its reply wait: nothing more goes until the first has ended, then
// the later one goes with what was typed last, so the service keeps it: the password the user
// logs in with is the one typed last. The user's own, confirmed by the late answer, ends the
// session once.
TEST_F(ProfileTest, APasswordPressedAgainWhileTheFirstIsHeldGoesOnlyAfterIt)
{
    const qint64 student = seed.students().first().uid;
    GateTransport::setTimeoutsForTesting(gateframes::kDefaultConnectTimeoutMs, 1500);
    // openedAgain tells whether the second press comes from the same form or from a new screen
    // object. The new one did not send the first change, so the waiting cannot rest on what a
    // single form remembers.
    struct Case {
        const char* name;
        int form;
        bool openedAgain;
    };
    const Case cases[] = {
        {"student, same form", 0, false},
        {"student, form opened again", 0, true},
        {"own, same form", 1, false},
        {"own, form opened again", 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        logIn(QStringLiteral("teacher"));
        server.clearRecords();
        AlertPresenter::setAutoDismissDelayForTesting(10);
        testsupport::HeldReply change(server, 3, 7);
        SetPasswordScreen* password = openPassword(c.form, QString::number(student));
        typeInto(password->passwordField(), QStringLiteral("first_01"));
        typeInto(password->repeatField(), QStringLiteral("first_01"));
        password->findChild<QAbstractButton*>("finishButton")->click();
        ASSERT_TRUE(alertShown(QStringLiteral("未收到答复，无法确认是否已提交成功")));
        AlertPresenter::shareInstance().removeAllObject();

        if (c.openedAgain) {
            // Back, and the form opened again from the same screen.
            nav->popViewController(false);
            // Made by hand, not with openPassword, which would delete the window. Here the window
            // and the stack must stay as they were, as they do when the user goes back and in
            // again.
            password = static_cast<SetPasswordScreen*>(
                Storyboard::instantiate("Setting", "ManageStudentMaterialVC"));
            password->setForm(c.form);
            password->setStudent_uid(QString::number(student));
            nav->pushViewController(password, false);
            ASSERT_TRUE(waitUntil([password] { return password->passwordField() != nullptr; }));
        }
        // Clearing matters on the same form, where the first password is still in the fields and
        // the typing would be added to it. On the form opened again the fields hold nothing yet.
        password->passwordField()->clear();
        password->repeatField()->clear();
        typeInto(password->passwordField(), QStringLiteral("second_02"));
        typeInto(password->repeatField(), QStringLiteral("second_02"));
        password->findChild<QAbstractButton*>("finishButton")->click();
        testsupport::processEventsFor(300);
        // Counted where the change is held: after 300 ms the second press has still sent nothing,
        // since the service could otherwise apply the two in either order.
        EXPECT_EQ(change.count(), 1);

        // One release is enough for both: the first change ends, the waiting one then goes and is
        // answered without a further hold.
        change.release();
        // Counts how often a message was shown; the comparison adds 1 for a match and 0 otherwise.
        // A count is needed because the point is that success is told once for two landed changes,
        // not twice.
        const auto shown = [](const QString& message) {
            int count = 0;
            for (const auto& alert : AlertPresenter::shareInstance().shownAlertsForTesting()) {
                count += alert.message == message;
            }
            return count;
        };
        if (c.form == 1) {
            ASSERT_TRUE(waitUntil([this] { return nav->viewControllers().size() == 1; }));
            waitUntil(seedsession::requestsIdle);
            testsupport::processEventsFor(100);
            EXPECT_EQ(shown(QStringLiteral("密码修改成功，请重新登录")), 1);
            EXPECT_TRUE(BaseUser::shareInstance().tokenText().isEmpty());
        } else {
            ASSERT_TRUE(waitUntil([this] { return nav->topViewController() == opener; }));
            waitUntil(seedsession::requestsIdle);
            testsupport::processEventsFor(100);
            EXPECT_EQ(shown(QStringLiteral("修改成功！")), 1);
        }
        // Both changes were sent, and the later one carries the password typed last. As it is
        // applied after the first, it is the one in force.
        ASSERT_EQ(contextsOf(7).size(), 2);
        EXPECT_EQ(contextsOf(7).at(1).value("pwd_new").toString(),
                  sandbox::SeedData::digest("second_02"));

        EXPECT_EQ(shown(QStringLiteral("修改失败！")), 0);
        AlertPresenter::shareInstance().removeAllObject();
    }
    GateTransport::setTimeoutsForTesting(gateframes::kDefaultConnectTimeoutMs,
                                         gateframes::kDefaultReplyTimeoutMs);
}

// The service holds a change past its reply wait while the user types another password into
// the form and has not pressed it yet; then the first lands. The form is not closed over what was
// typed and says nothing of success for a password it no longer holds; the password the service
// now holds is told, and the session goes on (logged out, the user would log in with the
// password typed last and be refused). Pressed, the newer one goes and settles as a change does.
TEST_F(ProfileTest, AChangeLandingOverANewerTypedPasswordKeepsTheFormAndTellsWhichIsInForce)
{
    const qint64 student = seed.students().first().uid;
    GateTransport::setTimeoutsForTesting(gateframes::kDefaultConnectTimeoutMs, 1500);
    // The retype flags say which fields differ from what was sent when the first change lands. One
    // changed field is enough for the form to count as holding something newer.
    struct Case {
        const char* name;
        int form;
        bool retypeFirst;
        bool retypeRepeat;
        bool openedAgain;
    };
    const Case cases[] = {
        {"own, first field retyped", 1, true, false, false},
        {"own, both retyped, then pressed", 1, true, true, false},
        {"own, typed on the form opened again, then pressed", 1, true, true, true},
        {"student, repetition retyped", 0, false, true, false},
        {"student, both retyped, then pressed", 0, true, true, false},
    };
    const QString inForce = QStringLiteral("之前提交的密码已生效");
    const auto shown = [](const QString& message) {
        int count = 0;
        for (const auto& alert : AlertPresenter::shareInstance().shownAlertsForTesting()) {
            count += alert.message == message;
        }
        return count;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        logIn(QStringLiteral("teacher"));
        server.clearRecords();
        AlertPresenter::setAutoDismissDelayForTesting(10);
        testsupport::HeldReply change(server, 3, 7);
        SetPasswordScreen* password = openPassword(c.form, QString::number(student));
        typeInto(password->passwordField(), QStringLiteral("first_01"));
        typeInto(password->repeatField(), QStringLiteral("first_01"));
        password->findChild<QAbstractButton*>("finishButton")->click();
        ASSERT_TRUE(alertShown(QStringLiteral("未收到答复，无法确认是否已提交成功")));
        AlertPresenter::shareInstance().removeAllObject();

        if (c.openedAgain) {
            // Going back drops the first form with its text. On the new form both fields are typed
            // straight away, so the two retype steps below are skipped for this case.
            nav->popViewController(false);
            password = static_cast<SetPasswordScreen*>(
                Storyboard::instantiate("Setting", "ManageStudentMaterialVC"));
            password->setForm(c.form);
            password->setStudent_uid(QString::number(student));
            nav->pushViewController(password, false);
            ASSERT_TRUE(waitUntil([password] { return password->passwordField() != nullptr; }));
            testsupport::tapAndType(password->passwordField(), QStringLiteral("second_02"));
            testsupport::tapAndType(password->repeatField(), QStringLiteral("second_02"));
        }
        if (c.retypeFirst && !c.openedAgain) {
            testsupport::tapAndRetype(password->passwordField(), QStringLiteral("second_02"));
        }
        if (c.retypeRepeat && !c.openedAgain) {
            testsupport::tapAndRetype(password->repeatField(), QStringLiteral("second_02"));
        }
        change.release();
        // Waits for the message that the password sent earlier is now in force. It takes the place
        // of the usual success message, which would seem to speak of the text now in the fields.
        ASSERT_TRUE(waitUntil([&] { return shown(inForce) == 1; }));
        waitUntil(seedsession::requestsIdle);
        testsupport::processEventsFor(100);
        // Fatal, since the fields of this screen are read next and it may be pressed again; had
        // the form closed, the pointer would not be usable.
        ASSERT_EQ(nav->topViewController(), password);
        // Nothing the user typed is touched. With just the first field retyped, the form still
        // reads "second_02" and "first_01" after the landing.
        EXPECT_EQ(password->passwordField()->text(),
                  QString::fromLatin1(c.retypeFirst ? "second_02" : "first_01"));
        EXPECT_EQ(password->repeatField()->text(),
                  QString::fromLatin1(c.retypeRepeat ? "second_02" : "first_01"));
        EXPECT_EQ(shown(QStringLiteral("密码修改成功，请重新登录")), 0);
        EXPECT_EQ(shown(QStringLiteral("修改成功！")), 0);
        EXPECT_FALSE(BaseUser::shareInstance().tokenText().isEmpty());
        // Typing alone sends nothing: up to here the held change is the sole request.
        EXPECT_EQ(contextsOf(7).size(), 1);
        AlertPresenter::shareInstance().removeAllObject();

        // Pressed just where both fields were retyped. In the other cases the two entries differ,
        // and the password rules would refuse the press before anything was sent.
        if (c.retypeFirst && c.retypeRepeat) {
            password->findChild<QAbstractButton*>("finishButton")->click();
            if (c.form == 1) {
                ASSERT_TRUE(waitUntil([this] { return nav->viewControllers().size() == 1; }));
                // This time the fields match what was sent, so the landing settles as an ordinary
                // change, with the usual message and the end of the session.
                EXPECT_EQ(shown(QStringLiteral("密码修改成功，请重新登录")), 1);
                EXPECT_TRUE(BaseUser::shareInstance().tokenText().isEmpty());
            } else {
                ASSERT_TRUE(waitUntil([this] { return nav->topViewController() == opener; }));
                EXPECT_EQ(shown(QStringLiteral("修改成功！")), 1);
            }
            ASSERT_EQ(contextsOf(7).size(), 2);
            EXPECT_EQ(contextsOf(7).at(1).value("pwd_new").toString(),
                      sandbox::SeedData::digest("second_02"));
            // Still the one message from the first landing, since the record of shown alerts
            // outlasts removeAllObject. A count of 2 would mean that the second landing was told
            // as an earlier password too.
            EXPECT_EQ(shown(inForce), 1);
        }
        waitUntil(seedsession::requestsIdle);
        AlertPresenter::shareInstance().removeAllObject();
    }
    GateTransport::setTimeoutsForTesting(gateframes::kDefaultConnectTimeoutMs,
                                         gateframes::kDefaultReplyTimeoutMs);
}

// The own password pressed twice, the second while the service still holds the first: the
// first landing is no news while the second waits or is on its way (the session is not ended,
// nothing is told of success); the session ends, once, when the second lands, and the password
// typed last then logs in. The same when the second was pressed on the form opened again, or
// the form was left while the second waited.
TEST_F(ProfileTest, AnOwnPasswordPressedTwiceEndsTheSessionOnlyWhenTheLastLands)
{
    GateTransport::setTimeoutsForTesting(gateframes::kDefaultConnectTimeoutMs, 1500);
    // When back is answered "退出": not at all, while the second waits, or once it has gone
    // (the question was put while it waited).
    enum class Leave { No, WhileWaiting, OnceItWent };
    // The four cases differ in where the user is while the second change waits or is under way: on
    // the same form, on a new one, or already back at the opener.
    struct Case {
        const char* name;
        bool openedAgain;
        Leave leave;
    };
    const Case cases[] = {
        {"same form", false, Leave::No},
        {"form opened again", true, Leave::No},
        {"form left while the second waits", false, Leave::WhileWaiting},
        {"form left once the second went", false, Leave::OnceItWent},
    };
    const auto shown = [](const QString& message) {
        int count = 0;
        for (const auto& alert : AlertPresenter::shareInstance().shownAlertsForTesting()) {
            count += alert.message == message;
        }
        return count;
    };
    const QString ended = QStringLiteral("密码修改成功，请重新登录");
    // Taken once before the loop, so the handler set in each pass calls the sandbox's own handling
    // and not the handler of the pass before.
    const auto change = server.handler(3, 7);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        logIn(QStringLiteral("teacher"));
        server.clearRecords();
        AlertPresenter::setAutoDismissDelayForTesting(10);
        // Each change is held until the test lets it go.
        struct Gates {
            // How many changes have reached the service. Atomic, as the handler can be held while
            // the test goes on and reads it.
            std::atomic<int> arrived{0};
            // One gate per change, both shut at first. Opening them one after the other lets the
            // test look at the state between the two landings.
            std::array<std::atomic<bool>, 2> open{};
        };
        // Shared with the handler, which stays installed after this pass's scope has ended.
        auto gates = std::make_shared<Gates>();
        server.setHandler(3, 7, [change, gates](const QVariantMap& request) {
            // The first change takes gate 0 and the second gate 1. The limit keeps a third change,
            // should one be sent, on gate 1 instead of past the end of the array; the count would
            // still show it.
            const int n = std::min(gates->arrived++, 1);
            testsupport::holdUntil(gates->open[n], 60000);
            return change(request);
        });
        SetPasswordScreen* password = openPassword(1);
        typeInto(password->passwordField(), QStringLiteral("first_01"));
        typeInto(password->repeatField(), QStringLiteral("first_01"));
        password->findChild<QAbstractButton*>("finishButton")->click();
        ASSERT_TRUE(alertShown(QStringLiteral("未收到答复，无法确认是否已提交成功")));
        AlertPresenter::shareInstance().removeAllObject();
        if (c.openedAgain) {
            nav->popViewController(false);
            password = static_cast<SetPasswordScreen*>(
                Storyboard::instantiate("Setting", "ManageStudentMaterialVC"));
            password->setForm(1);
            nav->pushViewController(password, false);
            ASSERT_TRUE(waitUntil([password] { return password->passwordField() != nullptr; }));
        }
        testsupport::tapAndRetype(password->passwordField(), QStringLiteral("second_02"));
        testsupport::tapAndRetype(password->repeatField(), QStringLiteral("second_02"));
        password->findChild<QAbstractButton*>("finishButton")->click();
        // Keeps the button of the question. It is clicked just in the case that leaves while the
        // second change waits; in the later case the question may have closed meanwhile, and its
        // button is looked up afresh.
        QAbstractButton* leave = nullptr;
        if (c.leave != Leave::No) {
            Button* back = password->backBtnItem();
            ASSERT_NE(back, nullptr);
            // Back must be free while the second change waits, or the user would be shut in for as
            // long as the service holds the first.
            ASSERT_TRUE(waitUntil([back] { return back->isEnabled(); }));
            testsupport::tap(back);
            // The first change's outcome is still unknown: back asks first.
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
        }
        if (c.leave == Leave::WhileWaiting) {
            leave->click();
            ASSERT_TRUE(waitUntil([this] { return nav->topViewController() == opener; }));
        }
        testsupport::processEventsFor(200);
        EXPECT_EQ(gates->arrived.load(), 1) << "the second waits for the first";

        // The first change lands and the second goes at once, so two have arrived. The second is
        // now held at its own gate.
        gates->open[0] = true;
        ASSERT_TRUE(waitUntil([&] { return gates->arrived.load() == 2; }));
        if (c.leave == Leave::OnceItWent) {
            // The question follows what the flow does now: it still stands (changed or not), or
            // it closed with the first's landing; then the user reads what came (the second's
            // answer lost) and presses back again.
            const auto buttonTitled = [](const QString& title) -> QAbstractButton* {
                for (AlertView* alert : AlertPresenter::shareInstance().alertViews()) {
                    for (QAbstractButton* button : alert->buttons()) {
                        if (button->text() == title) {
                            return button;
                        }
                    }
                }
                return nullptr;
            };
            // The condition also acts: each round takes one step, and reports success once the
            // opener is on top. Returning false after a step lets the events run, so the next
            // round sees what that step brought up.
            waitUntil([&] {
                if (nav->topViewController() == opener) {
                    return true;
                }
                // The order of the tries matters: an open question is answered first, then a plain
                // message is read away, and back is pressed when neither is up.
                if (QAbstractButton* quit = buttonTitled(QStringLiteral("退出"))) {
                    quit->click();
                } else if (QAbstractButton* ok = buttonTitled(QStringLiteral("确定"))) {
                    ok->click();
                } else if (password->backBtnItem()->isEnabled()) {
                    testsupport::tap(password->backBtnItem());
                }
                return false;
            });
            ASSERT_TRUE(waitUntil([this] { return nav->topViewController() == opener; }));
        }
        // Past the second's reply wait too: it lands late.
        testsupport::processEventsFor(2000);
        // The first password has landed and the second is still open: no success is told and the
        // session holds, wherever the user is.
        EXPECT_EQ(shown(ended), 0);
        EXPECT_FALSE(BaseUser::shareInstance().tokenText().isEmpty());
        // With the form open the stack is 3 deep and with the form left 2, so more than 1 covers
        // both and rules out a logout.
        EXPECT_GT(nav->viewControllers().size(), 1);

        // The second change lands after its reply wait. Its late answer alone must end the
        // session, also in the cases where its form is gone.
        gates->open[1] = true;
        ASSERT_TRUE(waitUntil([this] { return nav->viewControllers().size() == 1; }));
        waitUntil(seedsession::requestsIdle);
        testsupport::processEventsFor(100);
        EXPECT_EQ(shown(ended), 1);
        // The password landed first was overtaken, so it is not told as the one in force at any
        // point of this test.
        EXPECT_EQ(shown(QStringLiteral("之前提交的密码已生效")), 0);
        EXPECT_TRUE(BaseUser::shareInstance().tokenText().isEmpty());
        ASSERT_EQ(contextsOf(7).size(), 2);
        EXPECT_EQ(contextsOf(7).at(1).value("pwd_new").toString(),
                  sandbox::SeedData::digest("second_02"));

        // The password typed last is the one that logs in.
        std::optional<QVariantMap> reply;
        // Both changes were applied, so a login shows which one the service kept. An empty map
        // stands for a failed request and makes the check of "res" fail without waiting for the
        // limit.
        Connector::writeDataWithParameter(
            {{"command", 3},
             {"command2", 1},
             {"context", QVariantMap{{"user", "teacher"},
                                     {"pwd", Connector::MD5Encode("second_02")},
                                     {"login_type", 1},
                                     {"online", 2}}}},
            [&](std::optional<QVariantMap> r, std::optional<Error>) {
                reply = r ? r : QVariantMap{};
            });
        ASSERT_TRUE(waitUntil([&] { return reply.has_value(); }));
        EXPECT_EQ(reply->value("context").toMap().value("res").toInt(), 1001);
        AlertPresenter::shareInstance().removeAllObject();
    }
    // Puts the sandbox's own handler back in place of the last gated one, and the default waits
    // with it.
    server.setHandler(3, 7, change);
    GateTransport::setTimeoutsForTesting(gateframes::kDefaultConnectTimeoutMs,
                                         gateframes::kDefaultReplyTimeoutMs);
}

// A change that lands where its form can no longer say so: after the form was left (back once
// the first answer was lost, or back while a second change pressed meanwhile waited, which then
// goes), or over the form emptied after the lost answer. The landing is told all the same: where
// the user is, naming the student account and the password now in force; over the emptied form
// as in time (the student's form closes, the user's own change ends the session).
TEST_F(ProfileTest, AChangeLandingWhereItsFormNoLongerSpeaksIsToldAllTheSame)
{
    const QString student = QString::number(seed.students().first().uid);
    GateTransport::setTimeoutsForTesting(gateframes::kDefaultConnectTimeoutMs, 1500);
    // What becomes of the form before the landing: it is left, it is pressed with a second
    // password and then left, or both its fields are emptied while it stays open.
    enum class Then { Leave, PressAgainAndLeave, Empty };
    struct Case {
        const char* name;
        int form;
        Then then;
    };
    const Case cases[] = {
        {"student, left", 0, Then::Leave},
        {"student, pressed again and left while it waits", 0, Then::PressAgainAndLeave},
        {"student, both fields emptied", 0, Then::Empty},
        {"own, both fields emptied", 1, Then::Empty},
    };
    const auto shown = [](const QString& message) {
        int count = 0;
        for (const auto& alert : AlertPresenter::shareInstance().shownAlertsForTesting()) {
            count += alert.message == message;
        }
        return count;
    };
    // The text names the student's account, because it appears on another screen where nothing
    // else says whose password changed. It is taken from the screen's own function, so the test
    // follows its wording.
    const QString toldElsewhere = SetPasswordScreen::studentChangedText(student);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        logIn(QStringLiteral("teacher"));
        server.clearRecords();
        AlertPresenter::setAutoDismissDelayForTesting(10);
        testsupport::HeldReply change(server, 3, 7);
        SetPasswordScreen* password = openPassword(c.form, student);
        typeInto(password->passwordField(), QStringLiteral("first_01"));
        typeInto(password->repeatField(), QStringLiteral("first_01"));
        password->findChild<QAbstractButton*>("finishButton")->click();
        ASSERT_TRUE(alertShown(QStringLiteral("未收到答复，无法确认是否已提交成功")));
        AlertPresenter::shareInstance().removeAllObject();

        // The password expected to be in force at the end: "first_01", unless a second one is
        // pressed below.
        QString last = QStringLiteral("first_01");
        // An emptied form holds no newer password, so there is nothing to protect from being
        // closed over. The landing is therefore expected to settle as an answer in time does.
        if (c.then == Then::Empty) {
            testsupport::tapAndRetype(password->passwordField(), QString());
            testsupport::tapAndRetype(password->repeatField(), QString());
        } else {
            if (c.then == Then::PressAgainAndLeave) {
                last = QStringLiteral("second_02");
                testsupport::tapAndRetype(password->passwordField(), last);
                testsupport::tapAndRetype(password->repeatField(), last);
                password->findChild<QAbstractButton*>("finishButton")->click();
            }
            Button* back = password->backBtnItem();
            ASSERT_NE(back, nullptr);
            ASSERT_TRUE(waitUntil([back] { return back->isEnabled(); }));
            testsupport::tap(back);
            // The first change may have been made: back asks first.
            QAbstractButton* leave = nullptr;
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
            ASSERT_TRUE(waitUntil([this] { return nav->topViewController() == opener; }));
            // Leaving neither sends the waiting change early nor repeats the first; it is still
            // the first alone that the service holds.
            EXPECT_EQ(change.count(), 1);
        }

        change.release();
        if (c.form == 1) {
            ASSERT_TRUE(waitUntil([this] { return nav->viewControllers().size() == 1; }));
            EXPECT_EQ(shown(QStringLiteral("密码修改成功，请重新登录")), 1);
            EXPECT_TRUE(BaseUser::shareInstance().tokenText().isEmpty());
        } else if (c.then == Then::Empty) {
            ASSERT_TRUE(waitUntil([this] { return nav->topViewController() == opener; }));
            EXPECT_EQ(shown(QStringLiteral("修改成功！")), 1);
        } else {
            // Both forms that were left end here, with the message shown over the opener and the
            // stack unchanged.
            ASSERT_TRUE(waitUntil([&] { return shown(toldElsewhere) == 1; }));
            EXPECT_EQ(nav->topViewController(), opener);
        }
        waitUntil(seedsession::requestsIdle);
        testsupport::processEventsFor(100);
        // Two changes were sent where the form was pressed again, else one. at(sent - 1) is thus
        // the last: at(1) with "second_02" or at(0) with "first_01".
        const int sent = c.then == Then::PressAgainAndLeave ? 2 : 1;
        ASSERT_EQ(contextsOf(7).size(), sent);
        EXPECT_EQ(contextsOf(7).at(sent - 1).value("pwd_new").toString(),
                  sandbox::SeedData::digest(last));
        // Told once, in one way.
        EXPECT_EQ(shown(toldElsewhere), c.form == 0 && c.then != Then::Empty ? 1 : 0);
        // The right side is a truth value compared with a count: 1 for the student's emptied form,
        // which closes as usual, and 0 for the rest.
        EXPECT_EQ(shown(QStringLiteral("修改成功！")), c.form == 0 && c.then == Then::Empty);
        EXPECT_EQ(shown(QStringLiteral("之前提交的密码已生效")), 0);
        EXPECT_EQ(shown(QStringLiteral("修改失败！")), 0);
        AlertPresenter::shareInstance().removeAllObject();
    }
    GateTransport::setTimeoutsForTesting(gateframes::kDefaultConnectTimeoutMs,
                                         gateframes::kDefaultReplyTimeoutMs);
}

// A change pressed again while the service holds the first, and the form left: the second goes
// once the first has ended, with no form to tell its outcome. Its answer lost, that is told
// where the user is, as of unknown outcome, never as failed.
TEST_F(ProfileTest, AChangeWhoseAnswerIsLostAfterItsFormWasLeftIsToldWhereTheUserIs)
{
    const QString student = QString::number(seed.students().first().uid);
    // Kept so that the handler below can make the changes for real, and so that it can be put back
    // after the loop.
    const sandbox::SandboxServer::Handler own = server.handler(3, 7);
    const QString unknown = QStringLiteral("未收到答复，无法确认是否已提交成功");
    GateTransport::setTimeoutsForTesting(gateframes::kDefaultConnectTimeoutMs, 1500);
    for (const int form : {0, 1}) {
        SCOPED_TRACE(form == 0 ? "student" : "own");
        logIn(QStringLiteral("teacher"));
        server.clearRecords();
        AlertPresenter::setAutoDismissDelayForTesting(10);
        // The first change is held until the test lets it land; the second is made, and its
        // answer never comes.
        auto land = std::make_shared<std::atomic<bool>>(false);
        // Numbers the changes of this pass. Like land it is shared with the handler, which is
        // still installed when the pass is over.
        auto count = std::make_shared<std::atomic<int>>(0);
        server.setHandler(3, 7, [own, land, count](const QVariantMap& r) {
            // Incremented before it is read, so the first change is number 1 and the second number
            // 2.
            const int n = ++*count;
            if (n == 1) {
                testsupport::holdUntil(*land, 60000);
            }
            // The change is made in both cases, before the answer is decided. The second is then
            // in force at the service while its reply is withheld, so telling it as failed would
            // be untrue.
            const QVariantMap reply = own(r);
            return n == 2 ? sandbox::SandboxServer::noReply() : reply;
        });
        SetPasswordScreen* password = openPassword(form, student);
        typeInto(password->passwordField(), QStringLiteral("first_01"));
        typeInto(password->repeatField(), QStringLiteral("first_01"));
        password->findChild<QAbstractButton*>("finishButton")->click();
        ASSERT_TRUE(alertShown(unknown));
        AlertPresenter::shareInstance().removeAllObject();
        testsupport::tapAndRetype(password->passwordField(), QStringLiteral("second_02"));
        testsupport::tapAndRetype(password->repeatField(), QStringLiteral("second_02"));
        password->findChild<QAbstractButton*>("finishButton")->click();
        Button* back = password->backBtnItem();
        // The press above must not keep back disabled, although its change still waits for the
        // first one to end.
        ASSERT_TRUE(waitUntil([back] { return back->isEnabled(); }));
        testsupport::tap(back);
        QAbstractButton* leave = nullptr;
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
        ASSERT_TRUE(waitUntil([this] { return nav->topViewController() == opener; }));
        // Clears the alerts of the first change, so that the same text found further down belongs
        // to the second.
        AlertPresenter::shareInstance().removeAllObject();

        // Lets the first change end, and with it the second goes. The wait for two recorded
        // changes keeps the alert from being looked for before there is a second change.
        land->store(true);
        ASSERT_TRUE(waitUntil([this] { return contextsOf(7).size() == 2; }));
        EXPECT_TRUE(alertShown(unknown)) << "the second's lost answer is told";
        waitUntil(seedsession::requestsIdle);
        testsupport::processEventsFor(100);
        // The message is still up, and once: it neither closed unread nor was added again by
        // another part of the program.
        EXPECT_EQ(testsupport::alertTexts().count(unknown), 1);
        EXPECT_FALSE(AlertPresenter::shareInstance().takeShownMessageForTesting(
            QStringLiteral("修改失败！")));
        EXPECT_EQ(nav->topViewController(), opener);
        // An unknown outcome does not end the session, for the user's own password either; just a
        // confirmed change does.
        EXPECT_FALSE(BaseUser::shareInstance().tokenText().isEmpty());
        AlertPresenter::shareInstance().removeAllObject();
    }
    server.setHandler(3, 7, own);
    GateTransport::setTimeoutsForTesting(gateframes::kDefaultConnectTimeoutMs,
                                         gateframes::kDefaultReplyTimeoutMs);
}

// A user name saved again after the first save's answer was lost: the first's late answer tells
// nothing of success over the newer name in the field, and the newer name goes when pressed.
TEST_F(ProfileTest, AUserNameLandingLateOverANewerOneTellsNothingAndTheNewerGoesWhenSaved)
{
    GateTransport::setTimeoutsForTesting(gateframes::kDefaultConnectTimeoutMs, 1500);
    testsupport::HeldReply save(server, 3, 11);
    auto* profile = static_cast<ProfileScreen*>(open("PersonMaterialVC"));
    QLineEdit* field = profile->userNameField();
    ASSERT_NE(field, nullptr);
    // Saves through the field and the item as the user does. The item is waited for, because a
    // click while it is disabled would do nothing.
    const auto typeAndSave = [&](const QString& name) {
        testsupport::tapAndRetype(field, name);
        ASSERT_TRUE(waitUntil(
            [&] { return profile->rightBtnItem() && profile->rightBtnItem()->isEnabled(); }));
        profile->rightBtnItem()->click();
    };
    typeAndSave(QStringLiteral("name_one"));
    ASSERT_TRUE(alertShown(QStringLiteral("未收到答复，无法确认是否已提交成功")));
    AlertPresenter::shareInstance().removeAllObject();
    // Typed but not yet saved: the field now differs from the name that the held request carries.
    testsupport::tapAndRetype(field, QStringLiteral("name_two"));

    save.release();
    ASSERT_TRUE(waitUntil([&] { return contextsOf(11).size() == 1; }));
    // The first save is over and its effects have had time to show before the missing success
    // message is checked.
    waitUntil(seedsession::requestsIdle);
    testsupport::processEventsFor(200);
    EXPECT_FALSE(
        AlertPresenter::shareInstance().takeShownMessageForTesting(QStringLiteral("保存成功")));
    // The late answer does not write its own name over the newer one.
    EXPECT_EQ(field->text(), QStringLiteral("name_two"));

    // The first save, though answered late, must leave the item usable for the name in the field.
    ASSERT_TRUE(waitUntil([&] { return profile->rightBtnItem()->isEnabled(); }));
    profile->rightBtnItem()->click();
    EXPECT_TRUE(alertShown(QStringLiteral("保存成功")));
    // The newer name went as a request of its own, the second recorded, and not before it was
    // pressed.
    ASSERT_EQ(contextsOf(11).size(), 2);
    EXPECT_EQ(contextsOf(11).at(1).value("user_name").toString(), QStringLiteral("name_two"));
    GateTransport::setTimeoutsForTesting(gateframes::kDefaultConnectTimeoutMs,
                                         gateframes::kDefaultReplyTimeoutMs);
}

// The program quits while the service holds a password change; started again, the user sets
// the password again. No read shows which password the service holds, so the newer change is
// not told done while the held one can still land after it and undo it: it waits under a sign
// that says why, back free, and goes once the held one can no longer land; then it is told, as
// a change is, and the password set last is the one the service keeps. Left while it waits, it
// is dropped: nothing goes.
TEST_F(ProfileTest, AfterARestartANewerPasswordWaitsUntilTheHeldOneCanNoLongerLand)
{
    const QString student = QString::number(seed.students().first().uid);
    const sandbox::SandboxServer::Handler own = server.handler(3, 7);
    // leaves tells whether the user goes back while the newer change waits, in which case it must
    // not be sent at all.
    struct Case {
        const char* name;
        int form;
        bool leaves;
    };
    const Case cases[] = {
        {"own", 1, false},
        {"student", 0, false},
        {"student, left while it waits", 0, true},
    };
    const auto shown = [](const QString& message) {
        int count = 0;
        for (const auto& alert : AlertPresenter::shareInstance().shownAlertsForTesting()) {
            count += alert.message == message;
        }
        return count;
    };
    const QString told = QStringLiteral("密码修改成功，请重新登录");
    const QString studentTold = QStringLiteral("修改成功！");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        logIn(QStringLiteral("teacher"));
        // The journal outlives a case, and the restart below turns on which writes are noted as
        // open. Entries from an earlier case would mix with this one's.
        PressJournal::forgetAllForTesting();
        server.clearRecords();
        AlertPresenter::setAutoDismissDelayForTesting(10);
        // The service holds the first change until the test lets it land, and notes the order
        // in which changes land.
        struct Landed {
            // Guards the list, which the handler writes and the test reads while requests may
            // still be running.
            std::mutex mutex;
            QStringList passwords;
        };
        auto landed = std::make_shared<Landed>();
        auto land = std::make_shared<std::atomic<bool>>(false);
        // True until the first change takes it. exchange reads and clears in one step, so one
        // change is held and those after it go straight through.
        auto first = std::make_shared<std::atomic<bool>>(true);
        server.setHandler(3, 7, [own, land, first, landed](const QVariantMap& r) {
            if (first->exchange(false)) {
                testsupport::holdUntil(*land, 60000);
            }
            {
                // Noted after the hold and just before the change is made, so the list gives the
                // order of landing and not of arrival.
                const std::lock_guard lock(landed->mutex);
                landed->passwords.append(r.value("context").toMap().value("pwd_new").toString());
            }
            return own(r);
        });
        const auto landedInOrder = [landed] {
            const std::lock_guard lock(landed->mutex);
            return landed->passwords;
        };
        GateTransport::setTimeoutsForTesting(gateframes::kDefaultConnectTimeoutMs, 1500);
        SetPasswordScreen* password = openPassword(c.form, student);
        typeInto(password->passwordField(), QStringLiteral("first_01"));
        typeInto(password->repeatField(), QStringLiteral("first_01"));
        password->findChild<QAbstractButton*>("finishButton")->click();
        ASSERT_TRUE(alertShown(QStringLiteral("未收到答复，无法确认是否已提交成功")));
        // The first request has to be given up before the restart: what stays open then is a
        // change of the last run, with nobody waiting for its answer.
        ASSERT_TRUE(waitUntil(seedsession::requestsIdle));
        // The short wait was needed for the first change alone. The newer one is answered in the
        // ordinary way and gets the default wait.
        GateTransport::setTimeoutsForTesting(gateframes::kDefaultConnectTimeoutMs,
                                             gateframes::kDefaultReplyTimeoutMs);
        AlertPresenter::shareInstance().removeAllObject();

        // Started again; the held change may land for 5 s more.
        testsupport::restartWithOpenWrites(5000);
        password = openPassword(c.form, student);
        typeInto(password->passwordField(), QStringLiteral("second_02"));
        typeInto(password->repeatField(), QStringLiteral("second_02"));
        password->findChild<QAbstractButton*>("finishButton")->click();
        // Both conditions are needed: an overlay that is hidden or that shows another text does
        // not tell the user why nothing happens yet.
        EXPECT_TRUE(waitUntil([this] {
            const auto overlays = window->findChildren<ProgressOverlay*>();
            return std::any_of(overlays.cbegin(), overlays.cend(), [](ProgressOverlay* overlay) {
                return overlay->isVisible() &&
                       overlay->detailText() == WriteFlow::lastRunWaitText();
            });
        })) << "it says why it waits";
        Button* back = password->backBtnItem();
        ASSERT_NE(back, nullptr);
        EXPECT_TRUE(waitUntil([back] { return back->isEnabled(); })) << "back is free";
        // The held change lands meanwhile; nothing is told of the newer one.
        land->store(true);
        // The held change really lands at the service, but no one in the new run hears of it. The
        // newer press therefore still waits, and the check below finds one request.
        ASSERT_TRUE(waitUntil([&] { return landedInOrder().size() == 1; }));
        testsupport::processEventsFor(300);
        EXPECT_EQ(contextsOf(7).size(), 1);
        // Neither success message may have been shown; the sum covers the own form and the
        // student's in one check.
        EXPECT_EQ(shown(told) + shown(studentTold), 0) << "not told done while it waits";
        EXPECT_EQ(nav->topViewController(), password);
        EXPECT_FALSE(BaseUser::shareInstance().tokenText().isEmpty());

        if (c.leaves) {
            testsupport::tap(back);
            QAbstractButton* leave = nullptr;
            ASSERT_TRUE(waitUntil([&] {
                for (AlertView* alert : AlertPresenter::shareInstance().alertViews()) {
                    for (QAbstractButton* button : alert->buttons()) {
                        if (button->text() == QStringLiteral("退出")) {
                            leave = button;
                        }
                    }
                }
                return leave != nullptr;
            })) << "back asks before it drops the press";
            leave->click();
            ASSERT_TRUE(waitUntil([this] { return nav->topViewController() == opener; }));
            // The journal keeps last-run writes under the account they went to. Once this entry is
            // gone the newer change could have been sent, so the count checked next shows that it
            // was dropped and not merely late. The limit of 20000 leaves ample room beyond the
            // 5000 given to the restart.
            ASSERT_TRUE(waitUntil(
                [&] { return PressJournal::shared().lastRunTo("password:" + student).isEmpty(); },
                20000));
            testsupport::processEventsFor(300); // past the held change's bound
            EXPECT_EQ(contextsOf(7).size(), 1) << "the press left is dropped";
        } else if (c.form == 1) {
            // The longer limit is needed because the change does not start before the 5 s of the
            // held one have run out.
            ASSERT_TRUE(waitUntil([this] { return nav->viewControllers().size() == 1; }, 20000))
                << "it goes once the held change can no longer land";
            EXPECT_EQ(shown(told), 1);
            EXPECT_TRUE(BaseUser::shareInstance().tokenText().isEmpty());
        } else {
            ASSERT_TRUE(waitUntil([this] { return nav->topViewController() == opener; }, 20000))
                << "it goes once the held change can no longer land";
            EXPECT_EQ(shown(studentTold), 1);
        }
        waitUntil(seedsession::requestsIdle);
        const QStringList inOrder = landedInOrder();
        ASSERT_FALSE(inOrder.isEmpty());
        // The last to land is what the service keeps: the second password, or the first where the
        // newer press was dropped.
        EXPECT_EQ(inOrder.last(), sandbox::SeedData::digest(c.leaves ? "first_01" : "second_02"));
        EXPECT_EQ(inOrder.size(), c.leaves ? 1 : 2);
        AlertPresenter::shareInstance().removeAllObject();
    }
    server.setHandler(3, 7, own);
}

// The header above the student form shows which account the password is for: here the uid given to
// the form, "2001".
TEST_F(ProfileTest, StudentFormShowsTheStudentAccountHeader)
{
    SetPasswordScreen* password = openPassword(0, QStringLiteral("2001"));
    EXPECT_EQ(password->heightForHeader(password->tableView(), 0), 70);
    password->tableView()->reloadData();
    auto* uid = password->findChild<QLabel*>("studentUidLabel");
    ASSERT_TRUE(waitUntil([&] {
        // Reset in each round: the label found in an earlier round may have been replaced since,
        // and a reload can leave several labels of the same name. The one that counts is visible
        // within the screen.
        uid = nullptr;
        for (QLabel* label : password->findChildren<QLabel*>("studentUidLabel")) {
            if (label->isVisibleTo(password)) {
                uid = label;
            }
        }
        return uid != nullptr;
    }));
    EXPECT_EQ(uid->text(), QStringLiteral("2001"));
}

} // namespace
