// The teacher summary home against the in-process sandbox: the five summary requests and the
// cards they fill, what a failed refresh shows, what every button and card opens, the cells'
// texts, and the summary requests of a teacher without classes.
#include "app/SeedSession.h"
#include "app/home/GradeCell.h"
#include "app/home/HomeScenes.h"
#include "app/home/HomeTileCell.h"
#include "app/summary/AttendanceCell.h"
#include "app/summary/HomeworkCell.h"
#include "app/summary/SummaryHomeOpener.h"
#include "app/summary/SummaryScenes.h"
#include "app/summary/TeacherAttendanceCell.h"
#include "app/summary/TeacherSummaryRequests.h"
#include "app/summary/TeacherSummaryScreen.h"
#include "messages/ContactsClassInfoModel.h"
#include "messages/ContactsRequests.h"
#include "net/Client.h"
#include "net/Connector.h"
#include "net/GateTransport.h"
#include "platform/AppWindow.h"
#include "platform/Application.h"
#include "platform/NavigationController.h"
#include "platform/RefreshControl.h"
#include "platform/Storyboard.h"
#include "platform/UserDefaults.h"
#include "sandbox/SandboxServer.h"
#include "sandbox/SeedData.h"
#include "sandbox/SeedHandlers.h"
#include "session/BaseUser.h"
#include "support/Lookup.h"
#include "support/SandboxScreenFixture.h"
#include "support/ScreenTestEvents.h"
#include "support/TestSupport.h"
#include "uicore/AlertPresenter.h"
#include "uicore/ProgressOverlay.h"

#include <QApplication>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QSemaphore>
#include <atomic>
#include <gtest/gtest.h>

using testsupport::waitUntil;

namespace
{

// Storyboard and scene name pairs for the screens reached from the summary. SetUp gives every pair
// the same bare ViewController, so a test checks which screen was opened by its scene name alone
// and the real screens are never built. A new destination needs its pair here before a case can
// expect it.
const char* const kStubs[][2] = {
    {"AttendanceSB", "DailyAttenceResultViewController"},
    {"DormitorySB", "DormiAttenceResultViewController"},
    {"Main", "ExamResultsViewController"},
    {"Homework", "HomeworkViewController"},
    {"Homework", "Homework_Teacher_MainVC"},
    {"Map", "MapLocationViewController"},
    {"GrowthProcess", "GrowthProcessMainViewController"},
    {"ServicePackage", "ServicePackageVC"},
    {"TeacherAskForLeaveSB", "TeacherAskForLeaveListController"},
    {"ActivityCenterSB", "ActivityCenterViewController"},
    {"Notification", "NotificationViewController"},
    {"Main", "TeacherContactsViewController"},
    {"InternalMessage", "InternalMessageListViewController"},
    {"Setting", "SettingViewController"},
    {"Main", "UserIdentityChooseViewController"},
    {"VideoMonitoring", "CGVideoListViewController"},
};

// Runs each test in a window with a navigation controller on top of the in-process sandbox. The
// order is logIn, then showSummary, then card or buttonCell: showSummary reads the identity from
// the session, and the cards hold replies only once its wait is over. A test that needs a
// different first reply sets its handler on the server before showSummary.
class TeacherSummaryTest : public SandboxScreenFixture
{
protected:
    void SetUp() override
    {
        // A fatal assertion inside startSandbox returns only from that function; the wrapper makes
        // SetUp stop as well instead of building screens without a server.
        ASSERT_NO_FATAL_FAILURE(startSandbox());
        registerSummaryScenes();
        for (const auto& stub : kStubs) {
            Storyboard::registerScene(QString::fromLatin1(stub[0]), QString::fromLatin1(stub[1]),
                                      [] { return new ViewController; });
        }
        // The root is an empty controller, so popToRootViewController leads back to a neutral
        // screen between cases.
        nav = new NavigationController(new ViewController);
        window.setRootViewController(nav);
        window.show();
        Application::sharedApplication().setKeyWindow(&window);
    }

