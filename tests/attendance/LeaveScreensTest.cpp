// The leave screens against the in-process sandbox: the parent's form checks and every answer
// of 16/3, the parent's list with its paging and every answer of 16/7, the approval round trip
// from a parent's note to the teacher's decision and back, the detail opened from a push, and
// the teacher's form with its student chooser.
#include "attendance/AttendanceScenes.h"
#include "attendance/leave/DecidedLeavePageView.h"
#include "attendance/leave/LeaveNoteHeaderView.h"
#include "attendance/leave/LeaveReasonCell.h"
#include "attendance/leave/LeaveStudentChooserScreen.h"
#include "attendance/leave/LeaveStudentPanelView.h"
#include "attendance/leave/LeaveStudentTileCell.h"
#include "attendance/leave/ParentLeaveActionsCell.h"
#include "attendance/leave/ParentLeaveFormScreen.h"
#include "attendance/leave/ParentLeaveListScreen.h"
#include "attendance/leave/TeacherLeaveCell.h"
#include "attendance/leave/TeacherLeaveDetailScreen.h"
#include "attendance/leave/TeacherLeaveFormScreen.h"
#include "attendance/leave/TeacherLeaveListScreen.h"
#include "attendance/leave/WaitingLeavePageView.h"
#include "net/Client.h"
#include "net/GateFrames.h"
#include "net/GateTransport.h"
#include "platform/ActionSheet.h"
#include "platform/AppWindow.h"
#include "platform/Application.h"
#include "platform/Button.h"
#include "platform/Clock.h"
#include "platform/NavigationController.h"
#include "platform/PhoneDialer.h"
#include "platform/RefreshControl.h"
#include "platform/Storyboard.h"
#include "platform/TableView.h"
#include "platform/UserDefaults.h"
#include "sandbox/SeedData.h"
#include "session/BaseUser.h"
#include "session/TeacherSharedSelections.h"
#include "session/UserIdentity.h"
#include "support/AlertTexts.h"
#include "support/HeldReply.h"
#include "support/LateLanding.h"
#include "support/Lookup.h"
#include "support/RestartedRun.h"
#include "support/SandboxScreenFixture.h"
#include "support/ScreenTestEvents.h"
#include "support/SeedLogIn.h"
#include "support/StillMoveClock.h"
#include "support/UserTyping.h"
#include "support/WriteMessages.h"
#include "ui/DatePanelView.h"
#include "ui/EndlessDatePicker.h"
#include "ui/ListScreenKit.h"
#include "uicore/WindowRequestPresenter.h"
#include "write/PressJournal.h"
#include "write/WriteExchanges.h"
#include "write/WriteFlow.h"
#include "write/WriteSubject.h"

#include <QLabel>
#include <QPointer>
#include <QTest>
#include <memory>
#include <optional>

using testsupport::waitUntil;

namespace
{
using testsupport::alertTexts;
using testsupport::alertWasShown;

// The messages shown once they have settled: waits for the expected ones, or a moment when
// none are expected.
QStringList settledAlerts(const QStringList& expected)
{
    if (expected.isEmpty()) {
        testsupport::processEventsFor(30);
    } else {
        waitUntil([expected] { return alertTexts() == expected; });
    }
    return alertTexts();
}

void expectAlerts(const QStringList& expected)
{
    EXPECT_EQ(settledAlerts(expected), expected);
}

bool alertShown(const QString& text)
{
    return alertWasShown(text);
}

// Every message the screen asks for is shown by then: no need to wait long for one that never
// comes.
bool alertNotShown(const QString& text)
{
    return !alertWasShown(text, 100);
}

void clearAlerts()
{
    // An alert asked for is shown by a queued call: let those run first, or one would come up
    // after the clearing.
    QCoreApplication::sendPostedEvents();
    AlertPresenter::shareInstance().removeAllObject();
}

// Taps button index of the newest alert.
void tapAlert(int index)
{
    const QList<AlertView*> items = AlertPresenter::shareInstance().alertViews();
    ASSERT_FALSE(items.isEmpty());
    items.last()->buttons().at(index)->click();
}

const QDateTime kMonday(QDate(2026, 9, 7), QTime(8, 0));

} // namespace

class LeaveScreensTest : public SandboxScreenFixture
{
protected:
    void SetUp() override
    {
        // Messages stay until a test takes them away, so that short-lived ones can be read.
        ASSERT_NO_FATAL_FAILURE(startSandbox(60000));
        // Questions of the shared services (the sensitive-word filter) come through the
        // window's presenter, whatever an earlier test installed.
        WindowRequestPresenter::install();
        registerAttendanceScenes();
        TeacherSharedSelections& info = TeacherSharedSelections::shareInstance();
        for (const QString& key : TeacherSharedSelections::propertyKeys()) {
            info.setNilValueForKey(key);
        }
        nav = new NavigationController(new ViewController);
        window.setRootViewController(nav);
        window.resize(375, 667);
        window.show();
        Application::sharedApplication().setKeyWindow(&window);
    }

    void TearDown() override
    {
        PhoneDialer::setRecorderForTesting({});
        stopSandbox();
    }

    void logIn(const QString& user)
    {
        ASSERT_TRUE(testsupport::logInSeedAccount(seed, user));
        BaseUser& session = BaseUser::shareInstance();
        session.setSelectedIndexPath(IndexPath{0, 0});
        session.setIsFreeExperience(user == sandbox::SeedData::demoUser());
    }

    template <class Screen>
    Screen* open(const char* storyboard, const char* identifier, const QVariantMap& userinfo = {})
    {
        auto* screen = qobject_cast<Screen*>(
            Storyboard::instantiate(QLatin1String(storyboard), QLatin1String(identifier)));
        EXPECT_TRUE(screen);
        if (!userinfo.isEmpty()) {
            screen->setUserinfo(userinfo);
        }
        nav->pushViewController(screen, false);
        return screen;
    }

    ParentLeaveListScreen* openParentList()
    {
        auto* list =
            open<ParentLeaveListScreen>("AskForLeaveBarSB", "GenearchAskForLeavrListController");
        EXPECT_TRUE(waitUntil([list] { return !list->listKit()->isLoading(); }));
        waitForRequests();
        return list;
    }

    // The parent's note as the list shows it now (none: an empty note).
    LeaveNoteModel noteNow(qint64 id)
    {
        LeaveNoteModel note;
        for (const ParentLeaveRowFrame& row : openParentList()->frameStatus()) {
            if (row.status() && row.status()->id == id) {
                note = *row.status();
            }
        }
        nav->popToRootViewController(false);
        return note;
    }

    // What the service holds of the note's reason.
    QString heldRemark(qint64 id)
    {
        return server.handler(16, 6)({{"context", QVariantMap{{"id", id}}}})
            .value("remark")
            .toString();
    }

    // The parent's change form on the note.
    QPointer<ParentLeaveFormScreen> openOn(const LeaveNoteModel& note)
    {
        auto* form = qobject_cast<ParentLeaveFormScreen*>(
            Storyboard::instantiate("AskForLeaveBarSB", "WriteAskForLeaveBarController"));
        form->setModelStatus(note);
        form->setAskForeLeaveType(1);
        nav->pushViewController(form, false);
        return QPointer<ParentLeaveFormScreen>(form);
    }

    static void pickTime(LeaveFormScreen* form, int row, const QDateTime& when)
    {
        form->chooseRow(row);
        ASSERT_TRUE(form->datePanel());
        form->datePanel()->datePicker()->setDate(when, false);
        form->datePanel()->confirmBtn()->click();
    }

    // A tap into the reason's text box and the text typed, as a user does.
    static void typeReason(LeaveFormScreen* form, const QString& text)
    {
        testsupport::tapAndType(
            testsupport::found(form->jdTextView(), QStringLiteral("the reason text box")), text);
    }

    static bool pageIdle(LeavePageView* page) { return !page->listKit()->isLoading(); }

    QList<QVariantMap> sent(int command, int command2) const
    {
        QList<QVariantMap> contexts;
        for (const sandbox::RecordedRequest& r : server.receivedRequests()) {
            if (r.json.value("command").toInt() == command &&
                r.json.value("command2").toInt() == command2) {
                contexts.append(r.json.value("context").toMap());
            }
        }
        return contexts;
    }

    ViewController* top() const { return nav->topViewController(); }

    // The program starts again: the writes of this run are known only as the profile remembers
    // them, their bound boundMs from now (none left with 0).
    static void restartKeepingWritesFor(qint64 boundMs)
    {
        UserDefaults& defaults = UserDefaults::standardUserDefaults();
        const QString key = QStringLiteral("lumapost.openWrites");
        QVariantList entries;
        for (const QVariant& entry : defaults.objectForKey(key).toList()) {
            QVariantMap map = entry.toMap();
            map.insert(QStringLiteral("until"), QDateTime::currentMSecsSinceEpoch() + boundMs);
            entries.append(map);
        }
        defaults.setObject(boundMs > 0 ? entries : QVariantList(), key);
        PressJournal::restartForTesting();
    }

    // The teacher's leave lists, opened with both pages loaded.
    TeacherLeaveListScreen* openTeacherLists()
    {
        auto* lists = open<TeacherLeaveListScreen>("TeacherAskForLeaveSB",
                                                   "TeacherAskForLeaveListController");
        EXPECT_TRUE(waitUntil(
            [&] { return pageIdle(lists->prepareView()) && pageIdle(lists->passView()); }));
        waitForRequests();
        return lists;
    }

    // The note is no longer among the waiting ones and the handled page lists it decided (with
    // that status when one is named).
    static void expectListedDecided(WaitingLeavePageView* waiting, DecidedLeavePageView* handled,
                                    qint64 id, std::optional<int> status = std::nullopt)
    {
        for (const auto& note : waiting->statusArrays()) {
            EXPECT_NE(note->id, id) << "no longer waiting";
        }
        bool listed = false;
        for (const auto& note : handled->statusArrays()) {
            listed = listed ||
                     (note->id == id && (status ? note->status == *status : note->status != 0));
        }
        EXPECT_TRUE(listed) << "listed as decided";
    }

    // Opens the first waiting note by a tap on its row, loaded, with the service's record and
    // the alerts cleared; fails the test when there is none.
    TeacherLeaveDetailScreen* openFirstWaitingNote(WaitingLeavePageView* waiting)
    {
        TeacherLeaveDetailScreen* vc = nullptr;
        [&] {
            ASSERT_FALSE(waiting->statusArrays().isEmpty());
            auto* row =
                qobject_cast<TeacherLeaveCell*>(waiting->tableView()->cellForRow(IndexPath{0, 0}));
            ASSERT_TRUE(row);
            screentest::click(row);
            vc = qobject_cast<TeacherLeaveDetailScreen*>(top());
            ASSERT_TRUE(vc);
            ASSERT_TRUE(waitUntil([&] { return !vc->classNameLabel()->text().isEmpty(); }));
            waitForRequests();
            server.clearRecords();
            clearAlerts();
        }();
        return vc;
    }

    sandbox::SeedData seed;
    AppWindow window;
    NavigationController* nav = nullptr;
};

