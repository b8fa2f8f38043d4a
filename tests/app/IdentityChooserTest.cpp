// The identity chooser with the sandbox's "multi" account (teacher and parent identities):
// a tapped card becomes the saved current identity, the choice reaches the service, rights
// load, and the home screen opens or is returned to.
#include "app/SeedSession.h"
#include "app/home/HomeScenes.h"
#include "app/identity/IdentityChooserScreen.h"
#include "app/identity/IdentityScenes.h"
#include "app/identity/UserIdentityCell.h"
#include "net/Client.h"
#include "net/Connector.h"
#include "net/GateFrames.h"
#include "net/GateTransport.h"
#include "platform/AppWindow.h"
#include "platform/Application.h"
#include "platform/NavigationController.h"
#include "platform/Storyboard.h"
#include "platform/UserDefaults.h"
#include "sandbox/SandboxServer.h"
#include "sandbox/SeedData.h"
#include "sandbox/SeedHandlers.h"
#include "session/BaseUser.h"
#include "session/HomeworkListsHolder.h"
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
#include "write/WriteFlow.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <atomic>
#include <gtest/gtest.h>
#include <memory>
#include <mutex>
#include <optional>

using testsupport::waitUntil;

namespace
{

class IdentityChooserTest : public SandboxScreenFixture
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(startSandbox());
        registerIdentityScenes();
        registerHomeScenes();
        logInAsMulti();
    }

    void TearDown() override
    {
        waitForRequests();
        delete window;
        stopSandbox();
    }

    // The session as login leaves it for an account with several identities.
    static void logInAsMulti()
    {
        const sandbox::SeedData seed;
        const auto account = seedsession::logIn(seed, QStringLiteral("multi"));
        ASSERT_TRUE(account.has_value());
        BaseUser& user = BaseUser::shareInstance();
        user.setBaseInfo(UserBaseInfo::fromDictionary(seed.baseInfo(account->userId)));
        BaseUser::saveBaseUser();
    }

    // A window whose navigation stack holds `below` and then the chooser.
    IdentityChooserScreen* openChooser(const QList<ViewController*>& below, int jumpType)
    {
        auto* chooser = static_cast<IdentityChooserScreen*>(
            Storyboard::instantiate("Main", "UserIdentityChooseViewController"));
        chooser->setProperty("jumpType", jumpType);
        QList<ViewController*> stack = below;
        stack.append(chooser);
        nav = new NavigationController(stack.first());
        nav->setViewControllers(stack);
        window = new AppWindow;
        window->setRootViewController(nav);
        window->show();
        Application::sharedApplication().setKeyWindow(window);
        return chooser;
    }

    static QList<UserIdentityCell*> cards(IdentityChooserScreen* chooser)
    {
        QList<UserIdentityCell*> cells;
        for (int row = 0; row < chooser->numberOfItemsInSection(0); ++row) {
            cells.append(chooser->cellForItemAtIndexPath({0, row}));
        }
        return cells;
    }

    QList<QVariantMap> contextsOf(int command, int command2) const
    {
        QList<QVariantMap> contexts;
        for (const sandbox::RecordedRequest& request : server.receivedRequests()) {
            if (request.json.value("command").toInt() == command &&
                request.json.value("command2").toInt() == command2) {
                contexts.append(request.json.value("context").toMap());
            }
        }
        return contexts;
    }

    AppWindow* window = nullptr;
    NavigationController* nav = nullptr;
};

TEST_F(IdentityChooserTest, CardsShowEachIdentityWithTheCurrentOneMarked)
{
    BaseUser::shareInstance().setSelectedIndexPath(IndexPath{0, 1});
    auto* chooser = openChooser({new ViewController}, 1);
    const auto cells = cards(chooser);
    ASSERT_EQ(cells.size(), 2);

    EXPECT_EQ(chooser->title(), "切换身份");
    EXPECT_EQ(chooser->titleLbl()->text(), "李明");
    EXPECT_EQ(cells[0]->identityText(), "教师");
    EXPECT_EQ(cells[0]->schoolText(), "阳光实验小学");
    EXPECT_EQ(cells[0]->studentNameText(), "");
    EXPECT_EQ(cells[1]->identityText(), "家长");
    EXPECT_EQ(cells[1]->studentNameText(), "子女：李小华");
    EXPECT_FALSE(cells[0]->isStatusSelected());
    EXPECT_TRUE(cells[1]->isStatusSelected());
    EXPECT_EQ(cells[0]->width(), (chooser->width() - 40) / 2);
    EXPECT_EQ(cells[0]->height(), 148);

    // Other kinds: an ordinary user shows its kind where the school goes.
    UserIdentityCell cell;
    cell.setUserID(UserIdentity::fromDictionary({{"user_type", 4}, {"school_name", "x"}}));
    EXPECT_EQ(cell.identityText(), "");
    EXPECT_EQ(cell.schoolText(), "普通用户");
    for (const auto& [type, text] : {std::pair{2, "学生"}, std::pair{3, "代理商"}}) {
        cell.setUserID(UserIdentity::fromDictionary({{"user_type", type}}));
        EXPECT_EQ(cell.identityText(), text);
    }
}