    void TearDown() override
    {
        // Registration goes through static calls and is not tied to this fixture object, so each
        // pair gets an empty factory in place of the one from SetUp.
        for (const auto& stub : kStubs) {
            Storyboard::registerScene(QString::fromLatin1(stub[0]), QString::fromLatin1(stub[1]),
                                      {});
        }
        stopSandbox();
    }

    void logIn(const QString& user)
    {
        ASSERT_TRUE(seedsession::logIn(sandbox::SeedData(), user));
        BaseUser& session = BaseUser::shareInstance();
        // Selects the first entry on every login, so a loop that changes users starts each case
        // from the same selection.
        session.setSelectedIndexPath(IndexPath{0, 0});
    }

    // Pushes a new summary for the logged-in user and returns it after its first refresh. Nothing
    // here starts that refresh; the screen does so itself, and the end of the pull header's
    // spinning marks that the replies are in.
    TeacherSummaryScreen* showSummary()
    {
        auto* vc = qobject_cast<TeacherSummaryScreen*>(Storyboard::instantiate(
            QStringLiteral("Main"),
            QStringLiteral("TeacherFamilySchoolCommunicateViewController")));
        vc->setUserIdentity(BaseUser::shareInstance().userIdentity());
        nav->pushViewController(vc, false);
        // EXPECT rather than ASSERT, because gtest's fatal assertions return without a value and
        // cannot be used in a function that returns a pointer.
        EXPECT_TRUE(waitUntil(
            [vc] { return !vc->collectionView()->refreshHeader()->isRefreshing(); }, 5000));
        return vc;
    }

    // The stubs are all of one class, so the object name is what tells them apart. With nothing
    // opened, this is the summary's own scene name.
    QString topName() const { return nav->topViewController()->objectName(); }

    // The card's row is scrolled into view first: only rows in view have cells.
    template <typename T> T* card(TeacherSummaryScreen* vc, int index)
    {
        // Cards are numbered on through the rows: 0 and 1 share row 0, 2 has row 1 alone, 3 and 4
        // share row 2, 5 and 6 row 3, and anything above goes to row 4. Card 5, for example,
        // scrolls to row 3. A change to the summary's layout must be repeated here.
        const int row = index <= 1 ? 0 : index == 2 ? 1 : index <= 4 ? 2 : index <= 6 ? 3 : 4;
        vc->collectionView()->scrollToRow(IndexPath{0, row}, TableView::ScrollPosition::Top, false);
        // Null when the card has no widget or is of another type, which is why callers assert the
        // result before using it. Fetching another card scrolls again, so finish with one card
        // before asking for the next.
        return qobject_cast<T*>(vc->cardWidget(index));
    }