TEST_F(LeaveScreensTest, ParentFormStopsAtTheFirstFailingCheckInOrder)
{
    logIn("parent");
    auto* form = open<ParentLeaveFormScreen>("AskForLeaveBarSB", "WriteAskForLeaveBarController");
    struct Step {
        const char* what;
        std::function<void()> act;
        QString message;
    };
    const QDateTime later = QDateTime::currentDateTime().addDays(2);
    const std::vector<Step> steps{
        {"untouched: both dates are the opening moment", [] {}, "请选择开始时间"},
        {"a start after the opening moment, no end", [&] { pickTime(form, 1, later); },
         "假条结束时间不能在假条开始时间之前 请重新选择时间"},
        {"an end equal to the start", [&] { pickTime(form, 2, later); },
         "假条结束时间不能在假条开始时间之前 请重新选择时间"},
        {"times in order, no reason", [&] { pickTime(form, 2, later.addSecs(3600)); },
         "请输入请假原因"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        clearAlerts();
        form->submit();
        expectAlerts(QStringList{step.message});
    }
    // The picker turns no seconds: the time chosen is the minute shown.
    EXPECT_EQ(form->saveBeginTime(), later.toString("yyyy-MM-dd HH:mm:00"));

    // A listed word: the question, and "确定" puts the processed reason in without sending.
    clearAlerts();
    typeReason(form, QStringLiteral("家中有赌债事"));
    form->submit();
    ASSERT_TRUE(alertShown(QStringLiteral("您输入的内容中存在敏感字，是否处理？")));
    tapAlert(1);
    EXPECT_EQ(form->reason(), QStringLiteral("家中有赌 债 事"));
    EXPECT_EQ(form->jdTextView()->toPlainText(), form->reason());
    testsupport::processEventsFor(50);
    EXPECT_TRUE(sent(16, 3).isEmpty());

    form->submit();
    ASSERT_TRUE(alertShown(QStringLiteral("发布成功")));
    ASSERT_TRUE(waitUntil([this, form] { return top() != form; }));
    const QVariantMap context = sent(16, 3).value(0);
    EXPECT_EQ(testsupport::entry(context, "type").toInt(), 0);
    EXPECT_EQ(context.value("id").toInt(), 1);
    EXPECT_EQ(context.value("uid_student").toInt(), 2001);
    EXPECT_EQ(context.value("remark").toString(), QStringLiteral("家中有赌 债 事"));
}

// Each message of the leave writes in its form: the form's checks wait for "确定", its
// sensitive-word question asks, the answers and the demo account's refusals close by themselves.
TEST_F(LeaveScreensTest, WriteMessagesHaveTheirTitlesButtonsAndKinds)
{
    using writemessages::Kind;
    const QString tip = QStringLiteral("提示");
    const QStringList ok{QStringLiteral("确定")};
    ParentLeaveFormScreen* form = nullptr;
    const auto openForm = [&] {
        logIn("parent");
        nav->popToRootViewController(false);
        form = open<ParentLeaveFormScreen>("AskForLeaveBarSB", "WriteAskForLeaveBarController");
    };
    const QDateTime later = QDateTime::currentDateTime().addDays(2);
    const auto fillForm = [&](const QString& reason) {
        openForm();
        pickTime(form, 1, later);
        pickTime(form, 2, later.addSecs(3600));
        typeReason(form, reason);
        form->submit();
    };
    const auto demoList = [&] {
        logIn(sandbox::SeedData::demoUser());
        nav->popToRootViewController(false);
        return openParentList();
    };
    writemessages::expectWriteMessages({
        {"parent's leave form",
         "nothing chosen",
         [&] {
             openForm();
             form->submit();
         },
         {QStringLiteral("请选择开始时间"), tip, ok, Kind::Waits}},
        {"parent's leave form",
         "a listed word in the reason",
         [&] { fillForm(QStringLiteral("家中有赌债事")); },
         {QStringLiteral("您输入的内容中存在敏感字，是否处理？"),
          tip,
          {QStringLiteral("取消"), QStringLiteral("确定")},
          Kind::Question}},
        {"parent's leave form",
         "sent",
         [&] { fillForm(QStringLiteral("发烧")); },
         {QStringLiteral("发布成功"), tip, {}, Kind::ClosesItself}},
        {"parent's leave list",
         "demo account deletes",
         [&] {
             auto* list = demoList();
             ASSERT_FALSE(list->frameStatus().isEmpty());
             list->deleteNote(list->frameStatus().first().status());
         },
         {QStringLiteral("体验账号不支持删除假条"), tip, {}, Kind::ClosesItself}},
        {"parent's leave list",
         "demo account writes",
         [&] {
             auto* list = demoList();
             list->navBarButtonItemAction(list->rightBtnItem());
         },
         {QStringLiteral("体验账号不支持发布假条"), tip, {}, Kind::ClosesItself}},
    });
}

TEST_F(LeaveScreensTest, ReasonRowHoldsAtMostOneHundredCharacters)
{
    logIn("parent");
    auto* form = open<ParentLeaveFormScreen>("AskForLeaveBarSB", "WriteAskForLeaveBarController");
    typeReason(form, QString(100, QLatin1Char('a')));
    EXPECT_EQ(form->reason().size(), 100);
    EXPECT_TRUE(alertTexts().isEmpty());
    QTest::keyClick(form->jdTextView(), Qt::Key_B);
    EXPECT_EQ(form->reason(), QString(100, QLatin1Char('a')));
    expectAlerts(QStringList{"请假原因不能超过100个字"});

    // A paste past the key check is cut to the first hundred.
    clearAlerts();
    form->jdTextView()->clear();
    form->jdTextView()->insertPlainText(QString(120, QLatin1Char('c')));
    EXPECT_EQ(form->reason(), QString(100, QLatin1Char('c')));
    expectAlerts(QStringList{"请假原因不能超过100个字"});
}

// The time panel closed by a touch outside its picker tells nobody: the next tap on a time row
// opens a panel all the same.
TEST_F(LeaveScreensTest, ATimePanelClosedByATouchOutsideLetsTheNextOneOpen)
{
    logIn("parent");
    auto* form = open<ParentLeaveFormScreen>("AskForLeaveBarSB", "WriteAskForLeaveBarController");
    form->chooseRow(1);
    QPointer<DatePanelView> first = form->datePanel();
    ASSERT_TRUE(first);
    QTest::mouseClick(first, Qt::LeftButton, Qt::NoModifier, QPoint(first->width() / 2, 5));
    ASSERT_TRUE(first->isDismissed());
    form->chooseRow(2);
    ASSERT_TRUE(form->datePanel());
    EXPECT_NE(form->datePanel(), first.data());
    EXPECT_FALSE(form->datePanel()->isDismissed());
    const QDateTime when(QDate(2030, 5, 6), QTime(8, 0));
    form->datePanel()->datePicker()->setDate(when, false);
    form->datePanel()->confirmBtn()->click();
    EXPECT_TRUE(waitUntil([form] { return !form->datePanel(); }));
}

TEST_F(LeaveScreensTest, EveryAnswerToAWriteOrChangeSaysSoAndClosesOnlyWhenSettled)
{
    logIn("parent");
    struct Case {
        int type;     // 0 new, 1 modify
        QVariant res; // invalid: no "res"
        QString message;
        bool closes;
    };
    const std::vector<Case> cases{
        {0, 1, "发布成功", true},
        {0, 0, "发布失败", false},
        {0, {}, "发布失败", false},
        {1, 0, "请假条可能已经被删除", true},
        {1, 1, "修改成功", true},
        {1, 2, "修改失败", false},
        {1, 3, "请假条已被审核不能修改", true},
        {1, {}, "修改失败", false},
        {1, 9, QString(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(
            QStringLiteral("type %1 res %2").arg(c.type).arg(c.res.toString()).toStdString());
        // A new note of its own each time: one made by an earlier case would be asked about.
        const QString reason = QStringLiteral("请假%1").arg(&c - cases.data());
        server.setHandler(16, 3, [res = c.res](const QVariantMap&) {
            return res.isValid() ? QVariantMap{{"res", res}} : QVariantMap{{"other", 1}};
        });
        // A form that closes is deleted while the events run: the guard sees it go.
        QPointer<ParentLeaveFormScreen> form = qobject_cast<ParentLeaveFormScreen*>(
            Storyboard::instantiate("AskForLeaveBarSB", "WriteAskForLeaveBarController"));
        ASSERT_TRUE(form);
        LeaveNoteModel note;
        note.id = 5;
        note.start_time = "2026-09-07T08:00:00";
        note.end_time = "2026-09-07T17:30:00";
        note.remark = "去医院复查牙齿。";
        form->setModelStatus(note);
        form->setAskForeLeaveType(c.type);
        nav->pushViewController(form, false);
        if (c.type == 0) {
            pickTime(form, 1, kMonday);
            pickTime(form, 2, kMonday.addSecs(3600));
            typeReason(form, reason);
        } else {
            EXPECT_EQ(form->saveBeginTime(), QStringLiteral("2026-09-07 08:00"));
            EXPECT_EQ(form->reason(), note.remark);
        }
        clearAlerts();
        form->submit();
        EXPECT_FALSE(form->backBtnItem()->isEnabled());
        waitForRequests();
        testsupport::processEventsFor(20);
        if (form) {
            EXPECT_TRUE(form->backBtnItem()->isEnabled());
        }
        expectAlerts(c.message.isEmpty() ? QStringList() : QStringList{c.message});
        EXPECT_EQ(top() != form.data(), c.closes);
        if (top() == form) {
            EXPECT_EQ(form->reason(), c.type == 0 ? reason : note.remark);
            nav->popViewController(false);
        }
        const QVariantMap context = sent(16, 3).last();
        EXPECT_EQ(context.value("type").toInt(), c.type);
        EXPECT_EQ(context.value("id").toInt(), c.type == 0 ? 1 : 5);
        clearAlerts();
    }
}

TEST_F(LeaveScreensTest, ParentListPagesTwentyAtATimeAndStopsSpinningOnFailure)
{
    logIn("parent");
    auto* list = openParentList();
    EXPECT_EQ(list->frameStatus().size(), 20);
    EXPECT_EQ(list->indexPage(), 1);
    EXPECT_EQ(list->navigationItem()->title(), QStringLiteral("请假条"));
    ASSERT_FALSE(sent(18, 14).isEmpty());
    EXPECT_EQ(sent(18, 14).first().value("message_type_id").toInt(), 13);

    RefreshControl* footer = list->tableView()->refreshFooter();
    footer->beginRefreshing();
    ASSERT_TRUE(waitUntil([list] { return list->frameStatus().size() == 40; }));
    EXPECT_EQ(list->indexPage(), 2);
    EXPECT_EQ(sent(16, 1).last().value("index").toInt(), 1);

    // A page that never comes: the footer stops, rows and index stay.
    waitForRequests();
    server.queueMisbehaviour(sandbox::Misbehaviour::CloseEarly);
    footer->beginRefreshing();
    ASSERT_TRUE(waitUntil([footer] { return !footer->isRefreshing(); }));
    clearAlerts();
    EXPECT_EQ(list->frameStatus().size(), 40);
    EXPECT_EQ(list->indexPage(), 2);

    footer->beginRefreshing();
    ASSERT_TRUE(waitUntil([list] { return list->frameStatus().size() == 47; }));
    footer->beginRefreshing();
    ASSERT_TRUE(
        waitUntil([footer] { return footer->state() == RefreshControl::State::NoMoreData; }));
    EXPECT_EQ(list->frameStatus().size(), 47);
}

TEST_F(LeaveScreensTest, DeleteRemovesTheRowOnlyWhenTheServiceDidAndFoldsTheOpenNote)
{
    logIn("parent");
    auto* list = openParentList();
    // Newest first: sections 0 and 3 are waiting notes, 1 and 2 decided ones.
    const auto note = [list](int s) { return list->frameStatus().at(s).status(); };
    ASSERT_EQ(note(0)->status, 0);
    ASSERT_EQ(note(3)->status, 0);

    list->askForLeaveBarDetailViewDidViewRetuenSection(3);
    EXPECT_TRUE(note(3)->isChoose());
    const auto open = note(3);

    struct Case {
        QVariant res;
        bool removed;
    };
    for (const Case& c : {Case{3, false}, Case{0, false}, Case{1, true}}) {
        SCOPED_TRACE(c.res.toInt());
        server.setHandler(16, 7, [res = c.res](const QVariantMap&) {
            return QVariantMap{{"res", res}};
        });
        const auto first = note(0);
        const qsizetype before = list->frameStatus().size();
        clearAlerts();
        list->deleteNote(first);
        waitForRequests();
        testsupport::processEventsFor(20);
        EXPECT_EQ(list->frameStatus().size(), c.removed ? before - 1 : before);
        expectAlerts(c.removed ? QStringList() : QStringList{"删除失败"});
        EXPECT_TRUE(list->backBtnItem()->isEnabled());
    }
    EXPECT_EQ(sent(16, 7).last().value("id").toInt(), open->id + 3);
    // The open note moved up a section: its buttons fold away, and it is still the one
    // remembered, so a tap on it unfolds it again.
    EXPECT_EQ(list->saveLastOpenSection(), 2);
    EXPECT_EQ(note(2), open);
    EXPECT_FALSE(open->isChoose());
    EXPECT_EQ(list->tableView()->numberOfRows(2), 0);
    list->askForLeaveBarDetailViewDidViewRetuenSection(2);
    EXPECT_TRUE(open->isChoose());
}

// A note deleted while its answer is held past the wait (told unknown) and pressed again: nothing
// more is sent, and the first deletion's outcome shows (the row goes). A late answer that takes
// a row away just before the user's next taps land where it was: those taps reach neither the
// note that moved up nor its buttons, so nothing opens and nothing more is deleted; once the
// list has been in sight a moment, a tap unfolds what lies there.
TEST_F(LeaveScreensTest, ALateDeletionTakesNoSecondPressAndLetsNoTapLandOnTheNextNote)
{
    logIn("parent");
    // Three waiting notes on top, newest first.
    for (int day = 1; day <= 3; ++day) {
        const QDateTime start(QDate(2027, 3, day), QTime(8, 0));
        server.handler(16, 3)(
            {{"context",
              QVariantMap{{"type", 0},
                          {"uid_student", 2001},
                          {"status", 0},
                          {"start_time", start.toString("yyyy-MM-dd HH:mm:ss")},
                          {"end_time", start.addSecs(3600).toString("yyyy-MM-dd HH:mm:ss")},
                          {"remark", QStringLiteral("删除测试%1").arg(day)},
                          {"leave_date", start.toString("yyyy-MM-dd HH:mm:00")},
                          {"create_uid", "1002"}}}});
    }
    auto* list = openParentList();
    TableView* table = list->tableView();
    // The list's moment after a move runs on the test's clock, from past the loads so far.
    testsupport::StillMoveClock clock(table);
    const auto passMoment = [&clock] { clock.passMoment(); };
    const auto note = [list](int s) { return list->frameStatus().at(s).status(); };
    // The note with this id as listed now (a reload makes the notes anew), or none.
    const auto listed = [list](qint64 id) -> std::shared_ptr<LeaveNoteModel> {
        for (const ParentLeaveRowFrame& row : list->frameStatus()) {
            if (row.status()->id == id) {
                return row.status();
            }
        }
        return nullptr;
    };
    const auto open = [&listed](qint64 id) { return listed(id) && listed(id)->isChoose(); };
    // Where section s's header and its delete button stand, in the viewport.
    const auto headerAt = [table](int s) {
        for (auto* header : table->viewport()->findChildren<LeaveNoteHeaderView*>()) {
            if (header->isVisible() && header->section() == s) {
                return header->geometry().center();
            }
        }
        ADD_FAILURE() << "no header for section " << s;
        return QPoint();
    };
    const auto deleteAt = [table](int s) -> Button* {
        auto* cell = qobject_cast<ParentLeaveActionsCell*>(table->cellForRow(IndexPath{s, 0}));
        return cell ? cell->deleteButton() : nullptr;
    };
    // A tap on whatever lies at point; at once: as a finger already on its way lands, else
    // once the list stands still, as a user aims.
    const auto tapAt = [table](const QPoint& point, bool atOnce = true) {
        QWidget* viewport = table->viewport();
        QWidget* on = viewport->childAt(point);
        on = on ? on : viewport;
        const QPoint pos = on->mapFrom(viewport, point);
        if (!atOnce) {
            screentest::click(on, pos);
            return;
        }
        screentest::mouse(on, QEvent::MouseButtonPress, pos, Qt::LeftButton);
        screentest::mouse(on, QEvent::MouseButtonRelease, pos, Qt::NoButton);
    };
    for (int s = 0; s < 3; ++s) {
        ASSERT_EQ(note(s)->status, 0);
    }

    // The note's buttons unfolded, as a user opens them.
    const auto unfold = [&](int s) {
        passMoment();
        if (!open(note(s)->id)) {
            tapAt(headerAt(s), false);
        }
        passMoment();
    };

    // Pressed again while its deletion is open: nothing more goes; its late answer removes it.
    const qint64 first = note(0)->id;
    unfold(0);
    ASSERT_TRUE(open(first));
    {
        testsupport::HeldReply held(server, 16, 7);
        GateTransport::setTimeoutsForTesting(gateframes::kDefaultConnectTimeoutMs, 1500);
        screentest::click(testsupport::found(deleteAt(0), QStringLiteral("the delete button")));
        ASSERT_TRUE(waitUntil([&] { return alertShown(WriteFlow::unknownOutcomeText()); }));
        clearAlerts();
        // The list loads again after a write of unknown outcome: the note is still there.
        waitForRequests();
        ASSERT_TRUE(listed(first) != nullptr) << "kept while its outcome is unknown";
        unfold(0);
        screentest::click(testsupport::found(deleteAt(0), QStringLiteral("the delete button")));
        testsupport::processEventsFor(100);
        EXPECT_EQ(held.count(), 1) << "nothing more goes while the first is open";
        held.release();
        ASSERT_TRUE(waitUntil([&] { return !listed(first); }));
        GateTransport::setTimeoutsForTesting(gateframes::kDefaultConnectTimeoutMs,
                                             gateframes::kDefaultReplyTimeoutMs);
    }
    waitForRequests();
    EXPECT_EQ(sent(16, 7).size(), 1);
    EXPECT_TRUE(alertNotShown(QStringLiteral("删除失败")));

    // The next note deleted the same way; the user goes to press it again (a tap on it, then on
    // its delete button) and its late answer lands just before the taps.
    const qint64 second = note(0)->id;
    const qint64 third = note(1)->id;
    unfold(0);
    const QPoint header = headerAt(0);
    Button* deleteButton = testsupport::found(deleteAt(0), QStringLiteral("the delete button"));
    const QPoint button = deleteButton->mapTo(table->viewport(), deleteButton->rect().center());
    {
        testsupport::HeldReply held(server, 16, 7);
        GateTransport::setTimeoutsForTesting(gateframes::kDefaultConnectTimeoutMs, 1500);
        screentest::click(deleteButton);
        ASSERT_TRUE(waitUntil([&] { return alertShown(WriteFlow::unknownOutcomeText()); }));
        clearAlerts();
        waitForRequests();
        // Another note opened meanwhile folds when the late answer takes the row away.
        unfold(1);
        ASSERT_TRUE(open(third));
        held.release();
        ASSERT_TRUE(waitUntil([&] { return !listed(second); }));
        EXPECT_FALSE(open(third)) << "a late removal folds the open note";
        GateTransport::setTimeoutsForTesting(gateframes::kDefaultConnectTimeoutMs,
                                             gateframes::kDefaultReplyTimeoutMs);
    }
    // The list loads again after the late answer: the taps land once it has, its rows back in
    // place, the note below moved up where the deleted one was.
    waitForRequests();
    ASSERT_TRUE(waitUntil([&] { return !list->listKit()->isLoading(); }));
    ASSERT_EQ(note(0)->id, third);
    tapAt(header);
    tapAt(button);
    testsupport::processEventsFor(100);
    waitForRequests();
    EXPECT_FALSE(open(third)) << "the note that moved up did not open";
    for (const ParentLeaveRowFrame& row : list->frameStatus()) {
        EXPECT_FALSE(row.status()->isChoose());
    }
    EXPECT_TRUE(listed(third) != nullptr);
    EXPECT_EQ(sent(16, 7).size(), 2) << "nothing deleted but what was pressed";

    passMoment();
    tapAt(headerAt(0));
    EXPECT_TRUE(open(third)) << "a tap once the list has stood still";
}

TEST_F(LeaveScreensTest, UnfoldedNoteOffersChangesOnlyWhileWaiting)
{
    logIn("parent");
    auto* list = openParentList();
    for (int section : {0, 1, 2}) {
        list->askForLeaveBarDetailViewDidViewRetuenSection(section);
        testsupport::processEventsFor(10);
        auto* cell = qobject_cast<ParentLeaveActionsCell*>(
            list->tableView()->cellForRow(IndexPath{section, 0}));
        ASSERT_TRUE(cell);
        const bool waiting = list->frameStatus().at(section).status()->status == 0;
        EXPECT_EQ(cell->deleteButton()->isEnabled(), waiting);
        EXPECT_EQ(cell->modifiButton()->isEnabled(), waiting);
        EXPECT_TRUE(cell->contactButton()->isEnabled());
    }
    // Only the last one tapped is unfolded.
    EXPECT_FALSE(list->frameStatus().at(0).status()->isChoose());
    EXPECT_TRUE(list->frameStatus().at(2).status()->isChoose());

    // Modify opens the form on that note.
    const auto waitingNote = list->frameStatus().at(0).status();
    list->modifiNote(waitingNote);
    auto* form = qobject_cast<ParentLeaveFormScreen*>(top());
    ASSERT_TRUE(form);
    EXPECT_EQ(form->flag(), 1);
    EXPECT_EQ(form->reason(), waitingNote->remark);
}

TEST_F(LeaveScreensTest, DemoAccountIsRefusedEveryWriteButMayReachTheContacts)
{
    logIn(sandbox::SeedData::demoUser());
    auto* list = openParentList();
    ASSERT_FALSE(list->frameStatus().isEmpty());
    const auto note = list->frameStatus().first().status();
    server.clearRecords();
    list->navBarButtonItemAction(list->rightBtnItem());
    expectAlerts({"体验账号不支持发布假条"});
    clearAlerts();
    list->modifiNote(note);
    expectAlerts({"体验账号不支持修改假条"});
    clearAlerts();
    list->deleteNote(note);
    expectAlerts({"体验账号不支持删除假条"});
    EXPECT_EQ(top(), list);
    EXPECT_TRUE(sent(16, 7).isEmpty());
    // The contacts come with their own screen; until it is there nothing else happens.
    list->contactNote(note);
    EXPECT_EQ(top(), list);
}

TEST_F(LeaveScreensTest, ApprovalRoundTripFromParentToTeacherAndBack)
{
    logIn("parent");
    auto* form = open<ParentLeaveFormScreen>("AskForLeaveBarSB", "WriteAskForLeaveBarController");
    pickTime(form, 1, kMonday);
    pickTime(form, 2, kMonday.addSecs(7200));
    typeReason(form, QStringLiteral("牙疼去医院"));
    form->submit();
    ASSERT_TRUE(waitUntil([this, form] { return top() != form; }));
    waitForRequests();
    nav->popToRootViewController(false);

    logIn("teacher");
    TeacherLeaveListScreen* lists = openTeacherLists();
    WaitingLeavePageView* waiting = lists->prepareView();
    ASSERT_FALSE(waiting->statusArrays().isEmpty());
    const auto mine = waiting->statusArrays().first();
    EXPECT_EQ(mine->remark, QStringLiteral("牙疼去医院"));
    EXPECT_EQ(waiting->statusArrays().size(), 20);
    EXPECT_EQ(waiting->indexPage(), 1);
    EXPECT_EQ(sent(18, 14).last().value("message_type_id").toInt(), 12);

    // The first row opens the detail.
    auto* row = qobject_cast<TeacherLeaveCell*>(waiting->tableView()->cellForRow(IndexPath{0, 0}));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->stateIconName(), QStringLiteral("leavenote_icon"));
    EXPECT_EQ(row->timeLabel()->text().size(), 16);
    screentest::click(row);
    auto* detail = qobject_cast<TeacherLeaveDetailScreen*>(top());
    ASSERT_TRUE(detail);
    ASSERT_TRUE(waitUntil([detail] { return !detail->classNameLabel()->text().isEmpty(); }));
    // Grade and class joined by a blank, the class named apart from its grade.
    EXPECT_EQ(detail->classNameLabel()->text(), QStringLiteral("一年级 (1)班"));
    EXPECT_EQ(detail->askForLeaveStateLabel()->text(), QStringLiteral("待审核"));
    auto* agree = detail->findChild<Button*>("agreeButton");
    ASSERT_TRUE(agree && agree->isVisible());
    agree->click();
    ASSERT_TRUE(alertShown(QStringLiteral("操作成功")));
    EXPECT_EQ(detail->askForLeaveStateLabel()->text(), QStringLiteral("同意"));
    EXPECT_FALSE(agree->isVisible());
    EXPECT_TRUE(detail->judgeHiddenView()->isVisible());
    const QVariantMap decision = sent(16, 2).value(0);
    EXPECT_EQ(decision.value("ids").toString(), QString::number(mine->id));
    EXPECT_EQ(decision.value("status").toInt(), 1);

    detail->navBarButtonItemAction(detail->backBtnItem());
    EXPECT_EQ(top(), lists);
    EXPECT_FALSE(waiting->statusArrays().contains(mine));
    ASSERT_TRUE(waitUntil([&] { return pageIdle(waiting); }));
    waitForRequests();

    // The handled page has asked again by itself: it lists the note, with the agreed icon.
    lists->segmentSwitchChange(1);
    ASSERT_TRUE(waitUntil([&] { return pageIdle(lists->passView()); }));
    waitForRequests();
    ASSERT_FALSE(lists->passView()->statusArrays().isEmpty());
    EXPECT_EQ(lists->passView()->statusArrays().first()->id, mine->id);
    EXPECT_EQ(lists->passView()->statusArrays().first()->status, 1);
    nav->popToRootViewController(false);

    logIn("parent");
    auto* list = openParentList();
    const auto& first = list->frameStatus().first();
    EXPECT_EQ(first.status()->id, mine->id);
    EXPECT_EQ(first.status()->status, 1);
}

// A decision that may have been taken is never told as failed: after a lost answer the note
// loads again before a button acts (at once, or at the next press when the service was still
// silent), and a note the service says is decided already loads to show what it holds. A
// decision found taken ends as an answered one only where it is what was pressed; where a later
// press asked the other way, the teacher is told the earlier press decided the note; only a
// note decided elsewhere against the press is told "操作失败". Either way the lists behind show
// the note decided.
TEST_F(LeaveScreensTest, ADecisionOfUnknownOutcomeLoadsTheNoteBeforeTheButtonsActAgain)
{
    logIn("teacher");
    TeacherLeaveListScreen* lists = openTeacherLists();
    WaitingLeavePageView* waiting = lists->prepareView();
    DecidedLeavePageView* handled = lists->passView();
    using sandbox::SandboxServer;
    const auto decide = server.handler(16, 2);
    const auto detail = server.handler(16, 6);
    const auto silent = [](const QVariantMap&) { return SandboxServer::noReply(); };
    enum class First { Lost, LostAfterTaking, DecidedElsewhere };
    struct Case {
        const char* name;
        First first;
        bool detailSilent; // the service answers nothing more until the next press
        const char* label;
        int decisions;       // 16/2 sent in all
        const char* message; // what the teacher is told in the end
    };
    const Case cases[] = {
        // The refusal pressed next is not what the note holds.
        {"taken, found at the next press", First::LostAfterTaking, true, "同意", 1,
         "您上次的操作已生效，此请假条已同意"},
        {"taken, found at once", First::LostAfterTaking, false, "同意", 1, "操作成功"},
        {"not taken, sent at the next press", First::Lost, true, "不同意", 2, "操作成功"},
        {"decided by another teacher", First::DecidedElsewhere, false, "未同意", 1, "操作失败"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(waiting->statusArrays().isEmpty());
        const qint64 id = waiting->statusArrays().first()->id;
        TeacherLeaveDetailScreen* vc = nullptr;
        ASSERT_NO_FATAL_FAILURE(vc = openFirstWaitingNote(waiting));
        auto* agree = vc->findChild<Button*>("agreeButton");
        auto* refuse = vc->findChild<Button*>("noAgreeButton");

        if (c.first == First::DecidedElsewhere) {
            // Refused meanwhile, on another phone of the same teacher.
            decide({{"context", QVariantMap{{"ids", QString::number(id)},
                                            {"status", 2},
                                            {"uid_auditing",
                                             BaseUser::shareInstance().userIdentity()->uid()}}}});
        } else {
            const bool take = c.first == First::LostAfterTaking;
            server.setHandler(16, 2, [decide, take](const QVariantMap& r) {
                if (take) {
                    decide(r);
                }
                return SandboxServer::noReply();
            });
            if (c.detailSilent) {
                server.setHandler(16, 6, silent);
            }
        }
        screentest::click(agree);
        ASSERT_TRUE(waitUntil([&] { return !sent(16, 2).isEmpty(); }));
        waitForRequests();
        server.setHandler(16, 2, decide);
        server.setHandler(16, 6, detail);
        if (c.detailSilent) {
            // Nothing known yet: the screen still offers the note as waiting.
            EXPECT_TRUE(vc->isNoteUnsure());
            EXPECT_EQ(vc->askForLeaveStateLabel()->text(), QStringLiteral("待审核"));
            ASSERT_TRUE(waitUntil([refuse] { return refuse->isEnabled(); }));
            screentest::click(refuse);
        }
        ASSERT_TRUE(waitUntil([&] { return !vc->isNoteUnsure() && !agree->isVisible(); }));
        waitForRequests();
        EXPECT_EQ(vc->askForLeaveStateLabel()->text(), QString::fromUtf8(c.label));
        EXPECT_TRUE(vc->judgeHiddenView()->isVisible());
        EXPECT_EQ(sent(16, 2).size(), c.decisions);
        const QString told = QString::fromUtf8(c.message);
        EXPECT_TRUE(alertShown(told)) << c.message;
        for (const QString& other : {QStringLiteral("操作成功"), QStringLiteral("操作失败"),
                                     QStringLiteral("您上次的操作已生效，此请假条已同意")}) {
            if (other != told) {
                EXPECT_TRUE(alertNotShown(other)) << other.toStdString();
            }
        }
        clearAlerts();

        // The lists behind show the note decided.
        vc->navBarButtonItemAction(vc->backBtnItem());
        ASSERT_EQ(top(), lists);
        ASSERT_TRUE(waitUntil([&] { return pageIdle(waiting) && pageIdle(handled); }));
        waitForRequests();
        expectListedDecided(waiting, handled, id);
    }
}

// A decision given up on a silent service may land only once the service is back, after it has
// answered the load that followed: the note then loads once more and shows the decision. Where
// that load too comes first, the decision's own late answer loads the note again, and it shows
// decided without a press. It is sent once either way.
TEST_F(LeaveScreensTest, ADecisionThatLandsAfterItsReloadIsShownAndNeverSentTwice)
{
    logIn("teacher");
    TeacherLeaveListScreen* lists = openTeacherLists();
    WaitingLeavePageView* waiting = lists->prepareView();
    struct Case {
        const char* name;
        int landsAfterLoad; // the load of the note answered just before the decision lands
    };
    const Case cases[] = {
        {"after the first load: the load once more shows it", 1},
        {"after the load once more: its late answer shows it", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TeacherLeaveDetailScreen* vc = nullptr;
        ASSERT_NO_FATAL_FAILURE(vc = openFirstWaitingNote(waiting));
        auto* agree = vc->findChild<Button*>("agreeButton");

        testsupport::LateLanding late(server, {16, 2}, {16, 6}, c.landsAfterLoad);
        ASSERT_TRUE(late.send([&] { screentest::click(agree); }))
            << "the decision reaches the service";
        ASSERT_TRUE(late.givenUp(1)) << "the note loads again when the decision is given up";
        ASSERT_TRUE(waitUntil([agree] { return !agree->isVisible(); }));
        waitForRequests();
        EXPECT_EQ(vc->askForLeaveStateLabel()->text(), QStringLiteral("同意"));
        EXPECT_EQ(sent(16, 2).size(), 1) << "sent once";
        // After the give-up, once more, and after the late answer (with its own once more): no
        // load goes on by itself beyond these.
        EXPECT_LE(late.loads(), 4);
        EXPECT_TRUE(alertShown(QStringLiteral("操作成功")));
        EXPECT_TRUE(alertNotShown(QStringLiteral("操作失败")));
        late.restore();

        vc->navBarButtonItemAction(vc->backBtnItem());
        ASSERT_EQ(top(), lists);
        ASSERT_TRUE(waitUntil([&] { return pageIdle(waiting); }));
        waitForRequests();
    }
}

// A decision given up on a silent service whose following load of the note is lost too: the
// service then takes the decision once it is back, and the note, left showing as waiting, loads
// again by itself and shows it, without a press. It is sent once.
TEST_F(LeaveScreensTest, ANoteLeftUnsureBySilenceShowsTheDecisionOnceTheServiceIsBack)
{
    logIn("teacher");
    TeacherLeaveListScreen* lists = openTeacherLists();
    WaitingLeavePageView* waiting = lists->prepareView();
    TeacherLeaveDetailScreen* vc = nullptr;
    ASSERT_NO_FATAL_FAILURE(vc = openFirstWaitingNote(waiting));
    const qint64 id = vc->modelStatus()->id;
    const auto decide = server.handler(16, 2);
    const auto detail = server.handler(16, 6);
    const auto silent = [](const QVariantMap&) { return sandbox::SandboxServer::noReply(); };
    server.setHandler(16, 2, silent);
    server.setHandler(16, 6, silent);
    auto* agree = vc->findChild<Button*>("agreeButton");
    screentest::click(agree);
    // The load that follows the lost decision goes unanswered too, and the note loads again.
    ASSERT_TRUE(waitUntil([&] { return sent(16, 6).size() >= 2; }));
    EXPECT_EQ(vc->askForLeaveStateLabel()->text(), QStringLiteral("待审核"));
    // Back, the service takes the decision it held.
    decide({{"context",
             QVariantMap{{"ids", QString::number(id)},
                         {"status", 1},
                         {"uid_auditing", BaseUser::shareInstance().userIdentity()->uid()}}}});
    server.setHandler(16, 6, detail);
    server.setHandler(16, 2, decide);
    ASSERT_TRUE(
        waitUntil([&] { return vc->askForLeaveStateLabel()->text() == QStringLiteral("同意"); }));
    EXPECT_FALSE(agree->isVisible());
    EXPECT_TRUE(vc->judgeHiddenView()->isVisible());
    EXPECT_FALSE(vc->isNoteUnsure());
    EXPECT_EQ(sent(16, 2).size(), 1);
    EXPECT_TRUE(alertShown(QStringLiteral("操作成功")));
    EXPECT_TRUE(alertNotShown(QStringLiteral("操作失败")));
}

// 不同意 pressed while 同意 is held past its wait (told unknown) and still open, also while the
// note's own load hangs on a silent service: the press is taken, and nothing more goes while
// 同意 is open. Where the service took 同意, a decided note takes no other decision: the screen
// shows 同意 and the teacher is told that the earlier press decided it, never that an operation
// failed. Where it refused 同意, the later decision goes once 同意 has ended and is the one kept.
// Back meanwhile asks, saying what is open and that the waiting press would not go; once 同意
// has landed the question goes by itself and the note stays, showing what the service holds.
TEST_F(LeaveScreensTest, ADecisionChangedWhileTheFirstIsHeldEndsAsTheServiceHoldsIt)
{
    logIn("teacher");
    TeacherLeaveListScreen* lists = openTeacherLists();
    const auto decide = server.handler(16, 2);
    const QString earlierAgreed = QStringLiteral("您上次的操作已生效，此请假条已同意");
    const QString lost = QStringLiteral("上次提交未收到答复，可能已经成功。");
    const QString confirm = QStringLiteral("确认退出？");
    const QString dropped = QStringLiteral("刚才的提交尚未发出，退出后将不再发出。");
    struct Case {
        const char* name;
        bool firstTaken;
        bool silent;     // the service answers no load of the note either until it takes 同意
        bool pressAgain; // 不同意 pressed while 同意 is open
        int decisions;   // 16/2 sent in all
        int held;        // the note's status at the service in the end
        const char* label;
        QString told;
    };
    const Case cases[] = {
        {"the first taken", true, false, true, 1, 1, "同意", earlierAgreed},
        {"the first taken, the service silent", true, true, true, 1, 1, "同意", earlierAgreed},
        {"the first refused", false, false, true, 2, 2, "不同意", QStringLiteral("操作成功")},
        {"the first taken, nothing pressed since", true, false, false, 1, 1, "同意",
         QStringLiteral("操作成功")},
    };
    const auto questionUp = [] {
        for (const QString& text : alertTexts()) {
            if (text.endsWith(QStringLiteral("确认退出？"))) {
                return true;
            }
        }
        return false;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TeacherLeaveDetailScreen* vc = nullptr;
        ASSERT_NO_FATAL_FAILURE(vc = openFirstWaitingNote(lists->prepareView()));
        const qint64 id = vc->modelStatus()->id;
        auto* agree = vc->findChild<Button*>("agreeButton");
        auto* refuse = vc->findChild<Button*>("noAgreeButton");
        server.setHandler(16, 2, [decide, c](const QVariantMap& r) {
            const bool first = r.value("context").toMap().value("status").toInt() == 1;
            return first && !c.firstTaken ? QVariantMap{{"res", 2}} : decide(r);
        });
        {
            testsupport::HeldReply held(server, 16, 2);
            std::optional<testsupport::HeldReply> heldNote;
            if (c.silent) {
                heldNote.emplace(server, 16, 6);
            }
            // The decision is given up after a short wait; what follows waits as long as ever.
            GateTransport::setTimeoutsForTesting(gateframes::kDefaultConnectTimeoutMs, 1500);
            screentest::click(agree);
            ASSERT_TRUE(waitUntil([&] { return held.arrived(); }));
            GateTransport::setTimeoutsForTesting(gateframes::kDefaultConnectTimeoutMs,
                                                 gateframes::kDefaultReplyTimeoutMs);
            ASSERT_TRUE(waitUntil([&] { return alertShown(WriteFlow::unknownOutcomeText()); }));
            if (c.silent) {
                // The note loads again by itself, and the service holds that too: the press
                // made meanwhile is taken.
                ASSERT_TRUE(waitUntil([&] { return heldNote->arrived(); }));
            }
            ASSERT_TRUE(waitUntil([&] { return refuse->isEnabled(); }));
            EXPECT_EQ(vc->askForLeaveStateLabel()->text(), QStringLiteral("待审核"));
            clearAlerts();
            if (c.pressAgain) {
                screentest::click(refuse);
                testsupport::processEventsFor(100);
                EXPECT_FALSE(refuse->isEnabled()) << "the press waits under the sign";
            }
            screentest::click(vc->backBtnItem());
            EXPECT_TRUE(alertShown(lost + (c.pressAgain ? dropped : QString()) + confirm));
            EXPECT_EQ(held.count(), 1) << "nothing more goes while the first is open";
            held.release();
            if (heldNote) {
                heldNote->release();
            }
            ASSERT_TRUE(waitUntil([&] { return !agree->isVisible() && !vc->isNoteUnsure(); }));
        }
        EXPECT_TRUE(waitUntil([&] { return !questionUp(); })) << "the question has gone";
        EXPECT_EQ(top(), vc) << "and the note stays";
        server.setHandler(16, 2, decide);
        waitForRequests();
        EXPECT_EQ(sent(16, 2).size(), c.decisions);
        EXPECT_EQ(sent(16, 2).last().value("status").toInt(), c.decisions == 2 ? 2 : 1);
        const QVariantMap note = server.handler(16, 6)({{"context", QVariantMap{{"id", id}}}});
        EXPECT_EQ(note.value("status").toInt(), c.held);
        EXPECT_EQ(vc->askForLeaveStateLabel()->text(), QString::fromUtf8(c.label));
        EXPECT_TRUE(vc->judgeHiddenView()->isVisible());
        EXPECT_TRUE(alertShown(c.told)) << c.told.toStdString();
        for (const QString& other :
             {QStringLiteral("操作成功"), QStringLiteral("操作失败"), earlierAgreed}) {
            if (other != c.told) {
                EXPECT_TRUE(alertNotShown(other)) << other.toStdString();
            }
        }
        clearAlerts();
        vc->navBarButtonItemAction(vc->backBtnItem());
        ASSERT_EQ(top(), lists);
        ASSERT_TRUE(waitUntil([&] { return pageIdle(lists->prepareView()); }));
        waitForRequests();
    }
}

// 同意 held past its wait when the program ends; started again, the teacher presses 不同意 on
// the note the list still shows waiting: the note is read back, so the press goes at once rather
// than waiting for 同意's bound, and is told done. 同意 landing later is refused by the service,
// and the journal's reads of the note find it holding 不同意: nothing more goes.
TEST_F(LeaveScreensTest, ADecisionAfterARestartGoesAtOnceAndIsWhatTheNoteKeeps)
{
    logIn("teacher");
    PressJournal::setReadIntervalForTesting(200);
    const auto decide = server.handler(16, 2);
    // 同意 is held until the test lets it go; 不同意 is answered at once.
    auto agreed = std::make_shared<std::atomic<bool>>(false);
    server.setHandler(16, 2, [decide, agreed](const QVariantMap& request) {
        if (request.value("context").toMap().value("status").toInt() == 1) {
            testsupport::holdUntil(*agreed, 60000);
        }
        return decide(request);
    });
    qint64 id = 0;
    {
        TeacherLeaveListScreen* lists = openTeacherLists();
        TeacherLeaveDetailScreen* vc = nullptr;
        ASSERT_NO_FATAL_FAILURE(vc = openFirstWaitingNote(lists->prepareView()));
        id = vc->modelStatus()->id;
        GateTransport::setTimeoutsForTesting(gateframes::kDefaultConnectTimeoutMs, 1500);
        screentest::click(vc->findChild<Button*>("agreeButton"));
        ASSERT_TRUE(waitUntil([&] { return alertShown(WriteFlow::unknownOutcomeText()); }));
        GateTransport::setTimeoutsForTesting(gateframes::kDefaultConnectTimeoutMs,
                                             gateframes::kDefaultReplyTimeoutMs);
        clearAlerts();
        nav->popToRootViewController(false);
    }
    restartKeepingWritesFor(PressJournal::boundMs());
    TeacherLeaveListScreen* lists = openTeacherLists();
    TeacherLeaveDetailScreen* vc = nullptr;
    ASSERT_NO_FATAL_FAILURE(vc = openFirstWaitingNote(lists->prepareView()));
    ASSERT_EQ(vc->modelStatus()->id, id) << "the note still waits";
    screentest::click(vc->findChild<Button*>("noAgreeButton"));
    ASSERT_TRUE(waitUntil([&] { return alertShown(QStringLiteral("操作成功")); }))
        << "gone at once and told";
    EXPECT_EQ(vc->askForLeaveStateLabel()->text(), QStringLiteral("不同意"));
    agreed->store(true);
    testsupport::processEventsFor(1000);
    waitForRequests();
    EXPECT_EQ(sent(16, 2).size(), 1) << "nothing more went";
    const QVariantMap note = server.handler(16, 6)({{"context", QVariantMap{{"id", id}}}});
    EXPECT_EQ(note.value("status").toInt(), 2);
    server.setHandler(16, 2, decide);
    PressJournal::setReadIntervalForTesting(0);
    restartKeepingWritesFor(0);
}

// 同意 or 不同意 held past its wait; the teacher leaves the note and opens it again, in the same
// run or after a restart, and presses a decision while the service takes the held one, which
// then answers that the note is decided already. The decision that stands is the teacher's own
// earlier press: the teacher is told so, never that the operation failed, and the page and the
// lists show the note as the service holds it.
TEST_F(LeaveScreensTest, APressOnANoteOpenedAgainFindsTheEarlierPressDecidedIt)
{
    logIn("teacher");
    const QString agreed = QStringLiteral("您上次的操作已生效，此请假条已同意");
    const QString refused = QStringLiteral("您上次的操作已生效，此请假条未同意");
    const auto button = [](TeacherLeaveDetailScreen* vc, int status) {
        return vc->findChild<Button*>(status == 1 ? "agreeButton" : "noAgreeButton");
    };
    struct Case {
        const char* name;
        bool restart;
        int first;  // held, taken while the second press is made
        int second; // pressed on the note opened again
        const char* label;
        QString told;
    };
    const Case cases[] = {
        {"the same run, the other decision", false, 1, 2, "同意", agreed},
        {"after a restart, the other decision", true, 2, 1, "不同意", refused},
        {"after a restart, the same decision", true, 1, 1, "同意", agreed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TeacherLeaveDetailScreen* vc = nullptr;
        ASSERT_NO_FATAL_FAILURE(vc = openFirstWaitingNote(openTeacherLists()->prepareView()));
        const qint64 id = vc->modelStatus()->id;
        testsupport::HeldReply held(server, 16, 2);
        GateTransport::setTimeoutsForTesting(gateframes::kDefaultConnectTimeoutMs, 1500);
        screentest::click(button(vc, c.first));
        ASSERT_TRUE(waitUntil([&] { return alertShown(WriteFlow::unknownOutcomeText()); }));
        GateTransport::setTimeoutsForTesting(gateframes::kDefaultConnectTimeoutMs,
                                             gateframes::kDefaultReplyTimeoutMs);
        clearAlerts();
        nav->popToRootViewController(false);
        if (c.restart) {
            testsupport::restartWithOpenWrites(PressJournal::boundMs());
        }
        TeacherLeaveListScreen* lists = openTeacherLists();
        ASSERT_NO_FATAL_FAILURE(vc = openFirstWaitingNote(lists->prepareView()));
        ASSERT_EQ(vc->modelStatus()->id, id) << "the note still waits";
        const auto heldStatus = [&] {
            return server.handler(16, 6)({{"context", QVariantMap{{"id", id}}}})
                .value("status")
                .toInt();
        };
        if (c.restart) {
            // Nothing of this run hears the held press: it lands, then the press goes.
            held.release();
            ASSERT_TRUE(waitUntil([&] { return heldStatus() == c.first; }));
            screentest::click(button(vc, c.second));
        } else {
            // The press waits for the held one, which then lands.
            screentest::click(button(vc, c.second));
            held.release();
        }
        ASSERT_TRUE(waitUntil([&] { return alertShown(c.told); })) << c.told.toStdString();
        ASSERT_TRUE(waitUntil([&] { return !button(vc, 1)->isVisible(); }));
        waitForRequests();
        EXPECT_TRUE(alertNotShown(QStringLiteral("操作失败")));
        EXPECT_EQ(heldStatus(), c.first);
        EXPECT_EQ(vc->askForLeaveStateLabel()->text(), QString::fromUtf8(c.label));
        EXPECT_TRUE(vc->judgeHiddenView()->isVisible());
        EXPECT_FALSE(vc->isNoteUnsure());
        clearAlerts();

        vc->navBarButtonItemAction(vc->backBtnItem());
        ASSERT_EQ(top(), lists);
        ASSERT_TRUE(waitUntil(
            [&] { return pageIdle(lists->prepareView()) && pageIdle(lists->passView()); }));
        waitForRequests();
        expectListedDecided(lists->prepareView(), lists->passView(), id, c.first);
        nav->popToRootViewController(false);
    }
    restartKeepingWritesFor(0);
}

// A push message puts the lists under its note, which reports its decision to nobody: when the
// note closes, the lists show it handled, no longer waiting.
TEST_F(LeaveScreensTest, ListsUnderAPushedNoteShowItsDecisionOnceTheNoteCloses)
{
    logIn("teacher");
    auto* plain =
        open<TeacherLeaveListScreen>("TeacherAskForLeaveSB", "TeacherAskForLeaveListController");
    ASSERT_TRUE(waitUntil([&] { return pageIdle(plain->prepareView()); }));
    waitForRequests();
    ASSERT_FALSE(plain->prepareView()->statusArrays().isEmpty());
    const qint64 id = plain->prepareView()->statusArrays().first()->id;
    nav->popViewController(false);

    const QVariantMap payload{{"msgtype", 12}, {"get_type", 0}, {"original_id", id}};
    auto* lists = open<TeacherLeaveListScreen>("TeacherAskForLeaveSB",
                                               "TeacherAskForLeaveListController", payload);
    auto* detail = open<TeacherLeaveDetailScreen>("TeacherAskForLeaveSB",
                                                  "TeacherAskForLeaveDetailController", payload);
    WaitingLeavePageView* waiting = lists->prepareView();
    DecidedLeavePageView* handled = lists->passView();
    ASSERT_TRUE(waitUntil([&] {
        return pageIdle(waiting) && pageIdle(handled) && detail->modelStatus() &&
               !detail->classNameLabel()->text().isEmpty();
    }));
    waitForRequests();
    ASSERT_FALSE(waiting->statusArrays().isEmpty());
    EXPECT_EQ(waiting->statusArrays().first()->id, id);
    clearAlerts();
    screentest::click(detail->findChild<Button*>("agreeButton"));
    ASSERT_TRUE(alertShown(QStringLiteral("操作成功")));

    detail->navBarButtonItemAction(detail->backBtnItem());
    ASSERT_EQ(top(), lists);
    ASSERT_TRUE(waitUntil([&] { return pageIdle(waiting) && pageIdle(handled); }));
    waitForRequests();
    expectListedDecided(waiting, handled, id, 1);
}

TEST_F(LeaveScreensTest, PushOpensTheDetailOfItsNoteAndANonNumberOpensNothing)
{
    logIn("teacher");
    auto* detail =
        open<TeacherLeaveDetailScreen>("TeacherAskForLeaveSB", "TeacherAskForLeaveDetailController",
                                       {{"msgtype", 12}, {"original_id", "3"}});
    ASSERT_TRUE(waitUntil([detail] { return detail->modelStatus() != nullptr; }));
    EXPECT_EQ(detail->initType(), 1);
    EXPECT_EQ(detail->modelStatus()->id, 3);
    EXPECT_EQ(sent(16, 6).value(0).value("id").toInt(), 3);
    // Offered whatever the loaded note's status.
    EXPECT_TRUE(detail->findChild<Button*>("agreeButton")->isEnabled());
    EXPECT_FALSE(detail->judgeHiddenView()->isVisible());
    nav->popToRootViewController(false);

    // An id that is no number, or does not fit a note id, is refused as a missing one: not
    // cut to the low bits (4294967297 would open note 1) or to a negative id.
    for (const char* id : {"abc", "4294967297", "2147483648", "9223372036854775808"}) {
        server.clearRecords();
        auto* empty = open<TeacherLeaveDetailScreen>("TeacherAskForLeaveSB",
                                                     "TeacherAskForLeaveDetailController",
                                                     {{"msgtype", 12}, {"original_id", id}});
        testsupport::processEventsFor(100);
        waitForRequests();
        EXPECT_TRUE(sent(16, 6).isEmpty()) << id;
        EXPECT_FALSE(empty->findChild<Button*>("agreeButton")->isEnabled()) << id;
        // Nothing to decide without a note.
        empty->agreeButton();
        testsupport::processEventsFor(50);
        EXPECT_TRUE(sent(16, 2).isEmpty()) << id;
        nav->popToRootViewController(false);
    }

    // A note the service does not have: asked for, and still nothing to decide.
    server.clearRecords();
    auto* missing =
        open<TeacherLeaveDetailScreen>("TeacherAskForLeaveSB", "TeacherAskForLeaveDetailController",
                                       {{"msgtype", 12}, {"original_id", "99999"}});
    ASSERT_TRUE(waitUntil([&] { return !sent(16, 6).isEmpty(); }));
    waitForRequests();
    testsupport::processEventsFor(50);
    EXPECT_EQ(missing->modelStatus(), nullptr);
    EXPECT_FALSE(missing->findChild<Button*>("agreeButton")->isEnabled());
    EXPECT_FALSE(missing->findChild<Button*>("noAgreeButton")->isEnabled());
}

TEST_F(LeaveScreensTest, CallingTheParentsDialsOneNumberOrOffersSeveral)
{
    logIn("teacher");
    QStringList dialled;
    PhoneDialer::setRecorderForTesting(
        [&dialled](const QString& number) { dialled.append(number); });
    struct Case {
        QString tel;
        QStringList dialled;
        QString message;
    };
    const std::vector<Case> cases{{"13800000002", {"13800000002"}, {}},
                                  {{}, {}, "暂无该联系人的手机号!"}};
    for (const Case& c : cases) {
        dialled.clear();
        clearAlerts();
        auto* detail = qobject_cast<TeacherLeaveDetailScreen*>(
            Storyboard::instantiate("TeacherAskForLeaveSB", "TeacherAskForLeaveDetailController"));
        auto note = std::make_shared<LeaveNoteModel>();
        note->tel = c.tel;
        detail->setModelStatus(note);
        nav->pushViewController(detail, false);
        detail->callPhoneNumber();
        EXPECT_EQ(dialled, c.dialled);
        expectAlerts(c.message.isEmpty() ? QStringList() : QStringList{c.message});
        nav->popToRootViewController(false);
    }

    // Two numbers: a sheet with both and "取消"; the second dials the second.
    dialled.clear();
    auto* detail = qobject_cast<TeacherLeaveDetailScreen*>(
        Storyboard::instantiate("TeacherAskForLeaveSB", "TeacherAskForLeaveDetailController"));
    auto note = std::make_shared<LeaveNoteModel>();
    note->tel = "13700000001,13700000002";
    detail->setModelStatus(note);
    nav->pushViewController(detail, false);
    detail->callPhoneNumber();
    auto* sheet = window.findChild<ActionSheet*>("telSheet");
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->title(), QStringLiteral("请选择需要拨打的电话"));
    ASSERT_EQ(sheet->numberOfButtons(), 3);
    EXPECT_EQ(sheet->buttonTitleAtIndex(2), QStringLiteral("取消"));
    sheet->buttonAtIndex(1)->click();
    EXPECT_EQ(dialled, QStringList{"13700000002"});
}

TEST_F(LeaveScreensTest, TeacherWritesAnAgreedNoteForAChosenStudent)
{
    logIn("teacher");
    int succeeded = 0;
    auto* form = qobject_cast<TeacherLeaveFormScreen*>(
        Storyboard::instantiate("TeacherAskForLeaveSB", "TeacherWriteAskForLeaveBarController"));
    form->returnSuccess([&succeeded] { ++succeeded; });
    nav->pushViewController(form, false);

    form->submit();
    expectAlerts(QStringList{"请选择学生"});
    clearAlerts();

    form->chooseRow(0);
    auto* chooser = qobject_cast<LeaveStudentChooserScreen*>(top());
    ASSERT_TRUE(chooser);
    ASSERT_TRUE(waitUntil([chooser] { return chooser->tableView()->numberOfSections() > 0; }));
    waitForRequests();
    // "全部年级" first, holding no classes; then 一年级 with class 101.
    const int sections = chooser->tableView()->numberOfSections();
    ASSERT_EQ(sections, 3);
    chooser->gradeSeletorHeadViewDidSectionView(0);
    EXPECT_EQ(chooser->tableView()->numberOfRows(0), 0);
    chooser->gradeSeletorHeadViewDidSectionView(1);
    ASSERT_EQ(chooser->tableView()->numberOfRows(1), 1);

    chooser->chooseClass(1, 0);
    chooser->chooseClass(1, 0); // a second tap while the first is on its way
    ASSERT_TRUE(waitUntil([chooser] { return chooser->tempView() != nullptr; }));
    waitForRequests();
    testsupport::processEventsFor(50);
    EXPECT_EQ(window.findChildren<LeaveStudentPanelView*>().size(), 1);
    EXPECT_EQ(sent(16, 5).size(), 1);
    EXPECT_EQ(sent(16, 5).first().value("class_id").toString(), QStringLiteral("101"));
    auto items = chooser->tempView()->findChildren<LeaveStudentTileCell*>();
    ASSERT_EQ(items.size(), 3);
    items.at(1)->click();
    EXPECT_EQ(top(), form);
    ASSERT_TRUE(form->saveChooseStudenInfo());
    const LeaveStudentModel student = *form->saveChooseStudenInfo();

    pickTime(form, 1, kMonday);
    form->submit();
    expectAlerts(QStringList{"请选择结束时间"});
    clearAlerts();
    pickTime(form, 2, kMonday);
    form->submit();
    expectAlerts(QStringList{"假条结束时间不能在假条开始时间之前 请重新选择时间"});
    clearAlerts();
    pickTime(form, 2, kMonday.addDays(1));
    typeReason(form, QStringLiteral("参加比赛"));
    form->submit();
    ASSERT_TRUE(waitUntil([this, form] { return top() != form; }));
    EXPECT_EQ(succeeded, 1);
    const QVariantMap context = sent(16, 3).value(0);
    EXPECT_EQ(context.value("status").toInt(), 1);
    EXPECT_EQ(context.value("uid_student").toInt(), student.uid);
    EXPECT_EQ(context.value("uid_auditing").toString(), QStringLiteral("1001"));
    EXPECT_EQ(context.value("start_time").toString(), QStringLiteral("2026-09-07 08:00:00"));
}

// A second press while a write is on its way sends nothing more: the parent's note, the
// teacher's note and a decision each go out once, and back stays off meanwhile.
TEST_F(LeaveScreensTest, APressWhileAWriteIsOnItsWaySendsNothingMore)
{
    logIn("parent");
    auto* form = open<ParentLeaveFormScreen>("AskForLeaveBarSB", "WriteAskForLeaveBarController");
    pickTime(form, 1, kMonday);
    pickTime(form, 2, kMonday.addSecs(3600));
    typeReason(form, QStringLiteral("请假"));
    server.clearRecords();
    form->navBarButtonItemAction(form->rightBtnItem());
    EXPECT_FALSE(form->backBtnItem()->isEnabled());
    form->navBarButtonItemAction(form->rightBtnItem());
    ASSERT_TRUE(waitUntil([this, form] { return top() != form; }));
    waitForRequests();
    EXPECT_EQ(sent(16, 3).size(), 1);
    // The success notice is queued behind the pop: cleared before it shows, it would come up
    // over the next form and take the typed keys.
    EXPECT_TRUE(alertShown(QStringLiteral("发布成功")));
    nav->popToRootViewController(false);
    clearAlerts();

    logIn("teacher");
    auto* teacherForm = open<TeacherLeaveFormScreen>("TeacherAskForLeaveSB",
                                                     "TeacherWriteAskForLeaveBarController");
    LeaveStudentModel student;
    student.uid = 2001;
    student.class_id = 101;
    student.real_name = QStringLiteral("学生");
    teacherForm->chooseStudent(student);
    pickTime(teacherForm, 1, kMonday);
    pickTime(teacherForm, 2, kMonday.addDays(1));
    typeReason(teacherForm, QStringLiteral("参加比赛"));
    server.clearRecords();
    teacherForm->submit();
    teacherForm->submit();
    ASSERT_TRUE(waitUntil([this, teacherForm] { return top() != teacherForm; }));
    waitForRequests();
    EXPECT_EQ(sent(16, 3).size(), 1);
    nav->popToRootViewController(false);
    clearAlerts();

    auto* detail =
        open<TeacherLeaveDetailScreen>("TeacherAskForLeaveSB", "TeacherAskForLeaveDetailController",
                                       {{"msgtype", 12}, {"original_id", "3"}});
    ASSERT_TRUE(waitUntil([detail] { return detail->modelStatus() != nullptr; }));
    waitForRequests();
    server.clearRecords();
    auto* agree = detail->findChild<Button*>("agreeButton");
    agree->click();
    EXPECT_FALSE(agree->isEnabled());
    EXPECT_FALSE(detail->backBtnItem()->isEnabled());
    detail->agreeButton();
    detail->noAgreeButton();
    // Whatever the service answers (this note may have been decided before), the decision
    // went out once.
    ASSERT_TRUE(waitUntil([&] { return !sent(16, 2).isEmpty() && !detail->isNoteUnsure(); }));
    waitForRequests();
    EXPECT_EQ(sent(16, 2).size(), 1);
    EXPECT_EQ(sent(16, 2).value(0).value("status").toInt(), 1);
    EXPECT_TRUE(detail->backBtnItem()->isEnabled());
}

// A service that takes the note and drops the connection before answering: the outcome is told
// as unknown, and the next "完成" asks the list first. A note the service stored closes the form
// without a second copy; one it did not store is sent again. Where the same note was made and
// answered minutes before, the first press asks whether to publish it again; published and then
// lost, its look-up does not take the earlier note for it.
TEST_F(LeaveScreensTest, ANoteWhoseAnswerWasLostIsLookedForBeforeItIsSentAgain)
{
    logIn("parent");
    const auto store = server.handler(16, 3);
    for (const bool stored : {true, false}) {
        SCOPED_TRACE(stored ? "stored" : "not stored");
        const auto openFilled = [&] {
            QPointer<ParentLeaveFormScreen> form =
                open<ParentLeaveFormScreen>("AskForLeaveBarSB", "WriteAskForLeaveBarController");
            pickTime(form, 1, kMonday.addDays(stored ? 7 : 14));
            pickTime(form, 2, kMonday.addDays(stored ? 7 : 14).addSecs(3600));
            typeReason(form, QStringLiteral("看牙医"));
            return form;
        };
        if (!stored) {
            // The same note, made and answered minutes before.
            Clock::setOffsetForTesting(-3 * 60 * 1000);
            QPointer<ParentLeaveFormScreen> before = openFilled();
            before->submit();
            ASSERT_TRUE(waitUntil([&] { return top() != before.data(); }));
            waitForRequests();
            Clock::setOffsetForTesting(0);
            clearAlerts();
        }
        server.setHandler(16, 3, [store, stored](const QVariantMap& request) {
            if (stored) {
                store(request);
            }
            return sandbox::SandboxServer::noReply();
        });
        QPointer<ParentLeaveFormScreen> form = openFilled();
        server.clearRecords();
        clearAlerts();
        form->submit();
        if (!stored) {
            ASSERT_TRUE(alertShown(QStringLiteral("之前提交的内容已发布，是否再发布当前内容？")));
            EXPECT_TRUE(sent(16, 3).isEmpty()) << "nothing goes before the answer";
            tapAlert(1);
        }
        ASSERT_TRUE(waitUntil([&] { return !form->writeFlow()->isInFlight(); }));
        EXPECT_TRUE(alertShown(WriteFlow::unknownOutcomeText()));
        EXPECT_EQ(top(), form.data()) << "the form keeps what was typed";
        EXPECT_TRUE(form->backBtnItem()->isEnabled());
        clearAlerts();

        server.setHandler(16, 3, store);
        form->submit();
        ASSERT_TRUE(waitUntil([&] { return top() != form.data(); }));
        waitForRequests();
        // Found or answered, the note is told alike.
        EXPECT_TRUE(alertShown(QStringLiteral("发布成功")));
        EXPECT_FALSE(sent(16, 1).isEmpty()) << "the list was asked";
        EXPECT_EQ(sent(16, 3).size(), stored ? 1 : 2);
        clearAlerts();
    }
    // One note each time, whichever way it went, beside the one made before.
    ParentLeaveListScreen* list = openParentList();
    int copies = 0;
    for (const ParentLeaveRowFrame& row : list->frameStatus()) {
        copies += row.status() && row.status()->remark == QStringLiteral("看牙医") ? 1 : 0;
    }
    EXPECT_EQ(copies, 3);
}

// A parent's new note whose answer was lost, its form left, and the same note pressed on a form
// opened anew once the first write has ended: nothing goes at once. Its answer came after the
// form had gone: it is known made, and the parent is asked whether to publish it again ("取消"
// sends nothing and the form stays; pressed again it asks again, and "发布" publishes another).
// The service took it but the answer was cut: its outcome is unknown, the list is asked first,
// and the note found closes the form unsent.
TEST_F(LeaveScreensTest, TheSameNoteOnANewFormAfterTheFirstEndedIsAskedAboutOrLookedFor)
{
    logIn("parent");
    const auto store = server.handler(16, 3);
    const QDateTime start = QDateTime::currentDateTime().addDays(60);
    struct Case {
        const char* name;
        bool cut;
    };
    const Case cases[] = {{"answered after the form had gone", false},
                          {"answer cut after the service took it", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString reason = QStringLiteral("复查%1").arg(c.cut ? 2 : 1);
        const auto openFilled = [&] {
            QPointer<ParentLeaveFormScreen> form =
                open<ParentLeaveFormScreen>("AskForLeaveBarSB", "WriteAskForLeaveBarController");
            pickTime(form, 1, start);
            pickTime(form, 2, start.addSecs(3600));
            typeReason(form, reason);
            return form;
        };
        const auto firstEnded = [] {
            const QList<PressJournal::Entry> entries = PressJournal::shared().entries();
            return !entries.isEmpty() &&
                   entries.last().outcome != PressJournal::Entry::Outcome::Open;
        };
        {
            std::optional<testsupport::HeldReply> held;
            if (c.cut) {
                server.setHandler(16, 3, [store](const QVariantMap& request) {
                    store(request);
                    return sandbox::SandboxServer::noReply();
                });
            } else {
                held.emplace(server, 16, 3);
                GateTransport::setTimeoutsForTesting(gateframes::kDefaultConnectTimeoutMs, 1500);
            }
            QPointer<ParentLeaveFormScreen> first = openFilled();
            screentest::click(first->rightBtnItem());
            ASSERT_TRUE(waitUntil([&] { return first->writeFlow()->isLastOutcomeUnknown(); }));
            GateTransport::setTimeoutsForTesting(gateframes::kDefaultConnectTimeoutMs,
                                                 gateframes::kDefaultReplyTimeoutMs);
            clearAlerts();
            // Left by back ("退出" to its question), and gone.
            screentest::click(first->backBtnItem());
            ASSERT_TRUE(alertShown(QStringLiteral("上次提交未收到答复，可能已经成功。确认退出？")));
            tapAlert(1);
            ASSERT_TRUE(waitUntil([&] { return top() != first.data(); }));
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            ASSERT_FALSE(first) << "the form has gone";
            clearAlerts();
            if (held) {
                held->release();
            }
            ASSERT_TRUE(waitUntil(firstEnded));
            EXPECT_EQ(PressJournal::shared().entries().last().outcome,
                      c.cut ? PressJournal::Entry::Outcome::Lost
                            : PressJournal::Entry::Outcome::Done);
        }
        server.setHandler(16, 3, store);
        waitForRequests();
        server.clearRecords();
        QPointer<ParentLeaveFormScreen> form = openFilled();
        screentest::click(form->rightBtnItem());
        if (c.cut) {
            ASSERT_TRUE(waitUntil([&] { return !form || top() != form.data(); }))
                << "the note found closes the form";
            EXPECT_TRUE(alertShown(QStringLiteral("发布成功")));
            EXPECT_FALSE(sent(16, 1).isEmpty()) << "looked for first";
        } else {
            ASSERT_TRUE(alertShown(QStringLiteral("之前提交的内容已发布，是否再发布当前内容？")));
            EXPECT_TRUE(sent(16, 1).isEmpty()) << "known made: nothing to look for";
            tapAlert(0);
            testsupport::processEventsFor(100);
            EXPECT_EQ(top(), form.data()) << "the form keeps the note";
            waitForRequests();
            EXPECT_TRUE(sent(16, 3).isEmpty()) << "nothing went";
            clearAlerts();
            screentest::click(form->rightBtnItem());
            ASSERT_TRUE(alertShown(QStringLiteral("之前提交的内容已发布，是否再发布当前内容？")));
            EXPECT_TRUE(sent(16, 1).isEmpty()) << "still nothing to look for";
            tapAlert(1);
            ASSERT_TRUE(waitUntil([&] { return !form || top() != form.data(); }));
            EXPECT_TRUE(alertShown(QStringLiteral("发布成功")));
        }
        waitForRequests();
        EXPECT_EQ(sent(16, 3).size(), c.cut ? 0 : 1) << "only what the parent published again";
        nav->popToRootViewController(false);
        clearAlerts();
        int copies = 0;
        for (const ParentLeaveRowFrame& row : openParentList()->frameStatus()) {
            copies += row.status() && row.status()->remark == reason ? 1 : 0;
        }
        EXPECT_EQ(copies, c.cut ? 1 : 2);
        nav->popToRootViewController(false);
    }
}

// A change whose answer is held past its wait, pressed again once told unknown: the press waits
// for the held change to end. Landed as it stands, the change is not sent again (sent again, it
// could meet the note decided meanwhile and read "已被审核"): the form closes as the answer would
// have closed it. Changed since (another end chosen), the later change goes and is the one the
// service keeps.
TEST_F(LeaveScreensTest, AChangeThatLandedLateIsNotSentAgainAndALaterOneIsKept)
{
    logIn("parent");
    std::shared_ptr<LeaveNoteModel> note;
    for (const ParentLeaveRowFrame& row : openParentList()->frameStatus()) {
        if (row.status() && row.status()->status == 0) {
            note = row.status();
            break;
        }
    }
    ASSERT_TRUE(note) << "a note still waiting";
    const auto endOfNote = [&] {
        for (const ParentLeaveRowFrame& row : openParentList()->frameStatus()) {
            if (row.status() && row.status()->id == note->id) {
                return row.status()->end_time.left(16).replace('T', ' ');
            }
        }
        return QString();
    };
    struct Case {
        const char* name;
        std::optional<QDateTime> endChosenSince;
        int sends;
    };
    const QDateTime later = QDateTime::currentDateTime().addDays(30);
    const Case cases[] = {
        {"pressed again as it stands", std::nullopt, 1},
        {"another end chosen before it landed", later, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        nav->popToRootViewController(false);
        server.clearRecords();
        clearAlerts();
        QPointer<ParentLeaveFormScreen> form = qobject_cast<ParentLeaveFormScreen*>(
            Storyboard::instantiate("AskForLeaveBarSB", "WriteAskForLeaveBarController"));
        ASSERT_TRUE(form);
        form->setModelStatus(*note);
        form->setAskForeLeaveType(1);
        nav->pushViewController(form, false);
        pickTime(form, 1, later.addDays(-1));
        pickTime(form, 2, later.addDays(-1).addSecs(3600));
        {
            testsupport::HeldReply held(server, 16, 3);
            GateTransport::setTimeoutsForTesting(gateframes::kDefaultConnectTimeoutMs, 1500);
            form->submit();
            ASSERT_TRUE(waitUntil([&] { return alertShown(WriteFlow::unknownOutcomeText()); }));
            ASSERT_TRUE(waitUntil([&] { return !form->writeFlow()->isInFlight(); }));
            EXPECT_EQ(top(), form.data()) << "the form stays while the outcome is unknown";
            clearAlerts();
            if (c.endChosenSince) {
                pickTime(form, 2, *c.endChosenSince);
            }
            form->submit();
            testsupport::processEventsFor(50);
            EXPECT_TRUE(form->writeFlow()->isWaitingForEarlierWrite());
            EXPECT_EQ(held.count(), 1) << "nothing more goes while the first is open";
            held.release();
            ASSERT_TRUE(waitUntil([&] { return !form || top() != form.data(); }));
            GateTransport::setTimeoutsForTesting(gateframes::kDefaultConnectTimeoutMs,
                                                 gateframes::kDefaultReplyTimeoutMs);
        }
        waitForRequests();
        EXPECT_TRUE(alertShown(QStringLiteral("修改成功")));
        EXPECT_FALSE(alertShown(QStringLiteral("请假条已被审核不能修改")));
        EXPECT_EQ(sent(16, 3).size(), c.sends);
        EXPECT_EQ(endOfNote(),
                  (c.endChosenSince ? *c.endChosenSince : later.addDays(-1).addSecs(3600))
                      .toString("yyyy-MM-dd HH:mm"));
    }
}

// A new note pressed, its answer held past the wait (told unknown), then changed (another end,
// or another student on the teacher's form), and the first lands late: while the changed press
// waits for it, or with the change left unpressed. The landing is told as the earlier content
// published, never as the changed form's "发布成功", and the change is never absorbed. The
// parent's waiting note takes a change: the form becomes the note's editor and its press
// changes it, so the service holds one note with the later content. A teacher's note, agreed as
// written, takes none: the waiting press asks whether to write the form's content as another
// note (发布 writes it, 取消 sends nothing and the form keeps it); so does a press of an unpressed
// change, which follows the landing; set back to the note made, the form closes unsent.
TEST_F(LeaveScreensTest, ANoteChangedAfterALostAnswerChangesTheNoteOrAsksOnceTheFirstLands)
{
    // PressedWhileLookedFor: it lands unpressed, and the press comes while the parent's form
    // still looks for the note it made.
    enum class Then { PressedWhileHeld, LandsUnpressed, PressedWhileLookedFor };
    struct Case {
        const char* name;
        bool teacher;
        bool otherStudent; // else another end
        Then then;
        int answer;       // the teacher's answer to the question: 1 发布, 0 取消
        bool changedBack; // after it landed the form is set back to the note made
        int sends;
        int notes; // the notes this round made
    };
    const Case cases[] = {
        {"parent, pressed while held", false, false, Then::PressedWhileHeld, -1, false, 2, 1},
        {"parent, landed unpressed", false, false, Then::LandsUnpressed, -1, false, 2, 1},
        {"parent, pressed while looked for", false, false, Then::PressedWhileLookedFor, -1, false,
         2, 1},
        {"teacher, pressed while held, 发布", true, false, Then::PressedWhileHeld, 1, false, 2, 2},
        {"teacher, another student, 取消", true, true, Then::PressedWhileHeld, 0, false, 1, 1},
        {"teacher, landed unpressed, 发布", true, false, Then::LandsUnpressed, 1, false, 2, 2},
        {"teacher, landed unpressed, 取消", true, false, Then::LandsUnpressed, 0, false, 1, 1},
        {"teacher, set back after it landed", true, false, Then::LandsUnpressed, -1, true, 1, 1},
    };
    const auto student = [](qint64 uid, const char* name) {
        LeaveStudentModel model;
        model.uid = uid;
        model.class_id = 101;
        model.real_name = QString::fromUtf8(name);
        return model;
    };
    const QString published = WriteFlow::earlierPublishedText();
    const QString another = QStringLiteral("之前提交的内容已发布，是否再发布当前内容？");
    const QDateTime start = QDateTime::currentDateTime().addDays(40);
    const QDateTime end = start.addDays(1);
    const QDateTime laterEnd = end.addDays(1);
    const auto day = [](const QDateTime& when) { return when.toString("yyyy-MM-dd"); };
    int round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        logIn(c.teacher ? "teacher" : "parent");
        nav->popToRootViewController(false);
        clearAlerts();
        const QString reason = QStringLiteral("改期%1").arg(++round);
        QPointer<LeaveFormScreen> form;
        int refreshed = 0;
        if (c.teacher) {
            auto* teacherForm = open<TeacherLeaveFormScreen>(
                "TeacherAskForLeaveSB", "TeacherWriteAskForLeaveBarController");
            teacherForm->returnSuccess([&refreshed] { ++refreshed; });
            teacherForm->chooseStudent(student(2004, "赵体验"));
            form = teacherForm;
        } else {
            form = open<ParentLeaveFormScreen>("AskForLeaveBarSB", "WriteAskForLeaveBarController");
        }
        const int first = c.teacher ? 2004 : 2001;
        pickTime(form, 1, start);
        pickTime(form, 2, end);
        typeReason(form, reason);
        server.clearRecords();
        // The notes the service holds with this round's reason, as "student end-day": the
        // parent's child's, or those the teacher has handled.
        const auto identity = BaseUser::shareInstance().userIdentity();
        ASSERT_TRUE(identity);
        const QVariantMap ask{{"user_type", identity->user_type()},
                              {"uid", identity->uid()},
                              {"uid_child", identity->uid_child()},
                              {"status", c.teacher ? 3 : -1},
                              {"index", 0},
                              {"size", 100}};
        const auto made = [&] {
            const QVariantMap listed = server.handler(16, 1)({{"context", ask}});
            QStringList notes;
            for (const QVariant& row : listed.value("getAskLeaveListEntityResultReturn").toList()) {
                const QVariantMap note = row.toMap();
                if (note.value("remark").toString() == reason) {
                    notes << QStringLiteral("%1 %2")
                                 .arg(note.value("uid_student").toInt())
                                 .arg(note.value("end_time").toString().left(10));
                }
            }
            return notes;
        };
        {
            testsupport::HeldReply held(server, 16, 3);
            GateTransport::setTimeoutsForTesting(gateframes::kDefaultConnectTimeoutMs, 1500);
            screentest::click(form->rightBtnItem());
            ASSERT_TRUE(waitUntil([&] { return alertShown(WriteFlow::unknownOutcomeText()); }));
            ASSERT_TRUE(waitUntil([&] { return !form->writeFlow()->isInFlight(); }));
            GateTransport::setTimeoutsForTesting(gateframes::kDefaultConnectTimeoutMs,
                                                 gateframes::kDefaultReplyTimeoutMs);
            EXPECT_EQ(top(), form.data()) << "the form keeps what was written";
            clearAlerts();

            if (c.otherStudent) {
                qobject_cast<TeacherLeaveFormScreen*>(form)->chooseStudent(student(2005, "陈晨"));
            } else {
                pickTime(form, 2, laterEnd);
            }
            if (c.then == Then::PressedWhileHeld) {
                screentest::click(form->rightBtnItem());
                testsupport::processEventsFor(50);
                EXPECT_TRUE(form->writeFlow()->isWaitingForEarlierWrite());
                EXPECT_EQ(held.count(), 1) << "nothing more goes while the first is open";
                // The press cannot go on without the form (what the first made is looked up
                // first): back asks, saying so, and "取消" keeps it.
                screentest::click(form->backBtnItem());
                ASSERT_TRUE(
                    alertShown(QStringLiteral("上次提交未收到答复，可能已经成功。"
                                              "刚才的提交尚未发出，退出后将不再发出。确认退出？")));
                tapAlert(0);
                EXPECT_EQ(top(), form.data());
                clearAlerts();
            }
            std::optional<testsupport::HeldReply> lookUp;
            if (c.then == Then::PressedWhileLookedFor) {
                lookUp.emplace(server, 16, 1);
            }
            held.release();
            if (c.then != Then::PressedWhileHeld) {
                // Told over the change in words of our own; the form stays with the change.
                EXPECT_TRUE(alertShown(published));
            }
            if (lookUp) {
                ASSERT_TRUE(waitUntil([&] { return lookUp->arrived(); }));
                screentest::click(form->rightBtnItem());
                testsupport::processEventsFor(100);
                EXPECT_EQ(sent(16, 3).size(), 1) << "the press waits for the note to be found";
                lookUp->release();
            } else if (c.then == Then::LandsUnpressed) {
                waitForRequests();
                EXPECT_EQ(top(), form.data());
                EXPECT_EQ(refreshed, c.teacher ? 1 : 0) << "the teacher's list learns the note";
                clearAlerts();
                if (c.changedBack) {
                    pickTime(form, 2, end);
                }
                screentest::click(form->rightBtnItem());
                if (c.answer >= 0) {
                    ASSERT_TRUE(alertShown(another)) << "the teacher decides";
                    EXPECT_EQ(sent(16, 3).size(), 1) << "nothing more went unasked";
                    tapAlert(c.answer);
                }
            } else if (c.teacher) {
                ASSERT_TRUE(alertShown(another)) << "the teacher decides";
                EXPECT_EQ(sent(16, 3).size(), 1) << "nothing more went unasked";
                EXPECT_EQ(made(), QStringList{QStringLiteral("%1 %2").arg(first).arg(day(end))});
                tapAlert(c.answer);
            }
            if (c.answer == 0) {
                waitForRequests();
                testsupport::processEventsFor(100);
                EXPECT_EQ(top(), form.data()) << "the form keeps what it holds";
                if (c.otherStudent) {
                    EXPECT_EQ(
                        qobject_cast<TeacherLeaveFormScreen*>(form)->saveChooseStudenInfo()->uid,
                        2005);
                } else {
                    EXPECT_EQ(form->saveEndTime().left(10), day(laterEnd));
                }
                // Nothing is left unsent that the teacher did not decide on: back leaves.
                clearAlerts();
                screentest::click(form->backBtnItem());
            }
            ASSERT_TRUE(waitUntil([&] { return !form || top() != form.data(); }));
        }
        waitForRequests();
        EXPECT_TRUE(alertNotShown(QStringLiteral("发布成功"))) << "no landing told as the change's";
        const QList<QVariantMap> notes = sent(16, 3);
        EXPECT_EQ(notes.size(), c.sends);
        EXPECT_EQ(made().size(), c.notes);
        if (c.sends < 2) {
            EXPECT_EQ(made(), QStringList{QStringLiteral("%1 %2").arg(first).arg(day(end))});
            continue;
        }
        const QString second = QStringLiteral("%1 %2").arg(first).arg(day(laterEnd));
        EXPECT_TRUE(made().contains(second)) << "the later content is held";
        if (!c.teacher) {
            // The parent's later press changed the note the first made.
            EXPECT_EQ(notes.last().value("type").toInt(), 1);
            EXPECT_GT(notes.last().value("id").toLongLong(), 1);
            EXPECT_TRUE(alertShown(QStringLiteral("修改成功")));
            if (c.then == Then::PressedWhileHeld) {
                EXPECT_TRUE(alertShown(published));
            }
        }
    }
}

// A new note whose answer was lost when the program ended, pressed again after a restart from
// a form opened anew, a few minutes later, while the last run's write may still land: it is
// looked for from when that write went (the press's own moment would miss it), and waits while
// it may still land, back free meanwhile. It is made once, whether the form stays for its
// landing or was left.
TEST_F(LeaveScreensTest, ANoteHeldOverARestartIsMadeOnceFromAFormOpenedAnew)
{
    struct Case {
        const char* name;
        bool left; // back while the press waits
    };
    const Case cases[] = {{"stays for the landing", false}, {"left while it waits", true}};
    logIn("parent");
    WriteFlow::setLastRunLookUpIntervalForTesting(200);
    const QDateTime start = QDateTime::currentDateTime().addDays(50);
    int round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString reason = QStringLiteral("复诊%1").arg(++round);
        const auto fill = [&](LeaveFormScreen* form) {
            pickTime(form, 1, start.addDays(round));
            pickTime(form, 2, start.addDays(round).addSecs(3600));
            typeReason(form, reason);
        };
        const auto copies = [&] {
            int n = 0;
            for (const ParentLeaveRowFrame& row : openParentList()->frameStatus()) {
                n += row.status() && row.status()->remark == reason ? 1 : 0;
            }
            nav->popToRootViewController(false);
            return n;
        };
        testsupport::HeldReply held(server, 16, 3);
        {
            QPointer<ParentLeaveFormScreen> last =
                open<ParentLeaveFormScreen>("AskForLeaveBarSB", "WriteAskForLeaveBarController");
            fill(last);
            GateTransport::setTimeoutsForTesting(gateframes::kDefaultConnectTimeoutMs, 1500);
            screentest::click(last->rightBtnItem());
            ASSERT_TRUE(waitUntil([&] { return last->writeFlow()->isLastOutcomeUnknown(); }));
            GateTransport::setTimeoutsForTesting(gateframes::kDefaultConnectTimeoutMs,
                                                 gateframes::kDefaultReplyTimeoutMs);
            clearAlerts();
            nav->popToRootViewController(false);
            delete last.data();
        }
        // The program ends with the note's write open, and starts again minutes later.
        restartKeepingWritesFor(PressJournal::boundMs());
        Clock::setOffsetForTesting(3 * 60 * 1000);

        QPointer<ParentLeaveFormScreen> form =
            open<ParentLeaveFormScreen>("AskForLeaveBarSB", "WriteAskForLeaveBarController");
        fill(form);
        server.clearRecords();
        screentest::click(form->rightBtnItem());
        ASSERT_TRUE(waitUntil([&] { return form->writeFlow()->isWaitingForEarlierWrite(); }))
            << "looked for, and waits while the last run's write may still land";
        EXPECT_TRUE(form->backBtnItem()->isEnabled());
        testsupport::processEventsFor(600);
        EXPECT_FALSE(sent(16, 1).isEmpty()) << "looked for again meanwhile";
        EXPECT_TRUE(sent(16, 3).isEmpty()) << "nothing more goes meanwhile";
        if (c.left) {
            screentest::click(form->backBtnItem());
            // The press waits on a look-up the form makes: back says it will not go.
            const QString leave =
                QStringLiteral("刚才的提交尚未发出，退出后将不再发出。确认退出？");
            if (alertShown(leave)) {
                tapAlert(1);
            }
            ASSERT_TRUE(waitUntil([&] { return !form || top() != form.data(); })) << "back leaves";
        }
        held.release();
        if (!c.left) {
            ASSERT_TRUE(waitUntil([&] { return !form || top() != form.data(); }))
                << "the note found closes the form";
            EXPECT_TRUE(alertShown(QStringLiteral("发布成功")));
        }
        waitForRequests();
        testsupport::processEventsFor(300);
        Clock::setOffsetForTesting(0);
        EXPECT_TRUE(sent(16, 3).isEmpty()) << "the second press sent nothing";
        EXPECT_EQ(copies(), 1) << "made once";
        clearAlerts();
    }
    WriteFlow::setLastRunLookUpIntervalForTesting(0);
    restartKeepingWritesFor(0);
}

// A change of a waiting note whose answer was lost when the program ended, the program started
// again: a form opened on the note as the list reads it before the change lands knows nothing
// settled; once the list shows what the change sent, a form opened on it knows that change
// landed and holds nothing of it open.
TEST_F(LeaveScreensTest, ALastRunChangeIsSettledByAFormOpenedOnWhatItSent)
{
    logIn("parent");
    const auto waitingNote = [&] {
        std::shared_ptr<LeaveNoteModel> note;
        for (const ParentLeaveRowFrame& row : openParentList()->frameStatus()) {
            if (row.status() && row.status()->status == 0) {
                note = row.status();
                break;
            }
        }
        nav->popToRootViewController(false);
        return note;
    };
    const std::shared_ptr<LeaveNoteModel> note = waitingNote();
    ASSERT_TRUE(note) << "a note still waiting";
    const QString subject = WriteSubject::of(QStringLiteral("leave"), QString::number(note->id));
    testsupport::HeldReply held(server, 16, 3);
    {
        QPointer<ParentLeaveFormScreen> last = openOn(*note);
        typeReason(last, QStringLiteral("，改"));
        GateTransport::setTimeoutsForTesting(gateframes::kDefaultConnectTimeoutMs, 1500);
        screentest::click(last->rightBtnItem());
        ASSERT_TRUE(waitUntil([&] { return last->writeFlow()->isLastOutcomeUnknown(); }));
        GateTransport::setTimeoutsForTesting(gateframes::kDefaultConnectTimeoutMs,
                                             gateframes::kDefaultReplyTimeoutMs);
        clearAlerts();
        nav->popToRootViewController(false);
        delete last.data();
    }
    restartKeepingWritesFor(PressJournal::boundMs());
    openOn(*waitingNote());
    EXPECT_FALSE(WriteExchanges::lastRunTo(subject).isEmpty()) << "the list reads it unchanged";
    nav->popToRootViewController(false);

    held.release();
    ASSERT_TRUE(waitUntil([&] { return waitingNote()->remark.endsWith(QStringLiteral("，改")); }));
    openOn(*waitingNote());
    EXPECT_TRUE(WriteExchanges::lastRunTo(subject).isEmpty()) << "settled by what the list reads";
    nav->popToRootViewController(false);
    restartKeepingWritesFor(0);
}

// A change of the last run held back (A), a newer one saved after the restart (B) at once, a
// second quit, and A landing after B: the service holds A until B goes again. With no screen
// open, the note is read about every 20 s: B goes again once a read shows A, and nothing more
// goes once the service holds B. A form opened on the note as the list reads it (A) shows B, the
// change that goes again now and that the service will end holding, and once B has gone it reads
// the note again: untouched, it shows what the service holds then (here the note decided
// meanwhile, which took B no more); changed by the parent meanwhile, it keeps the parent's text.
TEST_F(LeaveScreensTest, AChangeHeldBackByAnOlderOneGoesAgainAndItsFormShowsIt)
{
    logIn("parent");
    const auto store = server.handler(16, 3);
    // Holds the changes that set the note's reason to remark until the flag is set.
    const auto holdRemark = [this](const QString& remark) {
        auto release = std::make_shared<std::atomic<bool>>(false);
        const auto next = server.handler(16, 3);
        server.setHandler(16, 3, [next, remark, release](const QVariantMap& request) {
            if (request.value("context").toMap().value("remark").toString() == remark) {
                testsupport::holdUntil(*release, 60000);
            }
            return next(request);
        });
        return release;
    };
    const auto waitingNotes = [&] {
        QList<LeaveNoteModel> notes;
        for (const ParentLeaveRowFrame& row : openParentList()->frameStatus()) {
            if (row.status() && row.status()->status == 0) {
                notes.append(*row.status());
            }
        }
        nav->popToRootViewController(false);
        return notes;
    };
    enum class Then { NoForm, FormUntouched, FormTyped };
    struct Case {
        const char* name;
        Then then;
    };
    const Case cases[] = {{"no screen open: read back", Then::NoForm},
                          {"a form, untouched; the note decided meanwhile", Then::FormUntouched},
                          {"a form, changed by the parent meanwhile", Then::FormTyped}};
    const QList<LeaveNoteModel> waiting = waitingNotes();
    ASSERT_GE(waiting.size(), 3) << "three notes still waiting";
    int round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const LeaveNoteModel note = waiting.at(round++);
        const QString older = note.remark + QStringLiteral("，早%1").arg(round);
        const QString newer = note.remark + QStringLiteral("，晚%1").arg(round);
        const auto releaseOlder = holdRemark(older);
        {
            QPointer<ParentLeaveFormScreen> last = openOn(note);
            last->jdTextView()->clear();
            typeReason(last, older);
            GateTransport::setTimeoutsForTesting(gateframes::kDefaultConnectTimeoutMs, 1500);
            screentest::click(last->rightBtnItem());
            ASSERT_TRUE(waitUntil([&] { return last->writeFlow()->isLastOutcomeUnknown(); }));
            GateTransport::setTimeoutsForTesting(gateframes::kDefaultConnectTimeoutMs,
                                                 gateframes::kDefaultReplyTimeoutMs);
            clearAlerts();
            nav->popToRootViewController(false);
        }
        // The program starts again while A may still land: B goes at once, and is saved.
        restartKeepingWritesFor(PressJournal::boundMs());
        {
            QPointer<ParentLeaveFormScreen> form = openOn(noteNow(note.id));
            EXPECT_EQ(form->reason(), older) << "A shows: the newest pressed, it may land";
            form->jdTextView()->clear();
            typeReason(form, newer);
            screentest::click(form->rightBtnItem());
            ASSERT_TRUE(waitUntil([&] { return !form || top() != form.data(); }));
            EXPECT_TRUE(alertShown(QStringLiteral("修改成功")));
            clearAlerts();
        }
        // A second quit. The journal's reads of the note are made at once where no screen is
        // opened, and left for later where one is: they would send B again before it opens.
        PressJournal::setReadIntervalForTesting(c.then == Then::NoForm ? 200 : 10 * 60 * 1000);
        restartKeepingWritesFor(PressJournal::boundMs());
        server.clearRecords();
        if (c.then == Then::NoForm) {
            testsupport::processEventsFor(1000);
            EXPECT_FALSE(sent(16, 6).isEmpty()) << "read while A may land";
            EXPECT_TRUE(sent(16, 3).isEmpty()) << "the service holds B: nothing goes";
            releaseOlder->store(true);
            ASSERT_TRUE(waitUntil([&] { return !sent(16, 3).isEmpty(); })) << "B goes again";
            ASSERT_TRUE(waitUntil([&] { return heldRemark(note.id) == newer; }));
            testsupport::processEventsFor(1000);
            EXPECT_EQ(sent(16, 3).size(), 1) << "once";
            EXPECT_EQ(heldRemark(note.id), newer);
            server.setHandler(16, 3, store);
            continue;
        }
        releaseOlder->store(true);
        ASSERT_TRUE(waitUntil([&] { return heldRemark(note.id) == older; }));

        const auto releaseNewer = holdRemark(newer);
        server.clearRecords();
        QPointer<ParentLeaveFormScreen> form = openOn(noteNow(note.id));
        ASSERT_TRUE(waitUntil([&] { return !sent(16, 3).isEmpty(); })) << "B goes again";
        EXPECT_EQ(form->reason(), newer) << "the form shows what the service will hold";
        if (c.then == Then::FormTyped) {
            typeReason(form, QStringLiteral("，再改"));
        } else {
            server.handler(16, 2)({{"context", QVariantMap{{"ids", QString::number(note.id)},
                                                           {"status", 1},
                                                           {"uid_auditing", "1001"}}}});
        }
        releaseNewer->store(true);
        ASSERT_TRUE(waitUntil([&] { return !sent(16, 6).isEmpty(); })) << "read again after B";
        waitForRequests();
        testsupport::processEventsFor(50);
        if (c.then == Then::FormTyped) {
            EXPECT_EQ(form->reason(), newer + QStringLiteral("，再改"))
                << "the parent's text stays";
            EXPECT_EQ(heldRemark(note.id), newer) << "the service holds B";
        } else {
            EXPECT_EQ(form->reason(), older) << "the form shows what the service holds";
        }
        nav->popToRootViewController(false);
        server.setHandler(16, 3, store);
        clearAlerts();
    }
    PressJournal::setReadIntervalForTesting(0);
    restartKeepingWritesFor(0);
}

// A change held past its wait when the program ends; started again, the parent opens the note's
// change form as the list reads it, before the change: the form shows the held change, the
// newest the parent pressed, which the service holds once it lands. Once it can land no more the
// note is read again: untouched, the form shows what the service holds then; changed by the
// parent meanwhile, it keeps the parent's text.
TEST_F(LeaveScreensTest, AChangeHeldOverARestartShowsOnItsFormUntilItCanLandNoMore)
{
    logIn("parent");
    const auto store = server.handler(16, 3);
    struct Case {
        const char* name;
        bool lands;
        bool typed;
    };
    const Case cases[] = {{"never taken, the form untouched", false, false},
                          {"never taken, the form changed meanwhile", false, true},
                          {"taken, the form untouched", true, false}};
    QList<LeaveNoteModel> waiting;
    for (const ParentLeaveRowFrame& row : openParentList()->frameStatus()) {
        if (row.status() && row.status()->status == 0) {
            waiting.append(*row.status());
        }
    }
    nav->popToRootViewController(false);
    ASSERT_GE(waiting.size(), 3) << "three notes still waiting";
    int round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const LeaveNoteModel note = waiting.at(round++);
        const QString changed = note.remark + QStringLiteral("，改%1").arg(round);
        const QString typed = QStringLiteral("，再改");
        // The change is held until the test lets it go: then taken, or dropped unanswered.
        auto release = std::make_shared<std::atomic<bool>>(false);
        server.setHandler(16, 3, [store, changed, release, c](const QVariantMap& request) {
            if (request.value("context").toMap().value("remark").toString() != changed) {
                return store(request);
            }
            testsupport::holdUntil(*release, 60000);
            return c.lands ? store(request) : sandbox::SandboxServer::noReply();
        });
        {
            QPointer<ParentLeaveFormScreen> last = openOn(note);
            last->jdTextView()->clear();
            typeReason(last, changed);
            GateTransport::setTimeoutsForTesting(gateframes::kDefaultConnectTimeoutMs, 1500);
            screentest::click(last->rightBtnItem());
            ASSERT_TRUE(waitUntil([&] { return last->writeFlow()->isLastOutcomeUnknown(); }));
            GateTransport::setTimeoutsForTesting(gateframes::kDefaultConnectTimeoutMs,
                                                 gateframes::kDefaultReplyTimeoutMs);
            clearAlerts();
            nav->popToRootViewController(false);
        }
        // Started again, the change may land for two seconds more.
        testsupport::restartWithOpenWrites(2000);
        const LeaveNoteModel listed = noteNow(note.id);
        ASSERT_EQ(listed.remark, note.remark) << "the list reads the note unchanged";
        QPointer<ParentLeaveFormScreen> form = openOn(listed);
        server.clearRecords();
        EXPECT_EQ(form->reason(), changed) << "the held change shows";
        if (c.lands) {
            release->store(true);
            ASSERT_TRUE(waitUntil([&] { return heldRemark(note.id) == changed; }));
        }
        if (c.typed) {
            typeReason(form, typed);
        }
        ASSERT_TRUE(waitUntil([&] { return !sent(16, 6).isEmpty(); }))
            << "read again once it can land no more";
        waitForRequests();
        testsupport::processEventsFor(50);
        const QString held = c.lands ? changed : note.remark;
        EXPECT_EQ(heldRemark(note.id), held);
        EXPECT_EQ(form->reason(), c.typed ? changed + typed : held);
        EXPECT_TRUE(sent(16, 3).isEmpty()) << "nothing goes by itself";
        nav->popToRootViewController(false);
        release->store(true);
        server.setHandler(16, 3, store);
        clearAlerts();
    }
    restartKeepingWritesFor(0);
}

// Back on a leave form whose last note went unanswered asks first, as every form does: "取消"
// keeps the form with what was written, "退出" leaves. The teacher's form, whose back also
// resets the teacher's choices, asks before it does anything.
TEST_F(LeaveScreensTest, BackAfterAnUnansweredNoteAsksBeforeLeaving)
{
    const QString leave = QStringLiteral("上次提交未收到答复，可能已经成功。确认退出？");
    for (const bool teacher : {false, true}) {
        SCOPED_TRACE(teacher ? "teacher's form" : "parent's form");
        logIn(teacher ? "teacher" : "parent");
        nav->popToRootViewController(false);
        clearAlerts();
        const auto openForm = [&]() -> LeaveFormScreen* {
            if (!teacher) {
                return open<ParentLeaveFormScreen>("AskForLeaveBarSB",
                                                   "WriteAskForLeaveBarController");
            }
            auto* form = open<TeacherLeaveFormScreen>("TeacherAskForLeaveSB",
                                                      "TeacherWriteAskForLeaveBarController");
            LeaveStudentModel student;
            student.uid = 2004;
            student.class_id = 101;
            student.real_name = QStringLiteral("赵体验");
            form->chooseStudent(student);
            return form;
        };
        // Nothing sent yet: back leaves at once.
        QPointer<LeaveFormScreen> form = openForm();
        screentest::click(form->backBtnItem());
        ASSERT_TRUE(waitUntil([&] { return top() != form.data(); }));
        EXPECT_TRUE(alertNotShown(leave));

        form = openForm();
        pickTime(form, 1, kMonday.addDays(60));
        pickTime(form, 2, kMonday.addDays(61));
        typeReason(form, QStringLiteral("家里有事"));
        testsupport::HeldReply held(server, 16, 3);
        GateTransport::setTimeoutsForTesting(gateframes::kDefaultConnectTimeoutMs, 1500);
        screentest::click(form->rightBtnItem());
        ASSERT_TRUE(waitUntil([&] { return alertShown(WriteFlow::unknownOutcomeText()); }));
        ASSERT_TRUE(waitUntil([&] { return !form->writeFlow()->isInFlight(); }));
        GateTransport::setTimeoutsForTesting(gateframes::kDefaultConnectTimeoutMs,
                                             gateframes::kDefaultReplyTimeoutMs);
        clearAlerts();

        screentest::click(form->backBtnItem());
        ASSERT_TRUE(alertShown(leave));
        tapAlert(0);
        EXPECT_EQ(top(), form.data()) << "取消 keeps the form";
        EXPECT_EQ(form->reason(), QStringLiteral("家里有事"));
        clearAlerts();
        screentest::click(form->backBtnItem());
        ASSERT_TRUE(alertShown(leave));
        tapAlert(1);
        EXPECT_TRUE(waitUntil([&] { return !form || top() != form.data(); })) << "退出 leaves";
        held.release();
        waitForRequests();
        clearAlerts();
    }
}

TEST_F(LeaveScreensTest, TeacherPagesStopPagingAfterAShortPage)
{
    logIn("teacher");
    auto* lists =
        open<TeacherLeaveListScreen>("TeacherAskForLeaveSB", "TeacherAskForLeaveListController");
    LeavePageView* handled = lists->passView();
    ASSERT_TRUE(waitUntil([&] { return pageIdle(handled) && pageIdle(lists->prepareView()); }));
    waitForRequests();
    RefreshControl* footer = handled->tableView()->refreshFooter();
    EXPECT_EQ(handled->statusArrays().size(), 20);
    for (int pull = 0; pull < 5 && footer->state() != RefreshControl::State::NoMoreData; ++pull) {
        footer->beginRefreshing();
        ASSERT_TRUE(waitUntil([&] { return pageIdle(handled); }));
    }
    // 2001, 2002, 2004, 2005 and 2007 are in the teacher's classes: two thirds of their notes
    // are decided. Pages of 20, 20 and 19, then an empty one.
    EXPECT_EQ(handled->statusArrays().size(), 31 + 8 + 4 + 9 + 7);
    EXPECT_EQ(handled->indexPage(), 3);
    EXPECT_EQ(sent(16, 1).last().value("index").toInt(), 3);
    EXPECT_EQ(sent(16, 1).last().value("status").toInt(), 3);

    // A swipe to the second page moves the segment along.
    EXPECT_EQ(lists->selectedSegmentIndex(), 0);
    QWidget* viewport = lists->prepareView()->tableView()->viewport();
    const QPoint from(300, 100);
    screentest::press(viewport, from);
    screentest::move(viewport, from - QPoint(150, 0));
    screentest::release(viewport, from - QPoint(200, 0));
    EXPECT_EQ(lists->selectedSegmentIndex(), 1);
}