TEST_F(IdentityChooserTest, ChoosingAfterLoginSavesSendsLoadsRightsAndOpensHome)
{
    TeacherSharedSelections::shareInstance().setSchoolAllClass(QVariantList{1});
    auto* chooser = openChooser({new ViewController}, 0);
    screentest::click(cards(chooser).at(0));

    ASSERT_TRUE(waitUntil([&] { return nav->topViewController()->inherits("HomeScreen"); }));
    const auto identity = BaseUser::shareInstance().userIdentity();
    ASSERT_TRUE(identity);
    EXPECT_EQ(identity->user_type().toInt(), 0);
    EXPECT_EQ(
        nav->topViewController()->property("userIdentity").value<std::shared_ptr<UserIdentity>>(),
        identity);
    EXPECT_FALSE(TeacherSharedSelections::shareInstance().schoolAllClass().isValid());
    const auto saved = BaseUser::unSaveBaseUser();
    ASSERT_TRUE(saved && saved->selectedIndexPath());
    EXPECT_EQ(saved->selectedIndexPath()->row, 0);

    ASSERT_TRUE(waitUntil([&] {
        const auto model = BaseUser::shareInstance().permissionModel();
        return !contextsOf(3, 34).isEmpty() && model && model->context();
    }));
    const QVariantMap choice = contextsOf(3, 34).first();
    EXPECT_EQ(choice.value("uid").toString(), "1003");
    EXPECT_EQ(testsupport::entry(choice, "type").toInt(), 0);
    EXPECT_EQ(testsupport::entry(choice, "uid_child").toInt(), 0);
    EXPECT_EQ(choice.value("school_id").toInt(), 1);
    EXPECT_EQ(contextsOf(7, 3).size(), 1);
    EXPECT_TRUE(BaseUser::shareInstance().permissionModel()->context()->contains(19));
}

// The choice's answer is not read, but one that never comes leaves the user not knowing
// whether the service took it: that is told as of unknown outcome, once, and not as a failure,
// until an answer comes late. One answered tells nothing.
TEST_F(IdentityChooserTest, AChoiceThatIsNeverAnsweredIsToldAsOfUnknownOutcome)
{
    struct Case {
        const char* name;
        // held: past the reply wait; closed: the service drops the connection unanswered.
        enum { Answered, Held, Closed } answer;
    };
    const Case cases[] = {{"answered", Case::Answered},
                          {"held past its reply wait", Case::Held},
                          {"closed unanswered", Case::Closed}};
    const sandbox::SandboxServer::Handler choose = server.handler(3, 34);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BaseUser::shareInstance().setSelectedIndexPath(IndexPath{0, 0});
        std::optional<testsupport::HeldReply> held;
        if (c.answer == Case::Held) {
            GateTransport::setTimeoutsForTesting(gateframes::kDefaultConnectTimeoutMs, 1500);
            held.emplace(server, 3, 34);
        } else if (c.answer == Case::Closed) {
            server.setHandler(3, 34,
                              [](const QVariantMap&) { return sandbox::SandboxServer::noReply(); });
        }
        AlertPresenter::shareInstance().removeAllObject();
        AlertPresenter::setAutoDismissDelayForTesting(10);
        const qsizetype before = contextsOf(3, 34).size();
        auto* chooser =
            openChooser({Storyboard::instantiate("Main", "MainVC"), new ViewController}, 1);
        screentest::click(cards(chooser).at(1));
        ASSERT_TRUE(waitUntil([&] { return contextsOf(3, 34).size() == before + 1; }));
        if (c.answer == Case::Answered) {
            ASSERT_TRUE(waitUntil(seedsession::requestsIdle));
            testsupport::processEventsFor(100);
            EXPECT_FALSE(AlertPresenter::shareInstance().takeShownMessageForTesting(
                WriteFlow::unknownOutcomeText()));
        } else {
            EXPECT_TRUE(testsupport::alertWasShown(WriteFlow::unknownOutcomeText()));
        }
        GateTransport::setTimeoutsForTesting(gateframes::kDefaultConnectTimeoutMs,
                                             gateframes::kDefaultReplyTimeoutMs);
        held.reset();
        server.setHandler(3, 34, choose);
        waitUntil(seedsession::requestsIdle);
        if (c.answer == Case::Held) {
            // Answered late, the choice is settled: the alert that told otherwise goes.
            EXPECT_TRUE(waitUntil([] {
                return !testsupport::alertTexts().contains(WriteFlow::unknownOutcomeText());
            }));
        } else {
            EXPECT_EQ(testsupport::alertTexts().count(WriteFlow::unknownOutcomeText()),
                      c.answer == Case::Answered ? 0 : 1);
        }
        // Nothing of the choice waits on: the switch went on regardless.
        EXPECT_EQ(BaseUser::shareInstance().selectedIndexPath()->row, 1);
        delete window;
        window = nullptr;
    }
}