    AppWindow window;
    NavigationController* nav = nullptr;
};

TEST_F(TeacherSummaryTest, RefreshFillsTheCardsFromTheFiveReplies)
{
    logIn(QStringLiteral("teacher"));
    // Counts of its own for each kind, whatever the hour the test runs at.
    server.setHandler(4, 17, [](const QVariantMap& request) {
        // One handler answers both attendance requests and tells them apart by type. Late and
        // leave counts differ between the two (3 and 1 against 1 and 2), so a reply put on the
        // wrong card changes the text checked below.
        const int type = request.value("context").toMap().value("attendance_type").toInt();
        return QVariantMap{
            {"att_name", type == 2 ? "晚归" : "早到校"},
            {"attendance_type", type},
            {"normal_attendance_id", type == 2 ? 5 : 1},
            {"list", QVariantList{QVariantMap{{"normal", 40},
                                              {"be_late", type == 2 ? 1 : 3},
                                              {"leave_early", 0},
                                              {"missing_card", 1},
                                              {"ask_for_leave", type == 2 ? 2 : 1}}}}};
    });
    auto* vc = showSummary();
    // The count of open requests is back at zero, so the header stopped because every reply was
    // accounted for.
    EXPECT_EQ(vc->runingRequest, 0);
    EXPECT_EQ(vc->navigationItem()->title(), QStringLiteral("Lumapost"));
    EXPECT_EQ(vc->rightBtnItem()->currentTitle(), QStringLiteral("切换身份"));
    ASSERT_TRUE(vc->dailyModel && vc->dormModel);

    auto* daily = card<TeacherAttendanceCell>(vc, 0);
    auto* dorm = card<TeacherAttendanceCell>(vc, 1);
    ASSERT_TRUE(daily && dorm);
    EXPECT_EQ(daily->titleLbl()->text(), QStringLiteral("日常考勤"));
    // 3 is the be_late count sent for any type but 2; a 1 here would mean the dormitory reply had
    // landed on the daily card.
    EXPECT_EQ(daily->lateLbl()->text(), QStringLiteral("迟到：3"));
    EXPECT_EQ(dorm->vacateLbl()->text(), QStringLiteral("请假：2"));

    auto* message = card<HomeworkCell>(vc, 4);
    ASSERT_TRUE(message);
    EXPECT_EQ(message->titleLbl()->text(), QStringLiteral("学校通知"));
    EXPECT_EQ(message->classNameLbl()->text(), QStringLiteral("家长会通知"));
    EXPECT_TRUE(message->noInfoView()->isHidden());

    auto* exams = card<GradeCell>(vc, 5);
    ASSERT_TRUE(exams);
    EXPECT_TRUE(exams->noInfoView()->isHidden());
    EXPECT_TRUE(exams->classGradeLbls().first()->text().endsWith(QStringLiteral("期中考试")));
    // The teacher's exam list asks for every class (class 0) in the request only: the session's
    // identity, which is archived, keeps its own class.
    bool askedAllClasses = false;
    // Looks through the requests the sandbox recorded for the exam list, command 6/3. The flag
    // takes the result of the last match and stays false if there was none, so a request that was
    // never sent fails the test too.
    for (const sandbox::RecordedRequest& request : server.receivedRequests()) {
        if (request.json.value("command").toInt() == 6 &&
            request.json.value("command2").toInt() == 3) {
            askedAllClasses =
                testsupport::entry(request.json.value("context").toMap(), "class_id").toInt() == 0;
        }
    }
    EXPECT_TRUE(askedAllClasses);
    EXPECT_NE(BaseUser::shareInstance().userIdentity()->class_id().toInt(), 0);
}

// Two refreshes overlap: the first one's message reply is held in the sandbox, the second runs to
// its end, and only then is the old reply let go. Neither the request count nor the message may
// change when it arrives.
TEST_F(TeacherSummaryTest, RepliesOfASupersededRefreshAreDropped)
{
    logIn(QStringLiteral("teacher"));
    auto* vc = showSummary();
    const auto messageTitle = [vc] {
        // An absent message reads as a default model's title, so the comparison fails normally
        // instead of reading an empty optional.
        return vc->messageModel.value_or(LatestMessageModel()).title;
    };
    ASSERT_EQ(messageTitle(), QStringLiteral("家长会通知"));
    // The next message reply is held and then answers with what the service held before.
    auto release = std::make_shared<QSemaphore>();
    // Shared and atomic because the handler keeps its own copy of the pointer and counts while the
    // test is polling the same value.
    auto held = std::make_shared<std::atomic<int>>(0);
    // Taken before the replacement is installed, so the new handler can pass requests on to the
    // seeded one.
    const sandbox::SandboxServer::Handler latest = server.handler(3, 31);
    server.setHandler(3, 31, [=](const QVariantMap& request) {
        QVariantMap reply = latest(request);
        // The type is tested first, so other message types do not use up the count. fetch_add
        // returns the old value: the first message request sees 0 and is held, the second sees 1
        // and is answered at once.
        if (request.value("context").toMap().value("message_type").toInt() == 1 &&
            held->fetch_add(1) == 0) {
            // The time limit lets the handler finish even if the test stops at an assertion before
            // it reaches the release.
            release->tryAcquire(1, 5000);
            // A title of its own makes the late reply recognisable; with the seeded title, an
            // overwritten card would look unchanged.
            reply.insert("title", QStringLiteral("旧消息"));
        }
        return reply;
    });
    vc->startRefresh();
    // Waits until the first request is really the one being held. Starting the second refresh
    // sooner could let its message request reach the handler first and swap the two roles.
    ASSERT_TRUE(waitUntil([&] { return held->load() == 1; }));
    // A reply on its way is waited for under the pull header only: no overlay covers the
    // summary's buttons (which have no back to leave by) for as long as the service is silent.
    testsupport::processEventsFor(50);
    EXPECT_EQ(ProgressOverlay::visibleCount(), 0);
    // A second refresh runs whole while the first one's message is still on its way: the
    // earlier reply neither ends it early nor overwrites its card afterwards.
    vc->refresh();
    ASSERT_TRUE(
        waitUntil([vc] { return !vc->collectionView()->refreshHeader()->isRefreshing(); }, 5000));
    EXPECT_EQ(vc->runingRequest, 0);
    // Released only after the second refresh has ended. The waits that follow give the old reply
    // time to be delivered, since the checks would also pass if it had simply not arrived yet.
    release->release();
    waitForRequests();
    testsupport::processEventsFor(20);
    // Still zero: a dropped reply must not be subtracted from a count that already belongs to a
    // later refresh.
    EXPECT_EQ(vc->runingRequest, 0);
    EXPECT_EQ(messageTitle(), QStringLiteral("家长会通知"));
    auto* message = card<HomeworkCell>(vc, 4);
    ASSERT_TRUE(message);
    EXPECT_EQ(message->classNameLbl()->text(), QStringLiteral("家长会通知"));
}

// One opener serves both users in turn. The parent's home must stay on top, while the teacher's
// gets the summary pushed over it once.
TEST_F(TeacherSummaryTest, TheSummaryHomeOptionOpensItOverATeachersHomeOnly)
{
    registerHomeScenes();
    new SummaryHomeOpener(nav);
    const struct {
        const char* user;
        bool opens;
    } cases[] = {{"parent", false}, {"teacher", true}};
    for (const auto& c : cases) {
        // Removes the previous user's home, so the screen on top belongs to this case only.
        nav->popToRootViewController(false);
        logIn(QString::fromLatin1(c.user));
        ViewController* home =
            Storyboard::instantiate(QStringLiteral("Main"), QStringLiteral("MainVC"));
        nav->pushViewController(home, false);
        // The opener looks once the push has settled.
        QCoreApplication::processEvents();
        if (c.opens) {
            ASSERT_TRUE(waitUntil([this] {
                return qobject_cast<TeacherSummaryScreen*>(nav->topViewController());
            })) << c.user;
            // Back on the home screen, it stays there.
            nav->popViewController(false);
            // Gives the opener another chance to act after the pop; the check below then shows
            // that returning to the same home does not open the summary again.
            QCoreApplication::processEvents();
        }
        // Serves both cases: for the parent nothing was pushed over the home, for the teacher
        // nothing came back after the pop.
        EXPECT_EQ(nav->topViewController(), home) << c.user;
    }
}

// The first refresh succeeds against the sandbox and fills the models, so the failing one has
// values to keep or to clear.
TEST_F(TeacherSummaryTest, FailedRepliesStillEndTheRefreshAndEmptyTheCards)
{
    logIn(QStringLiteral("teacher"));
    auto* vc = showSummary();
    // Without a value here, the later check that the daily counts survive would have nothing to
    // prove.
    ASSERT_TRUE(vc->dailyModel.has_value());
    // Every summary request now fails on the way.
    GateTransport::resetForTesting();
    Connector::setGateAddress(QStringLiteral("127.0.0.1"), 1); // nothing listens there
    vc->startRefresh();
    ASSERT_TRUE(
        waitUntil([vc] { return !vc->collectionView()->refreshHeader()->isRefreshing(); }, 5000));
    // Failed requests count down like answered ones; otherwise the header would go on spinning.
    EXPECT_EQ(vc->runingRequest, 0);
    // Attendance counts keep their last values; the rest empty out.
    EXPECT_TRUE(vc->dailyModel.has_value());
    EXPECT_FALSE(vc->messageModel.has_value());
    EXPECT_FALSE(vc->schoolModel.has_value());
    auto* message = card<HomeworkCell>(vc, 4);
    ASSERT_TRUE(message);
    EXPECT_EQ(message->noInfoDetailLbl()->text(), QStringLiteral("今天暂无站内信"));
    EXPECT_FALSE(message->noInfoView()->isHidden());
    auto* exams = card<GradeCell>(vc, 5);
    ASSERT_TRUE(exams);
    EXPECT_FALSE(exams->noInfoView()->isHidden());
}

TEST_F(TeacherSummaryTest, EmptyNoticeReplyShowsTheNoInformationView)
{
    // Answers every 3/31 request with an empty map, whatever its message type. An empty reply must
    // leave the model absent, not present with blank fields.
    server.setHandler(3, 31, [](const QVariantMap&) { return QVariantMap{}; });
    logIn(QStringLiteral("teacher"));
    auto* vc = showSummary();
    EXPECT_FALSE(vc->schoolModel.has_value());
    auto* notice = card<HomeworkCell>(vc, 4);
    ASSERT_TRUE(notice);
    EXPECT_FALSE(notice->noInfoView()->isHidden());
    EXPECT_FALSE(notice->noInfoDetailLbl()->text().isEmpty());
}

// Each row logs in, opens a fresh summary, clicks one button or card and compares the name of the
// top screen. Button 3 appears for both users because its target depends on who is logged in:
// Homework_Teacher_MainVC for the teacher, HomeworkViewController for the parent.
TEST_F(TeacherSummaryTest, ButtonsAndCardsOpenTheirScreens)
{
    struct Case {
        const char* user;
        bool isCard;
        int index;
        const char* opens; // "TeacherFamilySchoolCommunicateViewController": nothing opened
    };
    const char* none = "TeacherFamilySchoolCommunicateViewController";
    const Case cases[] = {
        {"teacher", false, 0, "DailyAttenceResultViewController"},
        {"teacher", false, 1, "DormiAttenceResultViewController"},
        {"teacher", false, 2, "ExamResultsViewController"},
        {"teacher", false, 3, "Homework_Teacher_MainVC"},
        {"parent", false, 3, "HomeworkViewController"},
        {"teacher", false, 4, "MapLocationViewController"},
        {"teacher", false, 5, "GrowthProcessMainViewController"},
        {"teacher", false, 6, "ServicePackageVC"},
        {"teacher", false, 7, none},
        {"teacher", false, 8, "Homework_Teacher_MainVC"},
        {"teacher", false, 9, "TeacherAskForLeaveListController"},
        {"teacher", false, 10, "ActivityCenterViewController"},
        {"teacher", false, 11, "NotificationViewController"},
        {"teacher", false, 12, "TeacherContactsViewController"},
        {"teacher", false, 13, "InternalMessageListViewController"},
        {"teacher", false, 14, "CGVideoListViewController"},
        {"teacher", false, 15, "SettingViewController"},
        {"teacher", true, 0, none},
        {"teacher", true, 1, none},
        {"teacher", true, 2, "Homework_Teacher_MainVC"},
        {"teacher", true, 3, "NotificationViewController"},
        {"teacher", true, 4, "ExamResultsViewController"},
        {"teacher", true, 5, "Homework_Teacher_MainVC"},
        {"teacher", true, 6, "TeacherAskForLeaveListController"},
        {"teacher", true, 7, "CGVideoListViewController"},
    };
    for (const Case& c : cases) {
        // Adds the user, kind and index to any failure, as all rows share the same assertions.
        SCOPED_TRACE(testing::Message() << c.user << (c.isCard ? " card " : " button ") << c.index);
        logIn(QString::fromLatin1(c.user));
        auto* vc = showSummary();
        // Cards come in several cell classes, so they are fetched as plain QWidget; a click needs
        // no more than that.
        QWidget* target = c.isCard ? card<QWidget>(vc, c.index) : vc->buttonCell(c.index);
        ASSERT_TRUE(target);
        screentest::click(target);
        EXPECT_EQ(topName(), QLatin1String(c.opens));
        nav->popToRootViewController(false);
        // Lets requests started by this case finish before the next login replaces the session.
        waitUntil(seedsession::requestsIdle);
    }
}

TEST_F(TeacherSummaryTest, IdentityButtonOpensTheChooserToReturnHere)
{
    logIn(QStringLiteral("multi"));
    auto* vc = showSummary();
    vc->navBarButtonItemAction(vc->rightBtnItem());
    ASSERT_EQ(topName(), QStringLiteral("UserIdentityChooseViewController"));
    // The stub sets no jumpType, and a property that was never set reads as 0, so the 1 has to
    // come from the summary.
    EXPECT_EQ(nav->topViewController()->property("jumpType").toInt(), 1);
}

// A single cell takes one model after another, as a reused cell would, so each setter also has to
// replace what the one before it left behind.
TEST_F(TeacherSummaryTest, HomeworkCellTexts)
{
    HomeworkCell cell;
    LatestNoticeModel notice;
    notice.title = QStringLiteral("通知");
    notice.context = QStringLiteral("正文");
    notice.record_count = 3;
    cell.setMainSchoolNotiModel(notice);
    EXPECT_FALSE(cell.badgeBtn()->isHidden());
    EXPECT_EQ(cell.badgeBtn()->currentTitle(), QStringLiteral("3"));
    // The badge follows record_count: 3 shows it with that number, 0 hides it.
    notice.record_count = 0;
    cell.setMainSchoolNotiModel(notice);
    EXPECT_TRUE(cell.badgeBtn()->isHidden());

    // The order matters: 5 sets the title, and the 12 that follows leaves both that title and the
    // visible badge in place.
    cell.setBadgeNum(5);
    cell.setBadgeNum(12);
    EXPECT_FALSE(cell.badgeBtn()->isHidden());
    EXPECT_EQ(cell.badgeBtn()->currentTitle(), QStringLiteral("5"));
    cell.setBadgeNum(0);
    EXPECT_TRUE(cell.badgeBtn()->isHidden());

    // Each setter has its own text for missing data. An absent notice and a homework model made
    // from an empty dictionary both use the detail label, while the main homework model writes to
    // the class name label.
    cell.setMainSchoolNotiModel(std::nullopt);
    EXPECT_EQ(cell.noInfoDetailLbl()->text(), QStringLiteral("今天暂无学校通知"));
    cell.setTeacherHomeworkModel(TeacherLatestHomeworkModel::fromDictionary({}));
    EXPECT_EQ(cell.noInfoDetailLbl()->text(), QStringLiteral("今天暂无作业"));
    cell.setMainHomeworkModel(HomeworkSummaryModel::fromDictionary({}));
    EXPECT_EQ(cell.classNameLbl()->text(), QStringLiteral("还没有布置作业哟"));

    // A parent's leave note: name, grade and class, and "班" only when missing.
    logIn(QStringLiteral("parent"));
    const auto identity = BaseUser::shareInstance().userIdentity();
    // The leave note carries only the child's name and the reason; grade and class come from the
    // session's identity, hence the login above.
    const QString expected =
        QStringLiteral("小明 %1%2").arg(identity->grade_name(), identity->class_name());
    cell.setLeaveNoteModel(LeaveNoteModel{QStringLiteral("小明"), 0, QStringLiteral("发烧")});
    // Accepts either form of seeded class name: one that already contains the suffix is expected
    // unchanged, one without it gets it appended once.
    EXPECT_EQ(cell.classNameLbl()->text(),
              expected.contains(QStringLiteral("班")) ? expected : expected + QStringLiteral("班"));
    EXPECT_EQ(cell.homeworkDetailLbl()->text(), QStringLiteral("请假原因：\n发烧"));
    // Forces the case without the suffix, whatever the seed holds: "3" has to appear as "3班".
    identity->setClass_name(QStringLiteral("3"));
    cell.setLeaveNoteModel(LeaveNoteModel{QStringLiteral("小明"), 0, QStringLiteral("发烧")});
    EXPECT_TRUE(cell.classNameLbl()->text().endsWith(QStringLiteral("3班")));
}

TEST_F(TeacherSummaryTest, AttendanceCellsTexts)
{
    AttendanceCell cell;
    const struct {
        QVariant result;
        const char* status;
    } cases[] = {{0, "正常"}, {3, "请假"}, {4, "缺卡"}, {QVariant(), "没有信息"}};
    for (const auto& c : cases) {
        QVariantMap d{{QStringLiteral("swing_date"), QStringLiteral("2026-12-01T07:45:00")}};
        if (c.result.isValid()) {
            d.insert(QStringLiteral("attendance_result"), c.result);
        }
        cell.setAttendanceModel(LatestSwipeModel::fromDictionary(d));
        EXPECT_EQ(cell.attendanceStatusLbl()->text(), QString::fromUtf8(c.status));
        // The same swipe time is sent each round; the cell shows it with a space in place of the
        // T.
        EXPECT_EQ(cell.clockInTimeLbl()->text(), QStringLiteral("2026-12-01 07:45:00"));
        EXPECT_EQ(cell.clockInPeriodLbl()->text(), QStringLiteral("没有信息"));
    }
    // An unknown result leaves the status as it was.
    cell.setAttendanceModel(
        LatestSwipeModel::fromDictionary({{QStringLiteral("attendance_result"), 9}}));
    EXPECT_EQ(cell.attendanceStatusLbl()->text(), QStringLiteral("没有信息"));

    TeacherAttendanceCell counts;
    // The dictionary names only one count, leave_early, and the period text comes from att_name.
    counts.setModel(LatestAttendanceModel::fromDictionary(
        {{QStringLiteral("att_name"), QStringLiteral("上午到校")},
         {QStringLiteral("list"), QVariantList{QVariantMap{{QStringLiteral("leave_early"), 2}}}}}));
    EXPECT_EQ(counts.leaveEarlyLbl()->text(), QStringLiteral("早退：2"));
    EXPECT_EQ(counts.clockInPeriodLbl()->text(), QStringLiteral("上午到校"));
}

// Calls the request directly, without a screen. An empty class list must end in a callback with
// neither value nor error, so having no classes is not reported as a failure.
TEST_F(TeacherSummaryTest, TeacherWithoutClassesGetsNoHomeworkAndNoRequest)
{
    logIn(QStringLiteral("teacher"));
    std::atomic<int> homeworkRequests{0};
    server.setHandler(7, 2, [](const QVariantMap&) {
        return QVariantMap{{QStringLiteral("gradeClassInfoResultList"), QVariantList()}};
    });
    server.setHandler(5, 2, [&homeworkRequests](const QVariantMap&) {
        ++homeworkRequests;
        return QVariantMap();
    });
    // The expectations inside the callback run only if it is called, so this flag separates an
    // empty answer from no answer at all.
    bool called = false;
    TeacherSummaryRequests::requestHomeWorkWithBlock(
        nullptr, [&](const Result<TeacherDayHomeworkListModel>& result) {
            called = true;
            EXPECT_FALSE(result.value.has_value());
            EXPECT_FALSE(result.error.has_value());
        });
    ASSERT_TRUE(waitUntil([&] { return called; }, 5000));
    // Checked after the callback, when the request has reached its end; the empty result was
    // therefore reached without asking for homework.
    EXPECT_EQ(homeworkRequests.load(), 0);
}

// Runs the three requests side by side. Each callback stores its value and raises the count even
// on failure, so a failed request shows up as a missing value in the assertion rather than as a
// timeout.
TEST_F(TeacherSummaryTest, SummaryRequestsOfATeacherWithClasses)
{
    logIn(QStringLiteral("teacher"));
    std::optional<TeacherTimetableModel> timetable;
    std::optional<TeacherDayHomeworkListModel> homework;
    std::optional<TeacherLatestHomeworkModel> latest;
    int calls = 0;
    TeacherSummaryRequests::requestTimeTableWithBlock(nullptr,
                                                      [&](const Result<TeacherTimetableModel>& r) {
                                                          timetable = r.value;
                                                          ++calls;
                                                      });
    TeacherSummaryRequests::requestHomeWorkWithBlock(
        nullptr, [&](const Result<TeacherDayHomeworkListModel>& r) {
            homework = r.value;
            ++calls;
        });
    TeacherSummaryRequests::requestTeacherHomeworkWithBlock(
        nullptr, [&](const Result<TeacherLatestHomeworkModel>& r) {
            latest = r.value;
            ++calls;
        });
    ASSERT_TRUE(waitUntil([&] { return calls == 3; }, 5000));
    ASSERT_TRUE(timetable && homework && latest);
    EXPECT_FALSE(timetable->GetSyllabusByTeacherEntityResultList.isEmpty());
    EXPECT_TRUE(timetable->className.endsWith(QStringLiteral("班")));
    EXPECT_EQ(homework->homeworkTeacherGetEntityResult.size(), 2);
    EXPECT_FALSE(latest->context.isEmpty());
}

TEST(ContactsClassInfoModelTest, NumbersDerivedFromNames)
{
    const struct {
        const char* name;
        // Leading zeros and spaces are ignored: "03班" gives 3 and " 12班" gives 12. A Chinese
        // numeral or a zero gives 9999, the value for a name without a usable number.
        qint64 number;
    } classes[] = {{"3班", 3}, {"03班", 3}, {"三班", 9999}, {"0班", 9999}, {" 12班", 12}};
    for (const auto& c : classes) {
        EXPECT_EQ(ContactsClassInfoModel::classNumberFromName(QString::fromUtf8(c.name)), c.number)
            << c.name;
    }
    const struct {
        const char* name;
        // Here the digit may stand after a character, as in "小1", or before one, as in "1年级";
        // Chinese numerals again give 9999.
        qint64 number;
    } grades[] = {{"小1", 1}, {"1年级", 1}, {"高2", 2}, {"初一", 9999}, {"一年级", 9999}};
    for (const auto& g : grades) {
        EXPECT_EQ(ContactsClassInfoModel::gradeNumberFromName(QString::fromUtf8(g.name)), g.number)
            << g.name;
    }
    auto make = [](int type, const char* grade, const char* name) {
        ContactsClassInfoModel m;
        m.grade_type_id = type;
        m.setGrade_name(QString::fromUtf8(grade));
        m.setClass_name(QString::fromUtf8(name));
        return m;
    };
    // Sorted by grade type, then grade number, then class number. Both classes of "2年级" tie on
    // grade, so 10 goes before "三班" with its 9999, and "初1" comes last because its type is 2,
    // although its grade digit is lower than that of "2年级".
    const auto sorted =
        ContactsRequests::sortClassInfo({make(2, "初1", "1班"), make(1, "2年级", "三班"),
                                         make(1, "2年级", "10班"), make(1, "1年级", "2班")});
    QStringList names;
    for (const auto& m : sorted) {
        names.append(m.real_name());
    }
    // real_name joins grade and class with a space, so these strings check the order and the
    // composed name together.
    EXPECT_EQ(names, (QStringList{QStringLiteral("1年级 2班"), QStringLiteral("2年级 10班"),
                                  QStringLiteral("2年级 三班"), QStringLiteral("初1 1班")}));
}

} // namespace