// What a choice loads in the background (the rights, the classes of the homework area, the
// counts) holds neither the home nor any screen: on a silent service the home takes taps.
TEST_F(IdentityChooserTest, TheHomeAfterAChoiceIsNotHeldByTheLoadsItStarts)
{
    HomeworkListsHolder::deleDatasource_all(); // the classes are asked for again
    for (int i = 0; i < 8; ++i) {
        server.queueMisbehaviour(sandbox::Misbehaviour::Stall);
    }
    auto* chooser = openChooser({new ViewController}, 0);
    screentest::click(cards(chooser).at(0));
    ASSERT_TRUE(waitUntil([&] { return nav->topViewController()->inherits("HomeScreen"); }));
    ASSERT_TRUE(
        waitUntil([&] { return !contextsOf(7, 3).isEmpty() && !contextsOf(7, 2).isEmpty(); }));
    testsupport::processEventsFor(50);
    EXPECT_EQ(ProgressOverlay::visibleCount(), 0);
    server.stop(); // ends the stalled exchanges
}

// A double tap on a card chooses once: one 3/34 and one home, after a login or from the home.
// The screens slide as in the program, so the second tap finds the chooser still in sight.
TEST_F(IdentityChooserTest, ADoubleTapOnACardChoosesOnce)
{
    ViewController::setAnimationsEnabled(true);
    for (const int jumpType : {0, 1}) {
        SCOPED_TRACE(jumpType);
        server.clearRecords();
        QList<ViewController*> below{new ViewController};
        if (jumpType == 1) {
            below.prepend(Storyboard::instantiate("Main", "MainVC"));
        }
        auto* chooser = openChooser(below, jumpType);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        UserIdentityCell* card = cards(chooser).at(1);
        QTest::mouseDClick(window->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                           card->mapTo(window, card->rect().center()));
        ASSERT_TRUE(waitUntil([&] { return nav->topViewController()->inherits("HomeScreen"); }));
        waitUntil(seedsession::requestsIdle);
        testsupport::processEventsFor(ViewController::transitionDurationMs() + 50);
        EXPECT_EQ(contextsOf(3, 34).size(), 1);
        EXPECT_EQ(nav->viewControllers().size(), jumpType == 0 ? 3 : 1);
        delete window;
        window = nullptr;
    }
}

// From the home screens the chooser returns to the screen two below it; with a shorter stack
// it returns to the home screen when that is below it, and otherwise stays.
TEST_F(IdentityChooserTest, SwitchingReturnsToTheHomeScreenEvenOnAShortStack)
{
    struct Case {
        const char* name;
        bool withHome;
        int opener; // plain screens between the home screen and the chooser
        bool returnsHome;
    };
    const QList<Case> cases = {
        {"home, opener, chooser", true, 1, true},
        {"home, chooser", true, 0, true},
        {"opener, chooser", false, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BaseUser::shareInstance().setSelectedIndexPath(IndexPath{0, 0});
        QList<ViewController*> below;
        if (c.withHome) {
            below.append(Storyboard::instantiate("Main", "MainVC"));
        }
        for (int i = 0; i < c.opener; ++i) {
            below.append(new ViewController);
        }
        auto* chooser = openChooser(below, 1);
        screentest::click(cards(chooser).at(1));

        EXPECT_EQ(BaseUser::shareInstance().selectedIndexPath()->row, 1);
        if (c.returnsHome) {
            EXPECT_EQ(nav->viewControllers().size(), 1);
            EXPECT_TRUE(nav->topViewController()->inherits("HomeScreen"));
        } else {
            EXPECT_EQ(nav->topViewController(), chooser);
            // One card is current: the tapped one, not also the one current before.
            const auto cells = cards(chooser);
            EXPECT_FALSE(cells[0]->isStatusSelected());
            EXPECT_TRUE(cells[1]->isStatusSelected());
        }
        waitUntil(seedsession::requestsIdle);
        delete window;
        window = nullptr;
    }
}

// The program quits while the service holds an identity choice; started again, the user chooses
// another. No read shows which identity the service holds: the newer choice waits until the
// held one can no longer land, and then goes, so that the service keeps the identity chosen
// last; also when the program quits again meanwhile (the choice that waited goes at the next
// start, and once more when the held one can no longer land). The device switches at once.
TEST_F(IdentityChooserTest, AfterARestartTheServiceKeepsTheIdentityChosenLast)
{
    const sandbox::SandboxServer::Handler own = server.handler(3, 34);
    const auto identityOf = [](const QVariantMap& context) {
        return context.value("type").toString() + "/" + context.value("uid_child").toString();
    };
    for (const bool quitsAgain : {false, true}) {
        SCOPED_TRACE(quitsAgain ? "quit again before the held choice lands" : "one restart");
        PressJournal::forgetAllForTesting();
        server.clearRecords();
        // The service holds the first choice it is sent until the test lets it land, and notes
        // the order in which choices land.
        struct Landed {
            std::mutex mutex;
            QStringList identities;
        };
        auto landed = std::make_shared<Landed>();
        auto land = std::make_shared<std::atomic<bool>>(false);
        auto first = std::make_shared<std::atomic<bool>>(true);
        server.setHandler(3, 34, [own, land, first, landed, identityOf](const QVariantMap& r) {
            if (first->exchange(false)) {
                testsupport::holdUntil(*land, 60000);
            }
            {
                const std::lock_guard lock(landed->mutex);
                landed->identities.append(identityOf(r.value("context").toMap()));
            }
            return own(r);
        });
        const auto lastLanded = [landed] {
            const std::lock_guard lock(landed->mutex);
            return landed->identities;
        };
        BaseUser::shareInstance().setSelectedIndexPath(IndexPath{0, 0});
        GateTransport::setTimeoutsForTesting(gateframes::kDefaultConnectTimeoutMs, 1500);
        auto* chooser =
            openChooser({Storyboard::instantiate("Main", "MainVC"), new ViewController}, 1);
        screentest::click(cards(chooser).at(1));
        ASSERT_TRUE(testsupport::alertWasShown(WriteFlow::unknownOutcomeText()));
        ASSERT_TRUE(waitUntil(seedsession::requestsIdle));
        GateTransport::setTimeoutsForTesting(gateframes::kDefaultConnectTimeoutMs,
                                             gateframes::kDefaultReplyTimeoutMs);
        AlertPresenter::shareInstance().removeAllObject();
        delete window;
        window = nullptr;
        const QString older = identityOf(contextsOf(3, 34).value(0));

        testsupport::restartWithOpenWrites(5000);
        chooser = openChooser({Storyboard::instantiate("Main", "MainVC"), new ViewController}, 1);
        screentest::click(cards(chooser).at(0));
        EXPECT_EQ(BaseUser::shareInstance().selectedIndexPath()->row, 0);
        testsupport::processEventsFor(500);
        ASSERT_EQ(contextsOf(3, 34).size(), 1) << "it waits while the held choice may land";
        if (quitsAgain) {
            delete window;
            window = nullptr;
            PressJournal::restartForTesting();
            testsupport::processEventsFor(500);
            ASSERT_EQ(contextsOf(3, 34).size(), 1)
                << "the choice that waited still waits while the held one may land";
        }
        land->store(true);
        ASSERT_TRUE(waitUntil(
            [&] {
                const QStringList order = lastLanded();
                return order.size() == 2 && order.contains(older);
            },
            20000))
            << "the choice that waited goes as pressed once the held one can no longer land";
        const QString newer = identityOf(contextsOf(3, 34).last());
        EXPECT_NE(newer, older);
        EXPECT_EQ(lastLanded().last(), newer) << "the service keeps the identity chosen last";
        waitUntil(seedsession::requestsIdle);
        testsupport::processEventsFor(300);
        EXPECT_EQ(contextsOf(3, 34).size(), 2) << "each choice went once";
        AlertPresenter::shareInstance().removeAllObject();
        delete window;
        window = nullptr;
    }
    server.setHandler(3, 34, own);
}

TEST_F(IdentityChooserTest, BackAfterLoginEndsTheSession)
{
    auto* chooser = openChooser({new ViewController}, 0);
    screentest::click(chooser->backBtnItem());

    EXPECT_EQ(nav->viewControllers().size(), 1);
    EXPECT_EQ(BaseUser::shareInstance().tokenText(), "");
    EXPECT_FALSE(BaseUser::shareInstance().selectedIndexPath().has_value());
    EXPECT_TRUE(BaseUser::shareInstance().userIndentityArr().has_value());
}

} // namespace
