// The homework request builder and screens against the in-process sandbox, as the seed teacher
// (classes 101 and 201) and the seed parent.
#include "common/Tools.h"
#include "messages/ComposeClassChooserScreen.h"
#include "messages/ComposeScenes.h"
#include "messages/ComposeScreen.h"
#include "messages/GradeCheckHeaderView.h"
#include "net/GateFrames.h"
#include "net/GateTransport.h"
#include "net/Request.h"
#include "platform/AppWindow.h"
#include "platform/Application.h"
#include "platform/Button.h"
#include "platform/Clock.h"
#include "platform/NavigationBar.h"
#include "platform/NavigationController.h"
#include "platform/Storyboard.h"
#include "platform/TableView.h"
#include "sandbox/SeedData.h"
#include "session/BaseUser.h"
#include "session/FeatureRightsModel.h"
#include "session/HomeworkListsHolder.h"
#include "session/SubjectCache.h"
#include "session/TeacherSharedSelections.h"
#include "session/UserIdentity.h"
#include "study/ClassHubScreen.h"
#include "study/HomeworkActionPopupView.h"
#include "study/HomeworkDayCell.h"
#include "study/HomeworkDayScreen.h"
#include "study/HomeworkDetailScreen.h"
#include "study/HomeworkFilterScreen.h"
#include "study/HomeworkListScreen.h"
#include "study/HomeworkPictureStripView.h"
#include "study/HomeworkPublishScreen.h"
#include "study/HomeworkRequests.h"
#include "study/HomeworkRowCell.h"
#include "study/HomeworkSelectTimeView.h"
#include "study/StudyScenes.h"
#include "support/AlertTexts.h"
#include "support/HeldReply.h"
#include "support/Lookup.h"
#include "support/LostAnswers.h"
#include "support/OpenRowChecks.h"
#include "support/RestartedRun.h"
#include "support/SandboxScreenFixture.h"
#include "support/ScreenTestEvents.h"
#include "support/SeedLogIn.h"
#include "support/UserTyping.h"
#include "support/WriteMessages.h"
#include "ui/EndlessDatePicker.h"
#include "ui/MonthGridView.h"
#include "ui/PictureStripView.h"
#include "ui/RowActionButton.h"
#include "uicore/AlertPresenter.h"
#include "uicore/ProgressOverlay.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QTcpServer>
#include <QTest>
#include <QTextEdit>
#include <QThread>
#include <QToolButton>
#include <atomic>
#include <optional>

using testsupport::waitUntil;

namespace
{

// Fixture for the homework screens. A test logs an identity in, pushes screens on nav in a shown
// window, and works them by clicks or by calling the methods those clicks lead to; then it reads
// the screen's state and the requests the sandbox recorded. Answers come through the event loop,
// so a check that depends on one first waits with waitUntil, requestsIdle or waitForRequests.
// Requests are told apart by their pair of command and command2, as in count(5, 5).
class HomeworkTest : public SandboxScreenFixture
{
protected:
    // The sandbox comes first because the screens made later send their requests to it. Both scene
    // registrations have to precede the first Storyboard::instantiate of a test, and the caches
    // are emptied before a screen can read them. No identity is logged in here: a test picks its
    // own with logInAs.
    void SetUp() override
    {
        // A fatal failure inside startSandbox would by itself end that function and let SetUp run
        // on; the macro makes SetUp return too, so no screen is built without a service behind it.
        ASSERT_NO_FATAL_FAILURE(startSandbox(2000));
        registerComposeScenes();
        registerStudyScenes([] { return nullptr; });
        clearCaches();
        nav = new NavigationController(new ViewController);
        window.setRootViewController(nav);
        window.show();
        Application::sharedApplication().setKeyWindow(&window);
    }

    // The caches are emptied here as well as in SetUp, because they are shared instances of the
    // process: without this, lists and selections of the last homework test would remain for tests
    // of other fixtures.
    void TearDown() override
    {
        clearCaches();
        stopSandbox();
    }

    // Empties the three process-wide stores the homework screens share: the lists holder, the
    // subject cache and the teacher's shared selections. Tests also call it between rounds, when a
    // round must start with the teacher's classes unknown. An identity already logged in stays
    // logged in.
    static void clearCaches()
    {
        HomeworkListsHolder::deleDatasource_all();
        SubjectCache::deleDataSource();
        auto& info = TeacherSharedSelections::shareInstance();
        // The selections are set to nil one key after another, with the keys taken from the class
        // itself, so a property added to propertyKeys is cleared here without a change to this
        // loop.
        for (const QString& key : TeacherSharedSelections::propertyKeys()) {
            info.setNilValueForKey(key);
        }
    }

    // The account's identity of userType (any: -1) becomes the current one, with publish and
    // delete rights.
    void logInAs(const QString& user, int userType)
    {
        // The assertion leaves this helper, not the test that called it: after a failed log-in the
        // test runs on with the failure recorded. The rights are set after the log-in, on the
        // session it has just filled.
        ASSERT_TRUE(testsupport::logInSeedIdentity(sandbox::SeedData(), user, userType));
        BaseUser& session = BaseUser::shareInstance();
        auto rights = std::make_shared<FeatureRightsModel>();
        rights->setContext(QVariantList{19, 22});
        session.setPermissionModel(rights);
    }

    // Pushes a new homework list over whatever is on top and answers it once its first page is
    // shown. It needs an identity with at least one homework, since an empty list never meets the
    // wait. The push is not animated, so the screen is already nav's top one when the call
    // returns.
    HomeworkListScreen* openList()
    {
        auto* list = qobject_cast<HomeworkListScreen*>(Storyboard::instantiate(
            HomeworkListScreen::storyboardName(), HomeworkListScreen::identifier()));
        nav->pushViewController(list, false);
        // Both halves are needed: idle alone could hold before the list has asked for anything,
        // and rows alone could be there while a further request still runs and would disturb the
        // counts a test makes next. As an expectation, it still lets the pointer be returned on a
        // timeout.
        EXPECT_TRUE(waitUntil([list] { return !list->dataSource().isEmpty() && requestsIdle(); }));
        return list;
    }

    // The teacher's homework day of class 101, once its requests have ended.
    HomeworkDayScreen* openTeachersDay()
    {
        // Only the class's number is set here. Tests that go on to publish from this day also set
        // className and class_id, which the publisher opened from it starts with.
        auto* day = qobject_cast<HomeworkDayScreen*>(Storyboard::instantiate(
            HomeworkDayScreen::storyboardName(), HomeworkDayScreen::identifier()));
        day->setTeacher_ClassID(101);
        nav->pushViewController(day, false);
        EXPECT_TRUE(waitUntil(requestsIdle));
        return day;
    }

    // The publisher opened on the stored homework of this id, to change it.
    HomeworkPublishScreen* openPublisherOn(const QString& id)
    {
        // Answers the publisher at once, before the stored homework has arrived. The callers wait
        // themselves, as what they wait for differs: the text in its box, the class's name, the
        // pictures, or just the end of the requests where the id names no homework.
        auto* publisher = qobject_cast<HomeworkPublishScreen*>(Storyboard::instantiate(
            HomeworkPublishScreen::storyboardName(), HomeworkPublishScreen::identifier()));
        publisher->setHomework_ID(id);
        publisher->setIsModifyHomework(true);
        nav->pushViewController(publisher, false);
        return publisher;
    }

    // The id of the listed homework with this text, "" when the list does not show it.
    QString listedId(const QString& text)
    {
        QString id;
        // Opens a new list screen for the look-up and leaves it on top, so callers that go on with
        // other screens pop to the root first. Where several rows bear the text, the last listed
        // one wins, since a later match overwrites id.
        for (const auto& m : openList()->dataSource()) {
            id = m->context == text ? m->homework_id : id;
        }
        return id;
    }

    // The id of the teacher's homework with this text planned on plan's day, "" when there is
    // none.
    QString plannedId(const QString& text, const QString& plan)
    {
        // Asks the service directly instead of opening a screen, so nav stays as it is. plan may
        // be a bare day or a day with its time: left(10) cuts "2030-01-03 07:45:00" to
        // "2030-01-03". Page 1 is the one page asked for, and a failed request also gives "".
        QString id;
        bool done = false;
        HomeworkRequests::homework_network_listWithPageindex(
            nullptr, 1, QString(), plan.left(10), QString(),
            [&](bool, const HomeworkRequests::Models& rows) {
                for (const auto& row : rows) {
                    id = row->context == text ? row->homework_id : id;
                }
                done = true;
            });
        // The wait is for done and not for an id, because no such homework is a regular answer:
        // some tests expect "" here to show that a text is no longer planned on that day.
        EXPECT_TRUE(waitUntil([&] { return done; }));
        return id;
    }

    // Keeps the list's order and its duplicates, so a test can both look an id up and compare the
    // length with that of a set to see whether a row is repeated.
    static QStringList ids(const HomeworkListScreen* list)
    {
        QStringList out;
        for (const auto& m : list->dataSource()) {
            out << m->homework_id;
        }
        return out;
    }

    // Looks at the alerts the presenter holds at this moment. The message is compared with both
    // the name and the text, so callers need not know in which of the two an alert carries it; the
    // comparison is for the whole string, not a part of it.
    static bool alertShows(const QString& message)
    {
        for (AlertView* item : AlertPresenter::shareInstance().alertViews()) {
            if (item->name() == message || item->text() == message) {
                return true;
            }
        }
        return false;
    }

    // Clicks a button of the first alert with this message. In the questions of these screens 0 is
    // the answer that stays and 1 the one that goes ahead. index must lie within that alert's
    // buttons. A missing alert is recorded as a failure instead of being passed over, since the
    // steps after it would then mean nothing.
    static void tapAlertButton(const QString& message, int index)
    {
        for (AlertView* item : AlertPresenter::shareInstance().alertViews()) {
            if (item->name() == message || item->text() == message) {
                item->buttons().at(index)->click();
                // Leaves the loop straight after the click, because the click may close the alert
                // and change the presenter's list that is being walked.
                return;
            }
        }
        ADD_FAILURE() << "no alert " << message.toStdString();
    }

    // The context of the last request of a pair the sandbox received.
    QVariantMap lastContext(int command, int command2)
    {
        // Later matches overwrite earlier ones, so the last request of the pair remains. With none
        // received since the records were last cleared the map is empty, and a value read from it
        // is "" or 0; tests therefore first wait until the request has gone.
        QVariantMap found;
        for (const sandbox::RecordedRequest& rec : server.receivedRequests()) {
            const QVariantMap& r = rec.json;
            if (r.value("command").toInt() == command && r.value("command2").toInt() == command2) {
                found = r.value("context").toMap();
            }
        }
        return found;
    }

    // Counts the requests of a pair since the records were last cleared; each comparison adds 0 or
    // 1. Tests use it to show that something was sent once, or not yet, where sent could not tell
    // one request from two.
    int count(int command, int command2)
    {
        int n = 0;
        for (const sandbox::RecordedRequest& rec : server.receivedRequests()) {
            n += rec.json.value("command").toInt() == command &&
                 rec.json.value("command2").toInt() == command2;
        }
        return n;
    }

    // Stops at the first match, as it answers merely whether the pair was received since the
    // records were last cleared.
    bool sent(int command, int command2)
    {
        for (const sandbox::RecordedRequest& rec : server.receivedRequests()) {
            const QVariantMap& r = rec.json;
            if (r.value("command").toInt() == command && r.value("command2").toInt() == command2) {
                return true;
            }
        }
        return false;
    }

    // Planned for now unless plan says when ("yyyy-MM-dd HH:mm:ss").
    WriteResult publish(bool modify, const QString& id, const QString& text,
                        const QString& classIds, const QString& subjects,
                        const QString& pictures = QString(), const QString& plan = QString())
    {
        // The optional keeps "no answer yet" apart from an answer with default values. The helper
        // goes past the screens to the request builder, so none of the forms' checks or messages
        // come into play: tests use it to put a homework on the service before the screen under
        // test opens.
        std::optional<WriteResult> result;
        HomeworkRequests::homework_netWorkWithPublishHomeworkBy_isModifyHomework(
            nullptr, modify, id, text, classIds, subjects, false, plan, pictures,
            [&](const WriteResult& r) { result = r; });
        EXPECT_TRUE(waitUntil([&] { return result.has_value(); }));
        // After a timeout, already recorded as a failure, a default WriteResult is returned so
        // that the caller need not deal with an empty optional.
        return result.value_or(WriteResult());
    }

    // "全部年级" in the class chooser that chooseClasses opens over the screen, then "完成": the
    // chooser reports " ".
    void chooseEveryClass(const std::function<void()>& chooseClasses)
    {
        // Remembered before chooseClasses runs, since that call puts the chooser on top. The last
        // check compares with it to see that the chooser has gone and that nothing else was popped
        // or pushed.
        ViewController* under = nav->topViewController();
        chooseClasses();
        auto* chooser = testsupport::found(
            qobject_cast<ComposeClassChooserScreen*>(nav->topViewController()), "class chooser");
        // The chooser's header, which holds the select-all area, is not there as soon as the
        // screen is. Clicking before it exists would reach through a null pointer.
        ASSERT_TRUE(waitUntil([chooser] { return chooser->tableHeader() != nullptr; }));
        // With every class already checked, the first tap clears them and the second takes all.
        screentest::click(chooser->tableHeader()->selectArea());
        if (!chooser->allClassHasSelected()) {
            screentest::click(chooser->tableHeader()->selectArea());
        }
        ASSERT_TRUE(chooser->allClassHasSelected());
        // The right button confirms the choice. The screen under the chooser is on top again as
        // soon as the call returns, which is why no wait stands before the check below.
        chooser->navBarButtonItemAction(chooser->rightBtnItem());
        ASSERT_EQ(nav->topViewController(), under);
    }

    // While it stands, the reply wait runs out after a moment: a write the service holds is told
    // as of unknown outcome and kept for its late answer. A test that ends early leaves the
    // default wait to the next.
    struct ShortReplyWait {
        // Shortens the reply wait of the whole transport to 1500 ms and leaves the connect wait at
        // its default. The setting is shared by the process, so requests of other screens sent
        // meanwhile run under it too; keep the object's scope to the one write that is to lose its
        // answer.
        ShortReplyWait()
        {
            GateTransport::setTimeoutsForTesting(gateframes::kDefaultConnectTimeoutMs, 1500);
        }
        // Restores the default wait also when an assertion returns from the test early. Calling
        // end before the destructor runs does no harm, since both set the same values.
        ~ShortReplyWait() { end(); }
        // A copy would put the default wait back when it is destroyed, while the original is still
        // meant to keep it short. Being neither copyable nor movable, the object has to be built
        // in place where an optional holds it.
        ShortReplyWait(const ShortReplyWait&) = delete;
        ShortReplyWait& operator=(const ShortReplyWait&) = delete;
        // Static, as it needs no state: it writes the default values back. Tests call it by hand
        // once the answer is lost, so that the later steps have the full wait again while the
        // object is still in scope.
        static void end()
        {
            GateTransport::setTimeoutsForTesting(gateframes::kDefaultConnectTimeoutMs,
                                                 gateframes::kDefaultReplyTimeoutMs);
        }
    };

    // The stored text of the homework with this id.
    QString storedText(const QString& id)
    {
        // Reads the homework back from the service, not from a screen, so a test can tell what was
        // kept from what is shown. A null string stands for a failed request and for a timeout
        // alike; comparing it with a real text fails in both cases.
        std::optional<QString> text;
        HomeworkRequests::homeworkForChange(
            nullptr, id, [&](const Result<HomeworkDetailsModel>& result) {
                text = result.value ? result.value->context : QString();
            });
        EXPECT_TRUE(waitUntil([&] { return text.has_value(); }));
        return text.value_or(QString());
    }

    // Destroyed with the fixture, which gtest does after TearDown: the window and what it shows
    // still exist while the caches are cleared and the sandbox stops.
    AppWindow window;
    NavigationController* nav = nullptr;
};

// One call of HomeworkRequests::listContext with what it should give. wantBegin is a QVariant, not
// a string, because a missing day is expected as a variant holding nullptr, which an empty string
// would not equal.
struct ListContextCase {
    int userType;
    const char* classIds;
    const char* date;
    const char* wantClassIds; // teacher only
    QVariant wantBegin;
};

// A teacher's request keeps the class ids as given, trailing comma included, but turns a string
// without any id, " ,, ", into "". A day becomes its midnight, "2016-03-04" giving "2016-03-04
// 00:00:00", and no day becomes a null. The single "5" guards against a check by length that would
// take a one-digit id for an empty list.
TEST_F(HomeworkTest, ListContextKeepsOneDigitClassesAndNullsAnEmptyDay)
{
    logInAs(QStringLiteral("teacher"), 0);
    const ListContextCase cases[] = {
        {0, "5", "", "5", QVariant::fromValue(nullptr)},
        {0, " ,, ", "", "", QVariant::fromValue(nullptr)},
        {0, "101,201,", "2016-03-04", "101,201,", QVariant("2016-03-04 00:00:00")},
    };
    for (const auto& c : cases) {
        const QVariantMap context =
            HomeworkRequests::listContext(c.userType, 1, c.classIds, c.date, QString());
        EXPECT_EQ(context.value("class_ids").toString(), c.wantClassIds) << c.classIds;
        EXPECT_EQ(context.value("time_begin"), c.wantBegin) << c.date;
        EXPECT_EQ(context.value("index").toInt(), 1);
        EXPECT_EQ(context.value("size").toInt(), 10);
    }
    // The parent's request has other keys and another count: page 1 is sent as pageindex 0, while
    // the teacher's index 1 stays 1. The day goes as get_date, null when empty, and the class ids
    // passed in are left out.
    const QVariantMap parent = HomeworkRequests::listContext(1, 1, "5", "", "");
    EXPECT_EQ(testsupport::entry(parent, "pageindex").toInt(), 0);
    EXPECT_TRUE(parent.value("get_date").isNull());
    EXPECT_FALSE(parent.contains("class_ids"));
}

// For an identity that is neither type 0 nor type 1 no request is defined, so the builder answers
// a failure itself, before the call returns: the checks follow without a wait. Without that answer
// a screen would keep waiting for its list.
TEST_F(HomeworkTest, AnIdentityNeitherTeacherNorParentGetsAFailedListInsteadOfSilence)
{
    logInAs(QStringLiteral("user"), -1);
    const int type = BaseUser::shareInstance().userIdentity()->user_type().toInt();
    // Guards the premise of the test: should the seed user turn out to be a teacher or a parent,
    // the list would be asked for normally and the checks below would say nothing about the case
    // meant.
    ASSERT_TRUE(type != 0 && type != 1);
    bool called = false;
    bool ok = true;
    HomeworkRequests::homework_network_listWithPageindex(
        nullptr, 1, QString(), QString(), QString(), [&](bool o, const HomeworkRequests::Models&) {
            called = true;
            ok = o;
        });
    EXPECT_TRUE(called);
    EXPECT_FALSE(ok);
}

// A parent's subjects are put together from the child's teachers and homework and are kept once
// per name, so 数学 appears once although two teachers teach it. The result is cached, which the
// second half shows by asking again with the records cleared.
TEST_F(HomeworkTest, AParentsSubjectsComeFromTheChildOncePerName)
{
    logInAs(QStringLiteral("parent"), 1);
    server.clearRecords();
    HomeworkRequests::Models subjects;
    bool done = false;
    HomeworkRequests::homework_network_subjectWithblock(
        nullptr, [&](bool ok, const HomeworkRequests::Models& m) {
            EXPECT_TRUE(ok);
            subjects = m;
            done = true;
        });
    ASSERT_TRUE(waitUntil([&] { return done; }));
    QStringList names;
    for (const auto& s : subjects) {
        names << s->subjectName;
    }
    // The child's subject teachers first (数学 taught by two), then every other subject of the
    // child's homework, so that the filter offers each subject the list holds.
    EXPECT_EQ(names, (QStringList{"语文", "数学", "英语", "科学", "品德", "音乐", "美术", "书法"}));
    EXPECT_FALSE(sent(7, 2)); // the teacher's classes are never asked for a parent
    // A second ask is answered from the cache.
    server.clearRecords();
    done = false;
    HomeworkRequests::homework_network_subjectWithblock(
        nullptr, [&](bool, const HomeworkRequests::Models& m) {
            EXPECT_EQ(m.size(), 8);
            done = true;
        });
    // Checked without a wait: an answer from the cache arrives before the call returns. done was
    // set back to false above, as otherwise the first ask's value would satisfy this line.
    EXPECT_TRUE(done);
    EXPECT_FALSE(sent(6, 12));
}

// Refused means that the service answered and said no, which differs from a lost answer, whose
// outcome is unknown. Both writes have a message of their own. The change names an id the service
// does not hold, and its request carries no tempid, which belongs to new homework.
TEST_F(HomeworkTest, ARefusedPublishOrModifyIsReportedAsFailed)
{
    logInAs(QStringLiteral("teacher"), 0);
    // No class: the service answers "res" 0.
    const WriteResult published =
        publish(false, QString(), QStringLiteral("作业"), QString(), QStringLiteral("1,"));
    EXPECT_EQ(published.outcome, WriteOutcome::Refused);
    EXPECT_EQ(published.message, QStringLiteral("作业布置失败"));
    const WriteResult changed = publish(true, QStringLiteral("999999"), QStringLiteral("作业"),
                                        QStringLiteral("101"), QStringLiteral("1"));
    EXPECT_EQ(changed.outcome, WriteOutcome::Refused);
    EXPECT_EQ(changed.message, QStringLiteral("作业修改失败"));
    const QVariantMap c = lastContext(5, 4);
    EXPECT_EQ(c.value("study_ids").toString(), "1");
    EXPECT_FALSE(c.contains("tempid"));
}

// The list works out the next page from the number of rows it holds. The pages seen here fit rows
// / 10 + 1: 9 rows ask for page 1, 10 rows for page 2. Rows already listed are skipped by their
// id, so the overlap after a delete brings in the one missing row instead of nine repeats.
TEST_F(HomeworkTest, TheTeachersListPagesWithoutRepeatingRowsAndDeletesByHomework)
{
    logInAs(QStringLiteral("teacher"), 0);
    HomeworkListScreen* list = openList();
    ASSERT_EQ(list->dataSource().size(), 10);
    EXPECT_EQ(lastContext(5, 2).value("index").toInt(), 1);

    // Deleting a row leaves 9: the next page is page 1 again, whose rows are listed already
    // except the one that moved up into it.
    RowActionButton button;
    // Type 0 asks for a delete and type 1 for an edit, here as in the other tests that hand a
    // RowActionButton to a screen.
    button.type = 0;
    for (const auto& m : list->dataSource()) {
        // The row is picked by its sender, so the homework deleted is one the logged-in teacher
        // published.
        if (m->uid_send == BaseUser::shareInstance().userIdentity()->uid()) {
            button.homework_id = m->homework_id;
            break;
        }
    }
    ASSERT_FALSE(button.homework_id.isEmpty());
    list->deleteOrEditHomeworkWithButton(&button);
    ASSERT_TRUE(waitUntil([] { return alertShows(QStringLiteral("删除后无法恢复，确认删除？")); }));
    tapAlertButton(QStringLiteral("删除后无法恢复，确认删除？"), 1);
    ASSERT_TRUE(waitUntil([list] { return list->dataSource().size() == 9; }));
    list->networkAdd();
    // Page 1 brings ten rows, nine of them listed already, so one is added and the count is 10
    // again. Had the list appended the page as it came, there would be 19.
    ASSERT_TRUE(waitUntil([list] { return list->dataSource().size() == 10 && requestsIdle(); }));
    EXPECT_EQ(lastContext(5, 2).value("index").toInt(), 1);
    const QStringList shown = ids(list);
    // A set drops repeated ids, so equal sizes mean that no homework is listed twice.
    EXPECT_EQ(QSet<QString>(shown.begin(), shown.end()).size(), shown.size());
    EXPECT_FALSE(shown.contains(button.homework_id));
    list->networkAdd();
    ASSERT_TRUE(waitUntil([list] { return list->dataSource().size() == 20 && requestsIdle(); }));
    EXPECT_EQ(lastContext(5, 2).value("index").toInt(), 2);
}

// The delete must follow the homework's id, not the row index the button was pressed at. Between
// the question and its answer a new homework moves the rows down by one, so that the index points
// at another homework by the time the delete is confirmed.
TEST_F(HomeworkTest, DeleteRemovesTheHomeworkAskedForEvenAfterTheListWasReloaded)
{
    logInAs(QStringLiteral("teacher"), 0);
    HomeworkListScreen* list = openList();
    // The newest own row with a delete button.
    int row = -1;
    const QString uid = BaseUser::shareInstance().userIdentity()->uid();
    for (int i = 0; i < list->dataSource().size(); ++i) {
        if (list->dataSource().at(i)->uid_send == uid) {
            row = i;
            break;
        }
    }
    ASSERT_GE(row, 0);
    const QString target = list->dataSource().at(row)->homework_id;
    RowActionButton button;
    button.type = 0;
    // The button carries both the index and the id, as a button in a row does; an implementation
    // that used the index would delete the wrong homework below and fail the test.
    button.rowIndex = row;
    button.homework_id = target;
    list->deleteOrEditHomeworkWithButton(&button);
    ASSERT_TRUE(waitUntil([] { return alertShows(QStringLiteral("删除后无法恢复，确认删除？")); }));

    // Meanwhile a publish and a reload put a new row on top: the old index names another row.
    ASSERT_TRUE(publish(false, QString(), QStringLiteral("新作业"), QStringLiteral("101"),
                        QStringLiteral("2,"))
                    .isDone());
    list->networkReload();
    ASSERT_TRUE(waitUntil([&] {
        return requestsIdle() && list->dataSource().first()->context == QStringLiteral("新作业");
    }));
    // After the reload the old index holds the neighbour that has moved down into it. The
    // assertion makes sure of that, since the test would prove nothing if the same homework still
    // stood there.
    const QString shifted = list->dataSource().at(row)->homework_id;
    ASSERT_NE(shifted, target);

    tapAlertButton(QStringLiteral("删除后无法恢复，确认删除？"), 1);
    ASSERT_TRUE(waitUntil([&] { return !ids(list).contains(target); }));
    // The neighbour must survive, and the request must name the homework the question was asked
    // about.
    EXPECT_TRUE(ids(list).contains(shifted));
    EXPECT_EQ(lastContext(5, 3).value("ids").toString(), target);
}

// Back leaves the list while a delete waits for its answer. The delete still ends, once and
// unheard, and the list opened again meanwhile loads when it ends: the row is gone without a pull.
TEST_F(HomeworkTest, BackLeavesTheListDuringADeleteAndTheListShownNextLoadsWhenItEnds)
{
    // The delete is held inside the sandbox's handler, so the first list can be left and the
    // second opened while it is under way. The second list loads the row, as the service still has
    // it, and has to load once more when the delete ends, although a screen that no longer shows
    // had asked for it.
    logInAs(QStringLiteral("teacher"), 0);
    HomeworkListScreen* list = openList();
    const QString uid = BaseUser::shareInstance().userIdentity()->uid();
    RowActionButton button;
    button.type = 0;
    for (const auto& m : list->dataSource()) {
        if (m->uid_send == uid) {
            button.homework_id = m->homework_id;
            break;
        }
    }
    ASSERT_FALSE(button.homework_id.isEmpty());
    // The regular handler is kept, both to carry out the delete once it is let go and to be put
    // back at the end of the test.
    const auto remove = server.handler(5, 3);
    // Shared, because the handler keeps its own hold on the flag, and atomic, because the handler
    // waits on it while this thread goes on opening screens.
    auto answer = std::make_shared<std::atomic<bool>>(false);
    server.setHandler(5, 3, [remove, answer](const QVariantMap& request) {
        testsupport::holdUntil(*answer);
        return remove(request);
    });
    list->deleteOrEditHomeworkWithButton(&button);
    ASSERT_TRUE(waitUntil([] { return alertShows(QStringLiteral("删除后无法恢复，确认删除？")); }));
    tapAlertButton(QStringLiteral("删除后无法恢复，确认删除？"), 1);
    // Waits until the sandbox has received the delete. Going back earlier would test leaving
    // before the request went, which is another case.
    ASSERT_TRUE(waitUntil([this] { return sent(5, 3); }));

    Button* back = testsupport::found(list->backBtnItem(), "the list's back button");
    EXPECT_TRUE(back->isEnabled()) << "back is free during the delete";
    screentest::click(back);
    ASSERT_NE(nav->topViewController(), list) << "back left at once";

    HomeworkListScreen* again = openList();
    EXPECT_TRUE(ids(again).contains(button.homework_id)) << "the delete has not landed yet";
    answer->store(true);
    EXPECT_TRUE(waitUntil([&] { return !ids(again).contains(button.homework_id); }))
        << "the list shown loads again when the delete ends";
    waitForRequests();
    // Neither leaving the list nor opening another may send the delete a second time.
    EXPECT_EQ(count(5, 3), 1) << "sent once";
    server.setHandler(5, 3, remove);
}

// Follows a homework from the list's menu through the compose screen to the service and back into
// the list, then opens the same homework for an edit. The list has to load by itself after both
// writes; the test makes no pull.
TEST_F(HomeworkTest, PublishingThroughTheComposeScreenShowsTheHomeworkAndEditingChangesIt)
{
    logInAs(QStringLiteral("teacher"), 0);
    HomeworkListScreen* list = openList();
    list->navBarButtonItemAction(list->rightBtnItem());
    ASSERT_TRUE(list->teacher_search_view() && list->teacher_search_view()->isVisible());
    list->teacher_search_view()->publishButton()->click();
    auto* compose = qobject_cast<ComposeScreen*>(nav->topViewController());
    ASSERT_TRUE(compose);
    // Controller type 1 makes the compose screen a homework form; the other tests set it by hand
    // where they do not come through the list's menu.
    EXPECT_EQ(compose->controllerType(), 1);
    // This is the call through which the class chooser reports its choice. The ids come with a
    // trailing comma, which the request below no longer has: "101,201," goes out as "101,201".
    compose->publishHomeworkSelectClass(nullptr, {}, QStringLiteral("两班"),
                                        QStringLiteral("101,201,"), {});
    // The compose screen takes the subjects' ids first and their names second; the day's publisher
    // has a method of the same name with the two the other way round. Both are strings, so the
    // compiler does not notice a swap.
    compose->takeSubjects(QStringLiteral("1,2,"), QStringLiteral("语文,数学"));
    compose->setInputContext(QStringLiteral("两班共同的作业"));
    server.clearRecords();
    compose->navBarButtonItemAction(compose->rightBtnItem());
    // Back is off while the homework is on its way, and a second press sends nothing more.
    EXPECT_FALSE(compose->backBtnItem()->isEnabled());
    // The second press comes before the event loop has run again, so the first one is certainly
    // still under way; count(5, 5) below shows that it added nothing.
    compose->navBarButtonItemAction(compose->rightBtnItem());
    ASSERT_TRUE(waitUntil([&] { return nav->topViewController() == list; }));
    waitForRequests();
    EXPECT_EQ(count(5, 5), 1);
    const QVariantMap sentContext = lastContext(5, 5);
    EXPECT_EQ(sentContext.value("class_ids").toString(), "101,201");
    EXPECT_EQ(sentContext.value("study_ids").toString(), "1,2");
    const int tempid = sentContext.value("tempid").toInt();
    // A new homework is sent with a number of this range as its tempid. A change has none, which
    // the test of refused writes checks.
    EXPECT_TRUE(tempid >= 100000 && tempid <= 199998);
    ASSERT_TRUE(waitUntil([&] {
        return requestsIdle() && !list->dataSource().isEmpty() &&
               list->dataSource().first()->context == QStringLiteral("两班共同的作业");
    }));
    const QString id = list->dataSource().first()->homework_id;

    // Edit: the compose screen loads the homework, then sends the change.
    RowActionButton edit;
    edit.type = 1;
    edit.homework_id = id;
    list->deleteOrEditHomeworkWithButton(&edit);
    compose = qobject_cast<ComposeScreen*>(nav->topViewController());
    ASSERT_TRUE(compose);
    // The homework arrives after the screen has opened. Its class ids stand as the service stores
    // them, without the trailing comma the chooser gives, and their arrival is the sign that the
    // form is filled.
    ASSERT_TRUE(waitUntil([&] { return compose->chooseGradeId() == QStringLiteral("101,201"); }));
    EXPECT_EQ(compose->saveChooseCustomGroups(), "1,2");
    EXPECT_EQ(compose->saveInputContext(), "两班共同的作业");
    compose->setInputContext(QStringLiteral("改过的作业"));
    compose->navBarButtonItemAction(compose->rightBtnItem());
    ASSERT_TRUE(waitUntil([&] { return nav->topViewController() == list; }));
    EXPECT_EQ(lastContext(5, 4).value("id").toString(), id);
    // The row keeps its id and its place and shows the new text, so the edit changed the stored
    // homework and did not add one.
    ASSERT_TRUE(waitUntil([&] {
        return requestsIdle() && list->dataSource().first()->homework_id == id &&
               list->dataSource().first()->context == QStringLiteral("改过的作业");
    }));
}

// "全部年级" hands the compose screen " ", which names no class to the service: a new homework
// and a change both go to the teacher's classes by id, and a refused one keeps " " for the next
// try. A homework stored without classes is edited as one for every class.
TEST_F(HomeworkTest, TheComposeScreensHomeworkForEveryClassGoesToTheClassesById)
{
    // Runs a new homework and then a change through the form with every class chosen. The form
    // holds " " as the mark for that choice, and the ids take its place in the request alone, so
    // that the mark is still there for a second try after a refusal.
    logInAs(QStringLiteral("teacher"), 0);
    const QString text = QStringLiteral("先给一班的作业");
    ASSERT_TRUE(publish(false, {}, text, QStringLiteral("101"), QStringLiteral("2")).isDone());
    const QString id = listedId(text);
    ASSERT_FALSE(id.isEmpty());
    // Removes the list that listedId opened, so the compose screens below are pushed straight on
    // the root and going back means leaving to the root.
    nav->popToRootViewController(false);

    // The homework to change comes back without classes.
    const sandbox::SandboxServer::Handler detail = server.handler(5, 7);
    server.setHandler(5, 7, [detail](const QVariantMap& request) {
        // Lets the regular handler build the answer and empties its class_ids, so the rest of the
        // homework stays as stored.
        QVariantMap context = detail(request);
        QVariantMap homework = context.value("homeworkGetDetailByIDEntityResult").toMap();
        homework.insert("class_ids", "");
        context.insert("homeworkGetDetailByIDEntityResult", homework);
        return context;
    });
    // The service refuses the first new homework once.
    const sandbox::SandboxServer::Handler publishNew = server.handler(5, 5);
    auto refusals = std::make_shared<std::atomic<int>>(1);
    server.setHandler(5, 5, [publishNew, refusals](const QVariantMap& request) {
        // fetch_sub answers the value before the subtraction: the first request sees 1 and is
        // refused, the second sees 0 and is stored. Later ones see negative numbers and are stored
        // too.
        return refusals->fetch_sub(1) > 0 ? QVariantMap{{"res", 0}} : publishNew(request);
    });

    // The kind of write and the command2 it is expected to use: publishType 0 makes a homework
    // with command2 5, publishType 1 changes one with 4.
    struct Case {
        int publishType;
        int command2;
    };
    for (const Case c : {Case{0, 5}, Case{1, 4}}) {
        auto* compose = qobject_cast<ComposeScreen*>(
            Storyboard::instantiate(ComposeScreen::storyboardName(), ComposeScreen::identifier()));
        compose->setControllerType(1);
        compose->setPublishType(c.publishType);
        compose->setMes_id(c.publishType == 1 ? id.toInt() : 0);
        nav->pushViewController(compose, false);
        if (c.publishType == 1) {
            // The homework came back without classes, yet the form shows both of the teacher's
            // classes: an empty list of a stored homework is read as every class.
            ASSERT_TRUE(waitUntil([&] { return compose->chooseGradeId() == "101,201"; }));
            EXPECT_EQ(compose->filterArrays().at(0), "一年级(1)班,二年级(1)班");
        }
        ASSERT_NO_FATAL_FAILURE(chooseEveryClass([compose] { compose->changeClass(); }));
        EXPECT_EQ(compose->chooseGradeId(), " ");
        compose->takeSubjects(QStringLiteral("1,"), QStringLiteral("语文"));
        compose->setInputContext(QStringLiteral("全年级的作业%1").arg(c.publishType));
        // Cleared in each round, so that lastContext below cannot find the request of the round
        // before.
        server.clearRecords();
        compose->navBarButtonItemAction(compose->rightBtnItem());
        // The first new homework is refused. The form must stay open with " " still chosen, and
        // the same press then succeeds without the classes being chosen again.
        if (c.publishType == 0) {
            ASSERT_TRUE(waitUntil([] { return alertShows(QStringLiteral("作业布置失败")); }));
            ASSERT_TRUE(waitUntil(requestsIdle));
            EXPECT_EQ(nav->topViewController(), compose);
            EXPECT_EQ(compose->chooseGradeId(), " ");
            compose->navBarButtonItemAction(compose->rightBtnItem());
        }
        ASSERT_TRUE(waitUntil([&] { return nav->topViewController() != compose; }));
        waitForRequests();
        EXPECT_EQ(lastContext(5, c.command2).value("class_ids").toString(), "101,201")
            << "publishType " << c.publishType;
    }
    EXPECT_EQ(lastContext(5, 4).value("id").toString(), id);
}

// "全部年级" pressed before the teacher's classes have loaded: the press waits for them under
// the sign, and its homework goes once, to the classes by id, as the form stood when it went.
TEST_F(HomeworkTest, AHomeworkForEveryClassPressedBeforeTheClassesLoadWaitsForThem)
{
    // The classes' load is made to fail first, so that the press finds them unknown and has to ask
    // again itself. That second load is held, which gives the test time to see the press waiting
    // under the progress sign with no homework sent.
    logInAs(QStringLiteral("teacher"), 0);
    const QString plan = QDate::currentDate().addDays(1).toString("yyyy-MM-dd");
    // What the two kinds of form have in common for this test: the screen whose right button is
    // pressed and the box the text is typed into.
    struct Opened {
        FormScreen* screen = nullptr;
        QWidget* text = nullptr;
    };
    // Opens either form with " " chosen and one subject, so that nothing but the text is left to
    // fill in. The publisher also gets tomorrow as its day.
    const auto open = [&](bool compose) {
        if (compose) {
            auto* vc = qobject_cast<ComposeScreen*>(Storyboard::instantiate(
                ComposeScreen::storyboardName(), ComposeScreen::identifier()));
            vc->setControllerType(1);
            nav->pushViewController(vc, false);
            vc->publishHomeworkSelectClass(nullptr, {}, QStringLiteral("全部年级"),
                                           QStringLiteral(" "), {});
            vc->takeSubjects(QStringLiteral("1,"), QStringLiteral("语文"));
            return Opened{vc, vc->contextView()};
        }
        auto* vc = qobject_cast<HomeworkPublishScreen*>(Storyboard::instantiate(
            HomeworkPublishScreen::storyboardName(), HomeworkPublishScreen::identifier()));
        nav->pushViewController(vc, false);
        vc->publishHomeworkSelectClass(nullptr, {}, QStringLiteral("全部年级"), QStringLiteral(" "),
                                       {});
        vc->takeSubjects(QStringLiteral("语文"), QStringLiteral("1,"));
        vc->setDate(plan);
        return Opened{vc, vc->textView()};
    };
    for (const bool compose : {false, true}) {
        SCOPED_TRACE(compose ? "compose screen" : "day's publisher");
        // The round before has left the classes known, which would let the press go at once.
        clearCaches();
        // The classes' load the publisher makes as "全部年级" is chosen goes unanswered (the
        // homework list makes it for the compose screen, and it is not open).
        const auto load = server.handler(7, 2);
        server.setHandler(7, 2,
                          [](const QVariantMap&) { return sandbox::SandboxServer::noReply(); });
        // Held in an optional so that the short wait can end in the middle of the round, after the
        // first load has failed and before the second is held.
        std::optional<ShortReplyWait> shortWait(std::in_place);
        server.clearRecords();
        const Opened opened = open(compose);
        ASSERT_TRUE(opened.screen && opened.text);
        // For the publisher the load must have gone out before idleness means anything:
        // requestsIdle would hold just as well before the request was made. The sign has to be
        // gone as well, since a later check counts it to tell that the press itself put one up.
        ASSERT_TRUE(waitUntil([&] {
            return (compose || sent(7, 2)) && requestsIdle() &&
                   ProgressOverlay::visibleCount() == 0;
        })) << "the load has failed";
        shortWait.reset();
        server.setHandler(7, 2, load);
        // A notice the last round's writes still had on its way would take the typed keys, as
        // it would a user's: it has come and gone before the typing starts.
        testsupport::processEventsFor(300);
        ASSERT_TRUE(waitUntil(requestsIdle));
        AlertPresenter::shareInstance().removeAllObject();
        // From here the classes' load is held again, until release. The press below starts it.
        testsupport::HeldReply classes(server, 7, 2);
        const QString text = QStringLiteral("全年级等班级的作业%1").arg(compose ? 1 : 0);
        // The compose screen builds its header anew at each reload (the failed load's): the
        // text box is the one it shows now.
        QWidget* textBox =
            compose ? qobject_cast<ComposeScreen*>(opened.screen)->contextView() : opened.text;
        ASSERT_TRUE(textBox);
        testsupport::tapAndType(textBox, text);
        server.clearRecords();
        screentest::click(opened.screen->rightBtnItem());
        // A wait of fixed length, since the check is that nothing happens: the homework gets 200
        // ms in which it could go out before its absence is counted.
        testsupport::processEventsFor(200);
        EXPECT_EQ(count(5, 5), 0) << "nothing goes before the classes are known";
        EXPECT_GT(ProgressOverlay::visibleCount(), 0) << "the press waits under the sign";
        classes.release();
        // The form closes once the classes have arrived and the homework has been stored. The
        // message prints the counts, the alerts and the text, as the cause of a timeout here
        // cannot be told from the condition.
        ASSERT_TRUE(waitUntil([&] { return nav->topViewController() != opened.screen; }))
            << "classes asked " << classes.count() << ", homework sent " << count(5, 5)
            << ", alerts: " << testsupport::alertTexts().join(" | ").toStdString() << ", text: "
            << (textBox ? textBox->property("plainText").toString().toStdString() : "");
        waitForRequests();
        EXPECT_EQ(count(5, 5), 1);
        EXPECT_EQ(lastContext(5, 5).value("class_ids").toString(), "101,201");
        EXPECT_EQ(lastContext(5, 5).value("context").toString(), text);
        EXPECT_EQ(ProgressOverlay::visibleCount(), 0);
        AlertPresenter::shareInstance().removeAllObject();
        nav->popToRootViewController(false);
    }
}

// The day's publisher sends the day and time it shows: after a lost answer, a homework moved to
// another day and pressed again is a change, and goes once the first has ended: the first having
// made the homework, as a change of it to the later day.
TEST_F(HomeworkTest, ADayChangedAfterALostAnswerGoesAsAChange)
{
    // The first homework is held by the service past the reply wait, then the day is changed on
    // the same form. The second press may neither go at once nor make a second homework: it waits
    // for the first to land and then goes as a change of it, command2 4.
    logInAs(QStringLiteral("teacher"), 0);
    const QString first = QDate::currentDate().addDays(1).toString("yyyy-MM-dd");
    const QString later = QDate::currentDate().addDays(2).toString("yyyy-MM-dd");
    auto* vc = qobject_cast<HomeworkPublishScreen*>(Storyboard::instantiate(
        HomeworkPublishScreen::storyboardName(), HomeworkPublishScreen::identifier()));
    nav->pushViewController(vc, false);
    vc->publishHomeworkSelectClass(nullptr, {}, QStringLiteral("一年级(1)班"),
                                   QStringLiteral("101"), {});
    vc->takeSubjects(QStringLiteral("语文"), QStringLiteral("1,"));
    vc->setDate(first);
    ASSERT_TRUE(waitUntil(requestsIdle));
    testsupport::tapAndType(vc->textView(), QStringLiteral("改了日子的作业"));
    server.clearRecords();
    testsupport::HeldReply held(server, 5, 5);
    {
        // The block bounds the short wait: the reply wait is back at its default before the second
        // press, whose own answer must not be given up.
        ShortReplyWait shortWait;
        screentest::click(vc->rightBtnItem());
        ASSERT_TRUE(waitUntil(
            [&] { return held.arrived() && alertShows(WriteFlow::unknownOutcomeText()); }));
    }
    AlertPresenter::shareInstance().removeAllObject();
    vc->setDate(later);
    screentest::click(vc->rightBtnItem());
    testsupport::processEventsFor(200);
    // The count of held requests is still that of the first press, so the second has sent no new
    // homework so far.
    EXPECT_EQ(held.count(), 1) << "the change waits for the first";
    held.release();
    ASSERT_TRUE(waitUntil([&] { return count(5, 4) == 1; })) << "the change goes";
    waitForRequests();
    EXPECT_EQ(held.count(), 1) << "one homework";
    EXPECT_TRUE(lastContext(5, 4).value("plan_time").toString().startsWith(later));
    // Asked by day, the service must not list the homework on the first day and must list it on
    // the later one: it was moved, not copied.
    EXPECT_TRUE(plannedId(QStringLiteral("改了日子的作业"), first).isEmpty());
    EXPECT_FALSE(plannedId(QStringLiteral("改了日子的作业"), later).isEmpty());
}

// A homework published now (no day or time chosen) whose answer was lost, written again the same
// on a form opened anew a minute later, or after a restart, while that answer may still come: its
// moment is the new press's, yet it is the same homework; the press waits, looks it up from the
// first send on, finds it, and the homework is made once. The day's publisher and the list's
// compose screen alike, and either of them after the other: the homework is what the service is
// asked to hold, whichever screen asks; with a picture too, known by its content, not by the
// address each upload gets.
TEST_F(HomeworkTest, TheSameHomeworkPublishedNowOnANewScreenIsNotMadeTwice)
{
    // Eight rounds: four pairs of forms, each once with the clock moved on and once after a
    // restart. The first form's homework is held and the form left; the second form writes the
    // same homework. It has to find the first one by what it says, as the plan time, the order of
    // the subjects and the picture object all differ between the two.
    logInAs(QStringLiteral("teacher"), 0);
    // Pictures go up to the service's web side.
    Connector::setWebHost(QStringLiteral("127.0.0.1:%1").arg(server.httpPort()));
    struct Publisher {
        const char* name;
        // Opens the form with the homework written for the subjects (and a picture), over the
        // class's day; answers it.
        std::function<FormScreen*(const QString& text, const QString& subjects, bool picture)> open;
    };
    // Each form chooses the same picture anew.
    const auto picture = [] {
        // A new image at each call, so that the forms share no picture object: only equal content
        // can show that the picture is the same.
        QImage image(12, 9, QImage::Format_RGB32);
        image.fill(Qt::darkGreen);
        return image;
    };
    // Declared before the table because the first entry's function refers to it; it is set anew at
    // the start of each round, before that function runs.
    HomeworkDayScreen* day = nullptr;
    const Publisher publishers[] = {
        {"day's publisher",
         [&](const QString& text, const QString& subjects, bool withPicture) -> FormScreen* {
             day->publishHomework();
             auto* vc = qobject_cast<HomeworkPublishScreen*>(nav->topViewController());
             EXPECT_TRUE(vc);
             if (!vc) {
                 return nullptr;
             }
             // The publisher takes the names first and the ids second, the compose screen below
             // the ids first.
             vc->takeSubjects(QStringLiteral("语文,数学"), subjects);
             testsupport::tapAndType(vc->textView(), text);
             if (withPicture) {
                 vc->addimage()->imagePickerController(picture());
             }
             return vc;
         }},
        {"list's compose screen",
         [&](const QString& text, const QString& subjects, bool withPicture) -> FormScreen* {
             auto* vc = qobject_cast<ComposeScreen*>(Storyboard::instantiate(
                 ComposeScreen::storyboardName(), ComposeScreen::identifier()));
             vc->setControllerType(1);
             nav->pushViewController(vc, false);
             vc->publishHomeworkSelectClass(nullptr, {}, QStringLiteral("一年级(1)班"),
                                            QStringLiteral("101"), {});
             vc->takeSubjects(subjects, QStringLiteral("语文,数学"));
             EXPECT_TRUE(waitUntil(requestsIdle));
             testsupport::tapAndType(vc->contextView(), text);
             if (withPicture) {
                 vc->addimage()->imagePickerController(picture());
                 EXPECT_EQ(vc->saveChooseImages().size(), 1);
             }
             return vc;
         }},
    };
    // first and again are places in publishers, 0 for the day's publisher and 1 for the compose
    // screen.
    struct Case {
        int first;
        int again;
        bool picture;
        // The subjects as each form lists them: the other screen may list them in another order.
        const char* subjects;
        const char* againSubjects;
    };
    // The same screen twice with one subject, then either screen after the other with a picture
    // and two subjects in opposite order, "1,2," against "2,1,".
    const Case cases[] = {{0, 0, false, "1,", "1,"},
                          {1, 1, false, "1,", "1,"},
                          {0, 1, true, "1,2,", "2,1,"},
                          {1, 0, true, "2,1,", "1,2,"}};
    // Looking a write of an earlier run up is spaced 200 ms apart here, so that a round after a
    // restart finds the first homework within the test's waits.
    WriteFlow::setLastRunLookUpIntervalForTesting(200);
    int n = 0;
    for (const Case& c : cases) {
        for (const bool restart : {false, true}) {
            SCOPED_TRACE(std::string(publishers[c.first].name) + " then " +
                         publishers[c.again].name + (c.picture ? ", with a picture" : "") +
                         (restart ? ", after a restart" : ", a minute later"));
            day = openTeachersDay();
            day->setClassName(QStringLiteral("一年级(1)班"));
            day->setClass_id(QStringLiteral("101"));
            // The number makes the text differ in each round. Otherwise the look-up could find the
            // homework of an earlier round, planned within the same minutes, and close the form
            // for the wrong reason.
            const QString text = QStringLiteral("现在布置的同一份作业%1").arg(++n);
            testsupport::HeldReply held(server, 5, 5);
            server.clearRecords();
            {
                // A guarded pointer, since the form is deleted after it is left and the test waits
                // for exactly that before it opens the next one.
                QPointer<FormScreen> first =
                    publishers[c.first].open(text, QString::fromLatin1(c.subjects), c.picture);
                ASSERT_TRUE(first);
                ShortReplyWait shortWait;
                screentest::click(first->rightBtnItem());
                ASSERT_TRUE(waitUntil([&] {
                    return held.arrived() && alertShows(WriteFlow::unknownOutcomeText());
                })) << "held "
                    << held.count()
                    << ", alerts: " << testsupport::alertTexts().join(" | ").toStdString();
                // Ended here so that the requests of the second form have the full wait; the first
                // has already been given up.
                shortWait.end();
                AlertPresenter::shareInstance().removeAllObject();
                // Back, and "退出" to the question whether to leave what may be on the service.
                screentest::click(first->backBtnItem());
                ASSERT_TRUE(waitUntil(
                    [] { return !AlertPresenter::shareInstance().alertViews().isEmpty(); }));
                screentest::click(
                    AlertPresenter::shareInstance().alertViews().first()->buttons().at(1));
                // With the form gone, what is still known of the open write cannot be something
                // the form itself held.
                ASSERT_TRUE(waitUntil([&] { return !first; })) << "the first form has gone";
            }
            if (restart) {
                testsupport::restartWithOpenWrites(4000);
            }
            // Moves the clock 61 seconds ahead. More than a whole minute, so the moment of the new
            // press falls in another minute than the first one, wherever in its minute that was.
            Clock::setOffsetForTesting(61000);
            QPointer<FormScreen> again =
                publishers[c.again].open(text, QString::fromLatin1(c.againSubjects), c.picture);
            ASSERT_TRUE(again);
            screentest::click(again->rightBtnItem());
            // Several look-ups at the 200 ms interval fit into this time. None of them finds the
            // homework, as it is still held, and none may lead to a second send.
            testsupport::processEventsFor(600);
            EXPECT_EQ(held.count(), 1) << "nothing more goes while the first may still land";
            held.release();
            // The guarded pointer turns null when the closed form is deleted, which counts as
            // closed too; without that half the comparison would be made with a form no longer
            // there.
            ASSERT_TRUE(
                waitUntil([&] { return !again || nav->topViewController() != again; }, 15000))
                << "the homework found, the form closes";
            waitForRequests();
            Clock::setOffsetForTesting(0);
            EXPECT_EQ(held.count(), 1) << "one homework";
            int uploads = 0;
            // An upload is a POST to the web side. One is expected over both forms: the second
            // form must recognise its picture without sending it.
            for (const auto& r : server.receivedHttpRequests()) {
                uploads += r.method == "POST";
            }
            EXPECT_EQ(uploads, c.picture ? 1 : 0) << "the picture went up once";
            EXPECT_TRUE(testsupport::alertWasShown(QStringLiteral("作业布置成功")));
            AlertPresenter::shareInstance().removeAllObject();
            nav->popToRootViewController(false);
        }
    }
    WriteFlow::setLastRunLookUpIntervalForTesting(0);
}

// A new homework written on after its answer was lost: when the first lands, the teacher is told
// the earlier content was published, not "作业布置成功" over other text, and the form is that
// homework's editor: its press, made after the landing or while the first was held, changes it,
// and the service holds one homework with the newer text. The day's publisher and the list's
// compose screen alike.
TEST_F(HomeworkTest, AHomeworkWrittenOnBeforeItsLostAnswerLandsBecomesItsEditor)
{
    // Four rounds, each form with its press made after the first homework has landed and with the
    // press made while it is still held. In both the newer text has to end as a change of the one
    // homework made, counted as one request of command2 5 and one of 4.
    logInAs(QStringLiteral("teacher"), 0);
    struct Publisher {
        const char* name;
        // Opens the form with the homework written over the class's day; answers its text box.
        std::function<QWidget*(const QString& text)> open;
    };
    HomeworkDayScreen* day = nullptr;
    const Publisher publishers[] = {
        {"day's publisher",
         [&](const QString& text) -> QWidget* {
             day->publishHomework();
             auto* vc = qobject_cast<HomeworkPublishScreen*>(nav->topViewController());
             EXPECT_TRUE(vc);
             if (!vc) {
                 return nullptr;
             }
             vc->takeSubjects(QStringLiteral("语文"), QStringLiteral("1,"));
             testsupport::tapAndType(vc->textView(), text);
             return vc->textView();
         }},
        {"list's compose screen",
         [&](const QString& text) -> QWidget* {
             auto* vc = qobject_cast<ComposeScreen*>(Storyboard::instantiate(
                 ComposeScreen::storyboardName(), ComposeScreen::identifier()));
             vc->setControllerType(1);
             nav->pushViewController(vc, false);
             vc->publishHomeworkSelectClass(nullptr, {}, QStringLiteral("一年级(1)班"),
                                            QStringLiteral("101"), {});
             vc->takeSubjects(QStringLiteral("1,"), QStringLiteral("语文"));
             EXPECT_TRUE(waitUntil(requestsIdle));
             testsupport::tapAndType(vc->contextView(), text);
             return vc->contextView();
         }},
    };
    int n = 0;
    for (const Publisher& p : publishers) {
        for (const bool pressedWhileHeld : {false, true}) {
            SCOPED_TRACE(std::string(p.name) +
                         (pressedWhileHeld ? ", pressed while held" : ", pressed after"));
            day = openTeachersDay();
            day->setClassName(QStringLiteral("一年级(1)班"));
            day->setClass_id(QStringLiteral("101"));
            const QString first = QStringLiteral("落地后再改的作业%1").arg(++n);
            const QString newer = first + QStringLiteral("，改过");
            QWidget* text = p.open(first);
            ASSERT_TRUE(text);
            auto* form = qobject_cast<FormScreen*>(nav->topViewController());
            // The form closes itself after the change and may be deleted, so the waits below ask a
            // guarded pointer instead of form.
            QPointer<ViewController> screen = form;
            waitForRequests();
            // Cleared after the form's own loading has ended, so the counts below are of this
            // form's writes alone.
            server.clearRecords();
            testsupport::HeldReply held(server, 5, 5);
            {
                ShortReplyWait shortWait;
                screentest::click(form->rightBtnItem());
                ASSERT_TRUE(waitUntil(
                    [&] { return held.arrived() && alertShows(WriteFlow::unknownOutcomeText()); }));
            }
            AlertPresenter::shareInstance().removeAllObject();
            // The text is replaced after the answer was given up and before the homework lands:
            // from here the form no longer shows what was sent.
            testsupport::tapAndRetype(text, newer);
            if (pressedWhileHeld) {
                screentest::click(form->rightBtnItem());
                testsupport::processEventsFor(300);
                EXPECT_EQ(held.count(), 1) << "the press waits for the first";
            }
            held.release();
            EXPECT_TRUE(testsupport::alertWasShown(WriteFlow::earlierPublishedText()));
            // Without an earlier press the landing alone must not close the form, as it would take
            // the newer text with it. The press is made now, and from here on both variants run
            // alike.
            if (!pressedWhileHeld) {
                waitForRequests();
                ASSERT_EQ(nav->topViewController(), screen.data())
                    << "the form keeps what was written since";
                screentest::click(form->rightBtnItem());
            }
            ASSERT_TRUE(waitUntil([&] { return !screen || nav->topViewController() != screen; }))
                << "the change went";
            waitForRequests();
            // A short wait of 200 ms is enough for an alert that must not come, while the full
            // wait would be spent in each round.
            EXPECT_FALSE(testsupport::alertWasShown(QStringLiteral("作业布置成功"), 200))
                << "nothing tells the newer text published as new";
            EXPECT_EQ(held.count(), 1) << "one homework made";
            EXPECT_EQ(count(5, 4), 1) << "and changed";
            const QString today = QDate::currentDate().toString("yyyy-MM-dd");
            // The homework was published for now, so it is looked for under today. The first text
            // must be gone and the newer one there, which rules out two homeworks as well as an
            // unsent change.
            EXPECT_TRUE(plannedId(first, today).isEmpty());
            const QString id = plannedId(newer, today);
            ASSERT_FALSE(id.isEmpty());
            EXPECT_EQ(storedText(id), newer);
            AlertPresenter::shareInstance().removeAllObject();
            nav->popToRootViewController(false);
        }
    }
}

// With every class chosen, the publisher's subject panel offers what the teacher's classes
// share under its title, in the school's order and only under the school's names; the ticks are
// reported in the order they were made, and the homework goes to the classes by id.
TEST_F(HomeworkTest, ThePublishersSubjectsForEveryClassFollowTheSchoolAndTheTicks)
{
    // Takes the panel from two classes' subject lists to the request. What it offers is the
    // intersection of the lists, cut to the subjects the school names and put in the school's
    // order; what it reports follows the order of the ticks.
    logInAs(QStringLiteral("teacher"), 0);
    // Each class lists its subjects in an order of its own; 99 is no subject of the school's.
    server.setHandler(5, 8, [](const QVariantMap& request) {
        QVariantList entries;
        const QString ids = request.value("context").toMap().value("classids").toString();
        for (const QString& classId : ids.split(',', Qt::SkipEmptyParts)) {
            // Class 101 has 7, 99, 3, 1, 2, 8 and class 201 has 2, 99, 1, 3, 7, 4. Both share 7,
            // 99, 3, 1 and 2; without 99 and in the school's order that is 1, 2, 3, 7, the four
            // names expected below.
            entries << QVariantMap{
                {"class_id", classId},
                {"study_ids", classId == "101" ? "7,99,3,1,2,8," : "2,99,1,3,7,4,"}};
        }
        return sandbox::SandboxServer::listContext(entries);
    });
    auto* publisher = qobject_cast<HomeworkPublishScreen*>(Storyboard::instantiate(
        HomeworkPublishScreen::storyboardName(), HomeworkPublishScreen::identifier()));
    publisher->setClass_name(QStringLiteral("一年级(1)班"));
    publisher->setClass_id(QStringLiteral("101,"));
    nav->pushViewController(publisher, false);
    ASSERT_NO_FATAL_FAILURE(chooseEveryClass([publisher] { publisher->chooseClasses(); }));
    EXPECT_EQ(publisher->classids(), " ");

    publisher->chooseSubjects();
    SharedSubjectsView* panel = testsupport::found(publisher->subjectView(), "subject panel");
    ASSERT_TRUE(waitUntil([panel] { return !panel->boxes().isEmpty() && requestsIdle(); }));
    // " " was turned into the teacher's two classes before the subjects were asked for; the
    // handler above skips the empty parts that the outer commas leave.
    EXPECT_EQ(lastContext(5, 8).value("classids").toString(), ",101,201,");
    QApplication::processEvents();
    EXPECT_EQ(testsupport::child<QLabel*>(panel, "subjectTitle")->text(), "选择科目");
    EXPECT_TRUE(testsupport::child<QLabel*>(panel, "subjectTitle")->isVisible());
    QStringList names;
    for (const SubjectModel& s : panel->dataSource()) {
        names << s.study_name;
    }
    EXPECT_EQ(names, (QStringList{"语文", "数学", "英语", "美术"}));
    testsupport::saveGrab(publisher, "publisher-subjects-every-class");

    // 美术, then 数学; unticking and ticking 美术 again puts it after 数学.
    const auto tick = [panel](const char* name) {
        auto* box = testsupport::child<QCheckBox*>(panel, QString::fromLatin1(name));
        // Clicks near the left edge, where the box itself is drawn, at half its height. This goes
        // through the mouse handling, unlike setChecked, so the tick is made as a user makes it.
        screentest::click(box, QPoint(8, box->height() / 2));
    };
    // After 7 and 2 the order is 7, 2; the third click takes 7 out and the fourth puts it back at
    // the end, so "2,7," is reported.
    tick("subject_7");
    tick("subject_2");
    tick("subject_7");
    tick("subject_7");
    publisher->navBarButtonItemAction(publisher->rightBtnItem()); // confirms the panel
    EXPECT_EQ(publisher->subjectIDs(), "2,7,");
    EXPECT_EQ(publisher->subjectNames(), "数学,美术");

    // Reopened, the chosen ones come first in the list's order, then a later tick.
    publisher->chooseSubjects();
    // The panel is the same object as before, so the four boxes are waited for together with idle
    // requests. With 2 and 7 still chosen the new tick of 1 comes last: "2,7,1,".
    ASSERT_TRUE(waitUntil([panel] { return panel->boxes().size() == 4 && requestsIdle(); }));
    tick("subject_1");
    publisher->navBarButtonItemAction(publisher->rightBtnItem());
    EXPECT_EQ(publisher->subjectIDs(), "2,7,1,");

    screentest::click(publisher->textView()->viewport());
    QTest::keyClicks(publisher->textView(), QStringLiteral("every class"));
    // Tomorrow is ahead of the press at whatever hour the test runs.
    publisher->setDate(QDate::currentDate().addDays(1).toString("yyyy-MM-dd"));
    server.clearRecords();
    publisher->navBarButtonItemAction(publisher->rightBtnItem());
    ASSERT_TRUE(waitUntil([&] { return count(5, 5) == 1 && requestsIdle(); }));
    const QVariantMap sentContext = lastContext(5, 5);
    // Both lists go out without their trailing comma, and " " goes out as the ids of the teacher's
    // classes.
    EXPECT_EQ(sentContext.value("class_ids").toString(), "101,201");
    EXPECT_EQ(sentContext.value("study_ids").toString(), "2,7,1");
    EXPECT_EQ(sentContext.value("context").toString(), "every class");
}

// Opens the same unread homework twice. The first visit marks the row read and lowers the badge
// from 3 to 2; the second finds it read and must leave the badge at 2.
TEST_F(HomeworkTest, AParentsRowLowersTheBadgeOnlyWhenItWasUnread)
{
    logInAs(QStringLiteral("parent"), 1);
    HomeworkListScreen* list = openList();
    ASSERT_EQ(list->dataSource().first()->status, "0");
    Application::sharedApplication().setApplicationIconBadgeNumber(3);
    for (int round = 0; round < 2; ++round) {
        list->didSelectRow(list->tableView(), IndexPath{0, 0});
        auto* detail = qobject_cast<HomeworkDetailScreen*>(nav->topViewController());
        ASSERT_TRUE(detail);
        ASSERT_TRUE(waitUntil([detail] { return detail->model().has_value() && requestsIdle(); }));
        nav->popViewController(false);
    }
    EXPECT_EQ(list->dataSource().first()->status, "1");
    ASSERT_TRUE(waitUntil(
        [] { return Application::sharedApplication().applicationIconBadgeNumber() == 2; }));
    // Lets whatever is still queued run before the badge is read again: the wait above ends as
    // soon as it reaches 2, and a second lowering could still follow.
    QApplication::processEvents();
    EXPECT_EQ(Application::sharedApplication().applicationIconBadgeNumber(), 2);
    // A parent's request for a homework carries 0 as mes_send_id; for a teacher it holds the
    // homework's id, as the next test shows.
    EXPECT_EQ(testsupport::entry(lastContext(5, 7), "mes_send_id").toInt(), 0);
}

// The detail opened from a push knows nothing but the type and the original_id, so it has to load
// the homework itself. The id is taken from a row of the list so that the loaded text can be
// compared with a known one.
TEST_F(HomeworkTest, ATypeThreePushOpensTheDetailOfItsHomework)
{
    logInAs(QStringLiteral("teacher"), 0);
    HomeworkListScreen* list = openList();
    const auto row = list->dataSource().first();
    auto* detail = qobject_cast<HomeworkDetailScreen*>(Storyboard::instantiate(
        HomeworkDetailScreen::storyboardName(), HomeworkDetailScreen::identifier()));
    detail->setUserinfo({{"type", 3}, {"original_id", row->homework_id.toInt()}});
    nav->pushViewController(detail, false);
    ASSERT_TRUE(waitUntil([detail] { return detail->model().has_value() && requestsIdle(); }));
    EXPECT_EQ(detail->model()->context, row->context);
    EXPECT_EQ(lastContext(5, 7).value("mes_send_id").toInt(), row->homework_id.toInt());
    auto* subject = detail->content()->findChild<QLabel*>("subjectLabel");
    ASSERT_TRUE(subject);
    EXPECT_EQ(subject->text(), HomeworkDetailScreen::subjectText(detail->model()->study_names));
    EXPECT_FALSE(subject->text().endsWith(','));
    // The class names are waited for separately: they can arrive after the homework itself, once
    // the teacher's classes are known.
    ASSERT_TRUE(waitUntil([detail] {
        auto* classes = detail->content()->findChild<QLabel*>("classLabel");
        return classes && !classes->text().isEmpty();
    }));
}

// The id names no homework in the sandbox. The screen must say so and keep its model empty, and
// not show a blank detail.
TEST_F(HomeworkTest, APushForAHomeworkSinceDeletedSaysSo)
{
    logInAs(QStringLiteral("parent"), 1);
    auto* detail = qobject_cast<HomeworkDetailScreen*>(Storyboard::instantiate(
        HomeworkDetailScreen::storyboardName(), HomeworkDetailScreen::identifier()));
    detail->setUserinfo({{"type", 3}, {"original_id", 999999}});
    nav->pushViewController(detail, false);
    EXPECT_TRUE(waitUntil([] { return alertShows(QStringLiteral("作业不存在")); }));
    EXPECT_FALSE(detail->model().has_value());
}

// A cell is used again for other rows, so an answer asked for under one homework can arrive while
// it shows another. The first model needs the classes from the service; the second is resolved
// from the holder filled in between, and the late answer must leave its text alone.
TEST_F(HomeworkTest, ACellIgnoresClassNamesAskedForTheHomeworkItShowedBefore)
{
    logInAs(QStringLiteral("teacher"), 0);
    HomeworkRowCell cell(HomeworkRowCell::identifierFor(true, false));
    auto first = std::make_shared<HomeworkRowModel>();
    first->classIDs = QStringLiteral("101");
    cell.setModel(first); // the class list is not loaded yet: the answer comes later
    EXPECT_EQ(cell.subjectLabel()->text(), "查询中...");
    // Fills the holder by hand with class 201 only, in the shape of one group with its classes, so
    // that the second model needs no request.
    HomeworkListsHolder::shareInstance().setAllClass(
        QVariantList{QVariantMap{{"group_name", "二年级"},
                                 {"group", QVariantList{QVariantMap{{"class_id", "201"},
                                                                    {"class_name", "二年级(1)班"},
                                                                    {"grade_name", "二年级"}}}}}});
    auto second = std::make_shared<HomeworkRowModel>();
    second->classIDs = QStringLiteral("201");
    cell.setModel(second);
    const QString shown = cell.subjectLabel()->text();
    EXPECT_TRUE(shown.contains("二年级(1)班")) << shown.toStdString();
    // Waits for the answer asked for by the first model and lets its delivery run. The comparison
    // below has no meaning before that has happened.
    ASSERT_TRUE(waitUntil(requestsIdle));
    QApplication::processEvents();
    EXPECT_EQ(cell.subjectLabel()->text(), shown);
}

// A pending homework opens over two buttons (edit, delete), on the list and on the day screen:
// beside them the row still reads whole which homework it is and when it is due.
TEST_F(HomeworkTest, ARowOpenOverItsTwoButtonsStillReadsWhole)
{
    // Both kinds of cell are opened by hand to the full width of their two actions, and their
    // labels are measured against the strip that stays free. The labels have to rearrange
    // themselves for that strip, as the closed row has the whole 375 points.
    logInAs(QStringLiteral("teacher"), 0);
    HomeworkListsHolder::shareInstance().setAllClass(
        QVariantList{QVariantMap{{"group_name", "二年级"},
                                 {"group", QVariantList{QVariantMap{{"class_id", "201"},
                                                                    {"class_name", "二年级(1)班"},
                                                                    {"grade_name", "二年级"}}}}}});
    // Gives the cell an action of either type, moves it to its fully open position and answers the
    // width left beside the buttons, cell width less open width. The cell is shown first because
    // visible geometry is what gets measured.
    const auto open = [](SwipeActionCell& cell, int height) {
        cell.setActions({SwipeActionCell::makeAction(0, 0, height, &cell, {}),
                         SwipeActionCell::makeAction(1, 0, height, &cell, {})});
        cell.resize(375, height);
        cell.show();
        cell.setOffset(cell.openWidth());
        return cell.width() - cell.openWidth();
    };

    HomeworkRowCell listRow(HomeworkRowCell::identifierFor(true, false));
    auto row = std::make_shared<HomeworkRowModel>();
    row->classIDs = QStringLiteral("201");
    row->study_names = QStringLiteral("语文");
    row->plan_time = QStringLiteral("2026-12-12T16:35:00");
    row->status_name = QStringLiteral("待审核");
    listRow.setModel(row);
    const int listFree = open(listRow, 149);
    for (QLabel* label : {listRow.subjectLabel(), listRow.timeLabel(), listRow.classNameLabel(),
                          listRow.stateLabel()}) {
        EXPECT_TRUE(testsupport::readsWholeBeside(&listRow, listFree, label));
    }

    HomeworkDayCell dayRow(HomeworkDayCell::identifierFor(true, false));
    HomeworkModel day;
    day.study_names = QStringLiteral("英语");
    day.plan_time = QStringLiteral("2026-12-12T16:35:00");
    day.status_name = QStringLiteral("待审核");
    dayRow.setModel(day, QStringLiteral("一年级(1)班"), true);
    const int dayFree = open(dayRow, 150);
    for (QLabel* label :
         {dayRow.subjectLabel(), dayRow.classLabel(), dayRow.timeLabel(), dayRow.stateLabel()}) {
        EXPECT_TRUE(testsupport::readsWholeBeside(&dayRow, dayFree, label));
    }
    // The row of the day shows the service's time with a space in the place of the "T" and keeps
    // the seconds.
    EXPECT_EQ(dayRow.timeLabel()->text(), QStringLiteral("2026-12-12 16:35:00"));

    // Closed, the day row has its detail button back beside the time.
    dayRow.setOffset(0);
    EXPECT_TRUE(dayRow.detailButton()->isVisibleTo(&dayRow));
}

// A row's text reads in whole lines between its names and its pictures, on a parent's shorter
// row too, and in rows without pictures as well.
TEST_F(HomeworkTest, ARowsTextReadsWholeAboveItsPictures)
{
    // The picture comes from the sandbox's web side, so the cell loads it as it would a real one.
    // The four combinations matter because the parent's row is 20 points shorter than the
    // teacher's and the pictures take part of the height from the text.
    const QString picture =
        QStringLiteral("http://127.0.0.1:%1/images/notice/1_thumb.png").arg(server.httpPort());
    for (const bool teacher : {false, true}) {
        logInAs(teacher ? QStringLiteral("teacher") : QStringLiteral("parent"), teacher ? 0 : 1);
        const int height = teacher ? 150 : 130; // the list's rows
        for (const bool pictures : {true, false}) {
            SCOPED_TRACE(std::string(teacher ? "teacher" : "parent") +
                         (pictures ? ", pictures" : ", no pictures"));
            HomeworkRowCell cell(HomeworkRowCell::identifierFor(teacher, pictures));
            auto row = std::make_shared<HomeworkRowModel>();
            row->classIDs = QStringLiteral("101");
            row->study_names = QStringLiteral("音乐");
            row->plan_time = QStringLiteral("2026-12-12T16:35:00");
            row->context = QStringLiteral("练唱新学的歌曲。");
            row->status_name = QStringLiteral("审核通过");
            if (pictures) {
                row->mes_pic = picture;
                row->mes_pic_thumbnail = picture;
            }
            cell.setModel(row);
            cell.resize(375, height);
            cell.show();
            QApplication::processEvents();
            // Translates a child's place into the cell's coordinates. The labels and the picture
            // slot have different parents, so their own positions cannot be compared directly.
            const auto frame = [&cell](const QWidget* w) {
                return QRect(w->mapTo(&cell, QPoint(0, 0)), w->size());
            };
            const QLabel* text = cell.titleLabel();
            // heightForWidth is the height the wrapped text needs at the label's width; a smaller
            // label would cut a line.
            EXPECT_GE(text->height(), text->heightForWidth(text->width()));
            EXPECT_GE(frame(text).top(), frame(cell.classNameLabel()).bottom());
            if (pictures) {
                const auto* slot = testsupport::child<QWidget*>(cell.image_View(), "imageSlot_0");
                EXPECT_LT(frame(text).bottom(), frame(slot).top());
                EXPECT_LT(frame(slot).bottom(), height);
            } else {
                EXPECT_LT(frame(text).bottom(), height);
            }
        }
        // Ends the requests of this identity's rows before the next round logs another one in.
        ASSERT_TRUE(waitUntil(requestsIdle));
    }
}

// The short time is the part from the month to the minute, eleven characters from the fifth on,
// with a space for "T". Shorter input gives what there is of that part: "2016-05-04T08" gives
// "05-04 08", and "2016", which ends before the month, gives "".
TEST_F(HomeworkTest, ShortTimesShowWhatThereIs)
{
    const struct {
        const char* plan;
        const char* shown;
    } cases[] = {{"2016-05-04T08:30:00", "05-04 08:30"},
                 {"2016-05-04 08:30:00", "05-04 08:30"},
                 {"2016-05-04T08", "05-04 08"},
                 {"2016", ""},
                 {"", ""}};
    for (const auto& c : cases) {
        EXPECT_EQ(HomeworkRowCell::shortTime(c.plan), c.shown) << c.plan;
    }
}

// Chooses a class, a subject and the calendar's month in the filter and follows them into two
// requests: the month's marks and the list. Afterwards the filter is opened again and left by
// back, which must not disturb the one in force.
TEST_F(HomeworkTest, TheFilterNarrowsTheListToOneClassAndSubjectAndMarksTheMonth)
{
    logInAs(QStringLiteral("teacher"), 0);
    HomeworkListScreen* list = openList();
    list->goFiltrateHomework();
    auto* filter = qobject_cast<HomeworkFilterScreen*>(nav->topViewController());
    ASSERT_TRUE(filter);
    ASSERT_TRUE(waitUntil([filter] { return !filter->subjectModelArr().isEmpty(); }));
    EXPECT_EQ(filter->header_text_arr().size(), 3);
    // The subject area is see-through over the form, so Qt paints what lies under it; and the
    // "全选" box has its box.
    QApplication::processEvents();
    TableViewCell* subjects = filter->tableView()->cellForRow(IndexPath{0, 0});
    ASSERT_TRUE(subjects);
    EXPECT_FALSE(subjects->testAttribute(Qt::WA_OpaquePaintEvent));
    // Kept for the second visit, where the subjects are known from the start and their row must
    // come out at the same height.
    const int subjectsHeight = subjects->height();
    auto* selectAll = filter->findChild<Button*>(QStringLiteral("selectAllButton"));
    ASSERT_TRUE(selectAll);
    EXPECT_FALSE(selectAll->imageForState(Button::ControlState::Normal).isNull());
    EXPECT_FALSE(selectAll->imageForState(Button::ControlState::Selected).isNull());
    // Stands for the class chooser's report; the subject is written straight into the filter's
    // model, so the table has to be reloaded to show it.
    filter->publishHomeworkSelectClass(nullptr, {}, QStringLiteral("一年级(1)班"),
                                       QStringLiteral("101"), {});
    filter->select_model()->select_subjectIDs = QStringLiteral("2,");
    filter->tableView()->reloadData();
    QApplication::processEvents();
    // Row 0 of section 2 is the one that opens the calendar.
    filter->didSelectRow(filter->tableView(), IndexPath{2, 0});
    ASSERT_TRUE(filter->calendar());
    ASSERT_TRUE(waitUntil(requestsIdle));
    // The marks are asked for with the class and subject chosen in the form although the filter is
    // not confirmed yet. The day of the month is written as 1 without a leading zero, hence the
    // check for "-1".
    const QVariantMap month = lastContext(5, 6);
    EXPECT_EQ(month.value("class_id").toString(), "101");
    EXPECT_EQ(month.value("study_ids").toString(), "2,");
    EXPECT_TRUE(month.value("date").toString().endsWith("-1"));
    filter->navBarButtonItemAction(filter->backBtnItem()); // closes the calendar only
    EXPECT_EQ(nav->topViewController(), filter);
    filter->navBarButtonItemAction(filter->rightBtnItem());
    ASSERT_TRUE(waitUntil([&] { return nav->topViewController() == list; }));
    // The list loads by itself after the filter is confirmed. The class id is waited for, as the
    // last list request is still the unfiltered one until the new one has gone.
    ASSERT_TRUE(waitUntil([&] { return lastContext(5, 2).value("class_ids") == "101"; }));
    ASSERT_TRUE(waitUntil(requestsIdle));
    EXPECT_EQ(lastContext(5, 2).value("study_ids").toString(), "2,");
    ASSERT_FALSE(list->dataSource().isEmpty());
    for (const auto& m : list->dataSource()) {
        EXPECT_EQ(m->classIDs, "101");
        EXPECT_EQ(m->study_names, "数学");
    }

    // Opening the filter again shows an empty form; leaving it by back keeps the filter in
    // force, so a pull still asks for that class and subject.
    list->goFiltrateHomework();
    auto* again = qobject_cast<HomeworkFilterScreen*>(nav->topViewController());
    ASSERT_TRUE(again);
    // Its subjects, known by now, fill their row as they did the first time: no empty band
    // below them.
    QApplication::processEvents();
    TableViewCell* subjectsAgain = again->tableView()->cellForRow(IndexPath{0, 0});
    ASSERT_TRUE(subjectsAgain);
    EXPECT_EQ(subjectsAgain->height(), subjectsHeight);
    EXPECT_TRUE(again->select_model()->select_classIDs.isEmpty());
    EXPECT_EQ(again->select_model()->select_date, "选择时间");
    again->navBarButtonItemAction(again->backBtnItem());
    ASSERT_TRUE(waitUntil([&] { return nav->topViewController() == list && requestsIdle(); }));
    // The second form was left without a choice, and the pull must still send the first form's
    // class and subject: the empty model of the second form must not have replaced them.
    list->networkReload();
    ASSERT_TRUE(waitUntil(requestsIdle));
    EXPECT_EQ(lastContext(5, 2).value("class_ids").toString(), "101");
    EXPECT_EQ(lastContext(5, 2).value("study_ids").toString(), "2,");
}

// Goes from the list's menu to the class hub, opens a grade, taps its class and picks a marked
// day. The hub opens with its grades folded, so a section has no rows until its header is tapped.
TEST_F(HomeworkTest, TheClassHubOpensAClassesHomeworkDayUnderItsMarkedMonth)
{
    logInAs(QStringLiteral("teacher"), 0);
    // Reached from the homework list's menu.
    HomeworkListScreen* list = openList();
    list->navBarButtonItemAction(list->rightBtnItem());
    ASSERT_TRUE(list->teacher_search_view());
    list->teacher_search_view()->daysButton()->click();
    auto* hub = qobject_cast<ClassHubScreen*>(nav->topViewController());
    ASSERT_TRUE(hub);
    EXPECT_EQ(hub->type(), 0);
    ASSERT_TRUE(waitUntil([hub] { return !hub->mainDataSource().isEmpty() && requestsIdle(); }));
    ASSERT_EQ(hub->mainDataSource().size(), 2); // two grades, closed
    EXPECT_EQ(hub->tableView()->numberOfRows(0), 0);
    // Finds the grade's header as it is now. A reload makes a new header while an older one may
    // still be among the hub's children, so hidden ones are passed over, and the header is looked
    // up again at each use instead of being kept in a pointer.
    const auto header = [hub] {
        for (auto* h : hub->findChildren<GradeCheckHeaderView*>(QStringLiteral("gradeHeader_0"))) {
            if (h->isVisible()) {
                return h;
            }
        }
        // The cast gives both returns of the lambda the same type; a bare nullptr would not match
        // the pointer deduced from the first.
        return static_cast<GradeCheckHeaderView*>(nullptr);
    };
    ASSERT_TRUE(waitUntil([&] { return header() != nullptr; }));
    testsupport::tap(header());
    ASSERT_EQ(hub->tableView()->numberOfRows(0), 1);
    // The reload made the grade's header again: the new one turns its arrow down.
    ASSERT_TRUE(header());
    EXPECT_TRUE(header()->isArrowTurning());
    // The header is checked for null again inside the wait, since events run between two tries and
    // may replace it.
    ASSERT_TRUE(waitUntil([&] { return header() && header()->arrowAngle() == 90; }));
    // Closed again, the two grades are still a list: no no-data picture over them.
    hub->openOrCloseSection(0);
    // isHidden tells whether the picture was hidden itself, whatever its parents show. A folded
    // grade has no rows but is still content, so the picture for an empty list must stay away.
    EXPECT_TRUE(hub->findChild<QWidget*>(QStringLiteral("noDataImageView"))->isHidden());
    hub->openOrCloseSection(0);
    QApplication::processEvents();
    // Answers whether the cell of a class shows its sign as ticked, and false when the row has no
    // cell at the moment.
    const auto tickOf = [hub](int section, int row) {
        TableViewCell* cell = hub->tableView()->cellForRow(IndexPath{section, row});
        auto* box = cell ? cell->findChild<Button*>(QStringLiteral("signButton")) : nullptr;
        return box && box->isSelected();
    };
    EXPECT_FALSE(tickOf(0, 0));
    hub->didSelectRow(hub->tableView(), IndexPath{0, 0});
    auto* day = qobject_cast<HomeworkDayScreen*>(nav->topViewController());
    ASSERT_TRUE(day);
    EXPECT_TRUE(tickOf(0, 0)); // the class tapped is ticked when the teacher comes back
    EXPECT_EQ(day->Teacher_ClassID(), 101);
    EXPECT_EQ(day->className(), "一年级(1)班");
    ASSERT_TRUE(waitUntil([day] { return !day->homeWork_array().isEmpty() && requestsIdle(); }));
    // The day screen loads the marks of the month for the class it was opened with; the id goes as
    // class_id here, not as the list's class_ids.
    EXPECT_EQ(lastContext(5, 6).value("class_id").toInt(), 101);
    EXPECT_TRUE(day->calendarBackgroundView());

    // Picking a marked day lists that day's homework of the class and closes the calendar.
    const QString marked = day->homeWork_array().first();
    // A day taken from the marks surely has homework, so the wait for a filled list can end. The
    // list's arrival, not the tap, closes the calendar.
    day->calendarSelectDate(day->calendar(), marked);
    ASSERT_TRUE(
        waitUntil([day] { return !day->homeworkModel_array().isEmpty() && requestsIdle(); }));
    EXPECT_FALSE(day->calendarBackgroundView());
    EXPECT_EQ(day->dateLabel()->text(), marked);
    for (const HomeworkModel& m : day->homeworkModel_array()) {
        EXPECT_TRUE(m.plan_time.startsWith(marked));
    }
    const QVariantMap c = lastContext(5, 2);
    EXPECT_EQ(c.value("class_id").toInt(), 101);
    // The day goes to the service as its first moment, midnight, the same form listContext gives a
    // chosen day.
    EXPECT_EQ(c.value("time_begin").toString(), marked + " 00:00:00");
}

// A homework published, changed and deleted through the list's "作业日历" (a class's day and the
// day's publisher) is listed as the service holds it when the teacher comes back, without a pull.
TEST_F(HomeworkTest, WritesThroughTheListsDaysShowInTheListWhenItShowsAgain)
{
    // One list stays open underneath while a homework is published, changed and deleted on the day
    // screen above it. After each return the test just waits: a list that did not load again by
    // itself would run into the timeout.
    logInAs(QStringLiteral("teacher"), 0);
    HomeworkListScreen* list = openList();
    // The class's day opened from the list's menu, the action made there, and back twice.
    const auto throughDays = [&](const std::function<void(HomeworkDayScreen*)>& act) {
        list->navBarButtonItemAction(list->rightBtnItem());
        list->teacher_search_view()->daysButton()->click();
        auto* hub = qobject_cast<ClassHubScreen*>(nav->topViewController());
        ASSERT_TRUE(hub);
        ASSERT_TRUE(
            waitUntil([hub] { return !hub->mainDataSource().isEmpty() && requestsIdle(); }));
        hub->didSelectRow(hub->tableView(), IndexPath{0, 0});
        auto* day = qobject_cast<HomeworkDayScreen*>(nav->topViewController());
        ASSERT_TRUE(day);
        ASSERT_TRUE(waitUntil(requestsIdle));
        // The macro carries a fatal failure inside act out of this lambda, so the walk back is not
        // attempted after it.
        ASSERT_NO_FATAL_FAILURE(act(day));
        ASSERT_EQ(nav->topViewController(), day);
        testsupport::tap(day->backBtnItem());
        ASSERT_TRUE(waitUntil([&] { return nav->topViewController() == hub; }));
        testsupport::tap(hub->backBtnItem());
        ASSERT_TRUE(waitUntil([&] { return nav->topViewController() == list; }));
    };
    // Looks the text up in the rows the open list holds now, unlike listedId, which would open
    // another list with its own fresh load and hide what is tested.
    const auto listed = [list](const QString& text) {
        for (const auto& m : list->dataSource()) {
            if (m->context == text) {
                return m->homework_id;
            }
        }
        return QString();
    };
    // Sent from the publisher as the teacher fills it in: the text typed anew, maths chosen
    // where no subject is yet.
    const auto send = [&](HomeworkPublishScreen* publisher, const QString& text) {
        // A new homework has no subject yet, so the panel is opened and confirmed first. A loaded
        // one brings its subjects, and this step is passed over.
        if (publisher->subjectIDs().isEmpty()) {
            publisher->chooseSubjects();
            SharedSubjectsView* subjects = publisher->subjectView();
            ASSERT_TRUE(subjects);
            ASSERT_TRUE(waitUntil([subjects] { return !subjects->boxes().isEmpty(); }));
            testsupport::found(subjects->findChild<QCheckBox*>("subject_2"), "maths")
                ->setChecked(true);
            publisher->navBarButtonItemAction(publisher->rightBtnItem()); // confirms the panel
        }
        testsupport::tapAndRetype(publisher->textView(), text);
        testsupport::tap(publisher->rightBtnItem());
        ASSERT_TRUE(waitUntil([&] { return nav->topViewController() != publisher; }));
    };
    const QString published = QStringLiteral("班级日程里布置的作业");
    const QString changed = QStringLiteral("班级日程里改过的作业");

    ASSERT_NO_FATAL_FAILURE(throughDays([&](HomeworkDayScreen* day) {
        day->publishHomework();
        auto* publisher = qobject_cast<HomeworkPublishScreen*>(nav->topViewController());
        ASSERT_TRUE(publisher);
        send(publisher, published);
    }));
    ASSERT_TRUE(waitUntil([&] { return !listed(published).isEmpty() && requestsIdle(); }))
        << "the published homework is listed";
    const QString id = listed(published);

    ASSERT_NO_FATAL_FAILURE(throughDays([&](HomeworkDayScreen* day) {
        RowActionButton edit;
        edit.type = 1;
        edit.homework_id = id;
        day->deleteOrEditHomeworkWithButton(&edit);
        auto* publisher = qobject_cast<HomeworkPublishScreen*>(nav->topViewController());
        ASSERT_TRUE(publisher);
        // The stored text has to be in the box before it is typed over, as a homework arriving
        // later would overwrite the new text.
        ASSERT_TRUE(waitUntil([publisher, published] {
            return publisher->textView()->toPlainText() == published && requestsIdle();
        }));
        send(publisher, changed);
    }));
    // The same id under the new text shows that the row was changed and not replaced by a second
    // homework.
    ASSERT_TRUE(waitUntil([&] { return listed(changed) == id && requestsIdle(); }))
        << "the change is listed";

    ASSERT_NO_FATAL_FAILURE(throughDays([&](HomeworkDayScreen* day) {
        // Calls the delete itself and passes over the question before it, which the tests of the
        // delete buttons cover.
        day->networkWithDeleHomeworkWithHomeworkID(id);
        ASSERT_TRUE(waitUntil([&] {
            for (const HomeworkModel& m : day->homeworkModel_array()) {
                // The day's rows carry as mes_send_id the id the list knows as homework_id.
                if (m.mes_send_id == id) {
                    return false;
                }
            }
            return requestsIdle();
        }));
    }));
    EXPECT_TRUE(waitUntil([&] { return listed(changed).isEmpty() && requestsIdle(); }))
        << "the deleted homework is no longer listed";
}

TEST_F(HomeworkTest, AParentsDayScreenShowsTheChildsHomeworkAndMarks)
{
    // A parent sets no class: the day screen takes the child from the logged-in identity. The list
    // it asks for has another command than the teacher's, with the bare day as get_date and 1000
    // rows asked for, where the teacher's list asks for 10.
    logInAs(QStringLiteral("parent"), 1);
    // Reached from the homework list's "日历", next to its filter.
    openList();
    auto* days = nav->navigationBar()->findChild<QToolButton*>(QStringLiteral("homeworkDaysItem"));
    ASSERT_TRUE(days);
    days->click();
    auto* day = qobject_cast<HomeworkDayScreen*>(nav->topViewController());
    ASSERT_TRUE(day);
    ASSERT_TRUE(waitUntil([day] { return !day->homeWork_array().isEmpty() && requestsIdle(); }));
    const QString marked = day->homeWork_array().last();
    day->calendarSelectDate(day->calendar(), marked);
    ASSERT_TRUE(
        waitUntil([day] { return !day->homeworkModel_array().isEmpty() && requestsIdle(); }));
    EXPECT_EQ(lastContext(5, 1).value("get_date").toString(), marked);
    EXPECT_EQ(lastContext(5, 1).value("pagesize").toInt(), 1000);
}

TEST_F(HomeworkTest, TheDayScreensPublisherSendsTheCommonSubjectAndTheDayListShowsIt)
{
    // Publishes from a class's day: the class is filled in by the day screen, the subject comes
    // from the panel, and the missing subject is caught before anything is sent. The day's list
    // must then show the homework without being asked to.
    logInAs(QStringLiteral("teacher"), 0);
    auto* day = qobject_cast<HomeworkDayScreen*>(Storyboard::instantiate(
        HomeworkDayScreen::storyboardName(), HomeworkDayScreen::identifier()));
    day->setClassName(QStringLiteral("一年级(1)班"));
    day->setClass_id(QStringLiteral("101"));
    day->setTeacher_ClassID(101);
    nav->pushViewController(day, false);
    ASSERT_TRUE(waitUntil(requestsIdle));
    day->publishHomework();
    auto* publisher = qobject_cast<HomeworkPublishScreen*>(nav->topViewController());
    ASSERT_TRUE(publisher);
    // The day screen's class id "101" reaches the publisher with a trailing comma, the form the
    // chooser would give it.
    EXPECT_EQ(publisher->classids(), "101,");
    EXPECT_EQ(publisher->classNames(), "一年级(1)班");

    // Pressed without a subject on purpose. The form's check stops the press with a message and
    // the screen stays open for the steps below.
    publisher->navBarButtonItemAction(publisher->rightBtnItem());
    ASSERT_TRUE(waitUntil([] { return alertShows(QStringLiteral("请至少选择一门课程")); }));

    publisher->chooseSubjects();
    SharedSubjectsView* subjects = publisher->subjectView();
    ASSERT_TRUE(subjects);
    ASSERT_TRUE(waitUntil([subjects] { return !subjects->boxes().isEmpty(); }));
    auto* maths = subjects->findChild<QCheckBox*>("subject_2");
    ASSERT_TRUE(maths);
    // Sets the box's state directly; the panel has to hear of it as of a click, or "2," would be
    // missing below.
    maths->setChecked(true);
    publisher->navBarButtonItemAction(publisher->rightBtnItem()); // confirms the panel
    EXPECT_EQ(publisher->subjectIDs(), "2,");
    EXPECT_EQ(publisher->subjectNames(), "数学");
    // Typed after a tap into the text box, as a teacher does.
    testsupport::tapAndType(publisher->textView(), QStringLiteral("班级日程里布置的作业"));
    // A return ends the editing and puts no line break in.
    testsupport::typeKey(publisher->textView(), Qt::Key_Return);
    EXPECT_FALSE(publisher->textView()->hasFocus());
    // Tomorrow: the planned moment is in the future whenever the test runs.
    publisher->setDate(QDate::currentDate().addDays(1).toString("yyyy-MM-dd"));
    // Read from the form before the press, since the form closes after it. The request has to
    // carry exactly the day and time that were shown.
    const QString planned = publisher->date() + " " + publisher->time();
    server.clearRecords();
    publisher->navBarButtonItemAction(publisher->rightBtnItem()); // the screen closes and goes
    EXPECT_FALSE(publisher->backBtnItem()->isEnabled());
    // Enters the press below the button's own handler, so that the second send is held off by the
    // flow and not merely by a button that takes no more clicks.
    publisher->pressProcess(); // a second press while the first is on its way
    ASSERT_TRUE(waitUntil([&] { return nav->topViewController() == day; }));
    waitForRequests();
    EXPECT_EQ(count(5, 5), 1);
    const QVariantMap sentContext = lastContext(5, 5);
    EXPECT_EQ(sentContext.value("class_ids").toString(), "101");
    EXPECT_EQ(sentContext.value("study_ids").toString(), "2");
    EXPECT_EQ(sentContext.value("plan_time").toString(), planned);
    EXPECT_EQ(sentContext.value("context").toString(), "班级日程里布置的作业");
    ASSERT_TRUE(waitUntil([day] {
        for (const HomeworkModel& m : day->homeworkModel_array()) {
            if (m.context == QStringLiteral("班级日程里布置的作业")) {
                return true;
            }
        }
        return false;
    }));
}

// The publisher asks for the school's subjects again on each visit from a class's day: a
// subject the school has added since the last visit is offered. Reopening the panel on one
// visit asks nothing more.
TEST_F(HomeworkTest, ASubjectTheSchoolAddsIsOfferedAfterTheDayScreenIsLeft)
{
    // The panel offers a subject when the class has it and the school names it. Subject 9 meets
    // the first condition from the start and the second from the handler's change on, so its
    // appearance shows that the school's list was asked for again.
    logInAs(QStringLiteral("teacher"), 0);
    // Class 101 has subject 9 too, which the school does not list yet.
    server.setHandler(5, 8, [](const QVariantMap&) {
        return sandbox::SandboxServer::listContext(
            {QVariantMap{{"class_id", "101"}, {"study_ids", "1,2,9,"}}});
    });
    auto* day = qobject_cast<HomeworkDayScreen*>(Storyboard::instantiate(
        HomeworkDayScreen::storyboardName(), HomeworkDayScreen::identifier()));
    day->setClassName(QStringLiteral("一年级(1)班"));
    day->setClass_id(QStringLiteral("101"));
    day->setTeacher_ClassID(101);
    nav->pushViewController(day, false);
    ASSERT_TRUE(waitUntil(requestsIdle));

    // The panel's subjects on a visit to the publisher, opened from the day screen.
    const auto offered = [this, day] {
        day->publishHomework();
        auto* publisher = testsupport::found(
            qobject_cast<HomeworkPublishScreen*>(nav->topViewController()), "publisher");
        EXPECT_TRUE(waitUntil([day] { return !day->isVisible() && requestsIdle(); }));
        publisher->chooseSubjects();
        SharedSubjectsView* panel = testsupport::found(publisher->subjectView(), "subject panel");
        EXPECT_TRUE(waitUntil([panel] { return !panel->boxes().isEmpty() && requestsIdle(); }));
        QStringList names;
        for (const SubjectModel& s : panel->dataSource()) {
            names << s.study_name;
        }
        return std::pair{publisher, names};
    };
    const auto [firstVisit, firstNames] = offered();
    // Copied to a plain variable because the wait below captures it in a lambda, which C++17 does
    // not allow for the name of a structured binding.
    HomeworkPublishScreen* publisher = firstVisit;
    EXPECT_EQ(firstNames, (QStringList{"语文", "数学"}));
    EXPECT_EQ(count(3, 18), 1);
    publisher->navBarButtonItemAction(publisher->rightBtnItem()); // confirms the panel
    publisher->chooseSubjects();
    ASSERT_TRUE(waitUntil(
        [publisher] { return publisher->subjectView()->boxes().size() == 2 && requestsIdle(); }));
    // Confirming the panel and opening it again within the visit leaves the count at one: the
    // names are kept for as long as the publisher is.
    EXPECT_EQ(count(3, 18), 1);

    // The school adds subject 9 while the teacher is away from the day screen.
    const sandbox::SandboxServer::Handler schoolSubjects = server.handler(3, 18);
    server.setHandler(3, 18, [schoolSubjects](const QVariantMap& request) {
        QVariantMap reply = schoolSubjects(request);
        const QString key = QString::fromLatin1(sandbox::SandboxServer::kListContextKey);
        QVariantList list = reply.value(key).toList();
        // Adds the ninth subject to what the regular handler answers, so the other names stay as
        // they are.
        list << QVariantMap{{"study_id", 9}, {"study_name", "科学"}};
        reply.insert(key, list);
        return reply;
    });
    nav->popViewController(false);
    ASSERT_TRUE(
        waitUntil([this, day] { return nav->topViewController() == day && requestsIdle(); }));
    // The second visit opens a new publisher, which asks the school again and so finds 科学 for the
    // id 9 the class already had.
    EXPECT_EQ(offered().second, (QStringList{"语文", "数学", "科学"}));
    EXPECT_EQ(count(3, 18), 2);
}

// A stored homework of one class, whose id is short ("101"), opens with its class named, so
// choosing that class again keeps its subjects.
TEST_F(HomeworkTest, AOneClassHomeworkOpensWithItsClassNamedAndTheSameClassKeepsItsSubjects)
{
    // Publishes for class 101 and opens the homework from its id. The chooser is then confirmed
    // without touching anything: it has to come up with the stored class checked, and handing the
    // same class back must not reset the subjects.
    logInAs(QStringLiteral("teacher"), 0);
    const QString text = QStringLiteral("一个班的作业");
    ASSERT_TRUE(publish(false, {}, text, QStringLiteral("101"), QStringLiteral("2")).isDone());
    const QString id = listedId(text);
    ASSERT_FALSE(id.isEmpty());
    auto* publisher = openPublisherOn(id);
    // The name is put together from the loaded classes, with a blank between grade and class. It
    // arrives later than the homework, so it is what the wait looks for.
    ASSERT_TRUE(waitUntil([publisher] {
        return publisher->classNames() == QStringLiteral("一年级 (1)班") && requestsIdle();
    }));
    EXPECT_EQ(publisher->subjectNames(), "数学");

    publisher->chooseClasses();
    auto* chooser = testsupport::found(
        qobject_cast<ComposeClassChooserScreen*>(nav->topViewController()), "class chooser");
    ASSERT_TRUE(waitUntil([chooser] { return chooser->tableHeader() != nullptr; }));
    chooser->navBarButtonItemAction(chooser->rightBtnItem());
    ASSERT_EQ(nav->topViewController(), publisher);
    EXPECT_EQ(publisher->classNames(), "一年级 (1)班");
    // Still "2" without a comma, as the stored homework gave it: keeping the subjects means
    // leaving the string untouched.
    EXPECT_EQ(publisher->subjectIDs(), "2");
    EXPECT_EQ(publisher->subjectNames(), "数学");
}

// The same class chosen again keeps the subjects, however the opener wrote its name; other
// classes drop them.
TEST_F(HomeworkTest, ChoosingTheSameClassAgainKeepsTheSubjectsAndOtherClassesDropThem)
{
    // The publisher compares the class ids, not the names: the day screen writes "一年级(1)班" and the
    // chooser "一年级 (1)班", yet both mean "101". A comparison by name would drop the subjects here.
    logInAs(QStringLiteral("teacher"), 0);
    auto* publisher = qobject_cast<HomeworkPublishScreen*>(Storyboard::instantiate(
        HomeworkPublishScreen::storyboardName(), HomeworkPublishScreen::identifier()));
    publisher->setClass_name(QStringLiteral("一年级(1)班")); // as the day screen writes it
    publisher->setClass_id(QStringLiteral("101,"));
    nav->pushViewController(publisher, false);
    publisher->takeSubjects(QStringLiteral("数学"), QStringLiteral("2,"));

    publisher->chooseClasses();
    auto* chooser = testsupport::found(
        qobject_cast<ComposeClassChooserScreen*>(nav->topViewController()), "class chooser");
    ASSERT_TRUE(waitUntil([chooser] { return chooser->tableHeader() != nullptr; }));
    chooser->navBarButtonItemAction(chooser->rightBtnItem());
    ASSERT_EQ(nav->topViewController(), publisher);
    EXPECT_EQ(publisher->classNames(), "一年级 (1)班");
    EXPECT_EQ(publisher->subjectIDs(), "2,");
    EXPECT_EQ(publisher->subjectNames(), "数学");

    ASSERT_NO_FATAL_FAILURE(chooseEveryClass([publisher] { publisher->chooseClasses(); }));
    // With every class chosen the subjects of one class may not fit, so the ids are emptied and
    // the name goes back to its prompt.
    EXPECT_EQ(publisher->subjectIDs(), "");
    EXPECT_EQ(publisher->subjectNames(), "请选择科目");
}

// Both publishers share the compose screen's loader: a failed school-subject list answers a
// failure instead of leaving the chooser waiting.
TEST_F(HomeworkTest, CommonSubjectsAnswerAFailureWhenTheSchoolsSubjectsFail)
{
    // The classes' subjects come normally and the school's list is refused. As the names come from
    // the school, nothing can be offered, and the callback has to be called with false for the
    // panel to stop waiting.
    logInAs(QStringLiteral("teacher"), 0);
    server.setHandler(3, 18, [](const QVariantMap&) { return QVariantMap{{"res", 0}}; });
    bool answered = false;
    bool ok = true;
    HomeworkRequests::homework_network_subjectWithClassIDs(
        nullptr, QStringLiteral("101,"), [&](bool loaded, const HomeworkRequests::Models&) {
            answered = true;
            ok = loaded;
        });
    ASSERT_TRUE(waitUntil([&] { return answered; }));
    EXPECT_TRUE(sent(3, 18));
    EXPECT_FALSE(ok);
}

// Both homework publishers after a lost answer: told as unknown, then the teacher's homework
// of the day is asked before the homework goes again.
TEST_F(HomeworkTest, AHomeworkWhoseAnswerWasLostIsLookedForBeforeItGoesAgain)
{
    // Hands both publishers to the shared check for lost answers. An entry names the write,
    // command 5 with 5, and the look-up expected before a second send, 5 with 2, followed by the
    // functions that open the filled form and press it; the compose entry adds one that tells
    // whether the homework is listed.
    logInAs(QStringLiteral("teacher"), 0);
    int made = 0;
    QString last;
    // A new text at each call, kept in last, so that a look-up cannot take the homework of an
    // earlier opening for the one just sent.
    const auto unique = [&made, &last] {
        last = QStringLiteral("背诵课文第%1段").arg(++made);
        return last;
    };
    // Guarded, because popping to the root at the next opening removes the list it points to.
    QPointer<HomeworkListScreen> list;
    lostanswers::expectLookedUpBeforeSentAgain(
        server,
        {{"compose (homework)", 5, 5, 5, 2,
          [&] {
              nav->popToRootViewController(false);
              // Over the homework list, which hears of the homework published.
              list = openList();
              auto* compose = qobject_cast<ComposeScreen*>(Storyboard::instantiate(
                  ComposeScreen::storyboardName(), ComposeScreen::identifier()));
              compose->setControllerType(1);
              compose->setDelegate(list);
              nav->pushViewController(compose, false);
              compose->publishHomeworkSelectClass(nullptr, {}, QStringLiteral("一年级(1)班"),
                                                  QStringLiteral("101,"), {});
              compose->takeSubjects(QStringLiteral("1,"), QStringLiteral("语文"));
              QApplication::processEvents();
              testsupport::tapAndType(compose->contextView(), unique());
              return compose->writeFlow();
          },
          [&] {
              // Does nothing when the form is no longer on top: the look-up may have found the
              // homework and closed it, and a press must then not reach another screen.
              if (auto* compose = qobject_cast<ComposeScreen*>(nav->topViewController())) {
                  compose->navBarButtonItemAction(compose->rightBtnItem());
              }
          },
          [&] {
              // True once the form has closed onto the list and the list, which is its delegate,
              // shows the homework last written.
              if (!list || nav->topViewController() != list) {
                  return false;
              }
              for (const auto& m : list->dataSource()) {
                  if (m->context == last) {
                      return true;
                  }
              }
              return false;
          }},
         {"homework publisher", 5, 5, 5, 2,
          [&] {
              nav->popToRootViewController(false);
              auto* publisher = qobject_cast<HomeworkPublishScreen*>(Storyboard::instantiate(
                  HomeworkPublishScreen::storyboardName(), HomeworkPublishScreen::identifier()));
              publisher->setClass_name(QStringLiteral("一年级(1)班"));
              publisher->setClass_id(QStringLiteral("101,"));
              nav->pushViewController(publisher, false);
              publisher->chooseSubjects();
              SharedSubjectsView* subjects =
                  testsupport::found(publisher->subjectView(), "subject panel");
              EXPECT_TRUE(waitUntil([subjects] { return !subjects->boxes().isEmpty(); }));
              auto* maths = testsupport::child<QCheckBox*>(subjects, "subject_2");
              screentest::click(maths, QPoint(8, maths->height() / 2));
              publisher->navBarButtonItemAction(publisher->rightBtnItem()); // confirms the panel
              testsupport::tapAndType(publisher->textView(), unique());
              publisher->setDate(QDate::currentDate().addDays(1).toString("yyyy-MM-dd"));
              return publisher->writeFlow();
          },
          [&] {
              if (auto* publisher =
                      qobject_cast<HomeworkPublishScreen*>(nav->topViewController())) {
                  publisher->navBarButtonItemAction(publisher->rightBtnItem());
              }
          }}},
        lostanswers::alertPresenterFixture([] { waitForRequests(); }));
}

// After a lost answer a listed homework is taken for the lost one only under its text, time,
// classes and subjects: the same text set for another class or subject is another homework,
// and taking it would leave the lost one unsent.
TEST_F(HomeworkTest, TheLookUpTakesOnlyTheHomeworkOfItsOwnClassesAndSubjects)
{
    // One homework is stored for both classes and two subjects, and the look-up is asked for it
    // and for near misses of it. Order and trailing commas do not count: "201,101," matches
    // "101,201". Leaving one class or one subject out, or another text, does not match.
    logInAs(QStringLiteral("teacher"), 0);
    const QString plan = QStringLiteral("2030-01-02 09:15:00");
    const QString text = QStringLiteral("两班同一份作业");
    ASSERT_TRUE(publish(false, {}, text, QStringLiteral("101,201"), QStringLiteral("1,2"), {}, plan)
                    .isDone());
    struct Case {
        const char* classes;
        const char* subjects;
        const char* text;
        WriteFlow::Found found;
    };
    const Case cases[] = {
        {"201,101,", "2,1,", "两班同一份作业", WriteFlow::Found::Yes},
        {" ", "1,2", "两班同一份作业", WriteFlow::Found::Yes}, // every class, by id as it went
        {"101", "1,2", "两班同一份作业", WriteFlow::Found::No},
        {"101,201", "1", "两班同一份作业", WriteFlow::Found::No},
        {"101,201", "1,2", "另一份作业", WriteFlow::Found::No},
    };
    QObject owner;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.classes) + " / " + c.subjects + " / " + c.text);
        // Optional so that the wait can tell an answer from none; Found::No is an answer too.
        std::optional<WriteFlow::Found> found;
        HomeworkRequests::findPublished(&owner, QString::fromUtf8(c.text),
                                        QString::fromUtf8(c.classes), QString::fromUtf8(c.subjects),
                                        plan, RecordSearch::Planned::Chosen, QDateTime(),
                                        [&found](WriteFlow::Found f) { found = f; });
        ASSERT_TRUE(waitUntil([&found] { return found.has_value(); }));
        EXPECT_EQ(*found, c.found);
    }
    // A list that leaves a row's subject ids out is matched on the rest.
    HomeworkRowModel row;
    row.context = text;
    row.plan_time = QStringLiteral("2030-01-02T09:15:00");
    row.classIDs = QStringLiteral("101,201");
    EXPECT_TRUE(HomeworkRequests::isPublished(row, text, QStringLiteral("101,201"),
                                              QStringLiteral("1,2"), plan));
}

// An edit that changes only the text keeps a homework planned for later at its time, in the
// compose screen of the homework list and in the publisher of a class's day alike; one whose
// time has passed goes out now.
TEST_F(HomeworkTest, AnEditKeepsAPlanStillAheadAndTakesNowForOneThatHasPassed)
{
    // Both forms edit one homework in turn, first with its plan in 2030 and then in 2020. A plan
    // ahead must come back unchanged, while one that has passed is replaced by the moment of the
    // press.
    logInAs(QStringLiteral("teacher"), 0);
    // Accepts a moment within three minutes of now, either way, since the press is made by the
    // form's own clock reading some time before this check. An unreadable string fails.
    const auto nearNow = [](const QString& sent, const char* format) {
        const QDateTime t = QDateTime::fromString(sent, QString::fromLatin1(format));
        return t.isValid() && qAbs(t.secsTo(QDateTime::currentDateTime())) < 180;
    };
    for (const bool ahead : {true, false}) {
        const QString plan =
            ahead ? QStringLiteral("2030-01-03 07:45:00") : QStringLiteral("2020-01-03 07:45:00");
        SCOPED_TRACE(plan.toStdString());
        const QString text = QStringLiteral("计划中的作业") + plan.left(4);
        ASSERT_TRUE(publish(false, {}, text, QStringLiteral("101"), QStringLiteral("1"), {}, plan)
                        .isDone());
        // The homework is found by its day, as a plan in 2020 or 2030 need not be on the first
        // page of the list.
        const QString id = plannedId(text, plan);
        ASSERT_FALSE(id.isEmpty());

        auto* compose = qobject_cast<ComposeScreen*>(
            Storyboard::instantiate(ComposeScreen::storyboardName(), ComposeScreen::identifier()));
        compose->setControllerType(1);
        compose->setPublishType(1);
        compose->setMes_id(id.toInt());
        nav->pushViewController(compose, false);
        ASSERT_TRUE(waitUntil([compose] {
            return compose->chooseGradeId() == QStringLiteral("101") && requestsIdle();
        }));
        // A future plan is shown in the form's third entry as stored; for a passed one the form's
        // display is left unchecked.
        if (ahead) {
            EXPECT_EQ(compose->filterArrays().at(2), plan);
        }
        compose->setInputContext(text + QStringLiteral("，改"));
        server.clearRecords();
        compose->navBarButtonItemAction(compose->rightBtnItem());
        ASSERT_TRUE(waitUntil([this] { return count(5, 4) == 1 && requestsIdle(); }));
        const QString composed = lastContext(5, 4).value("plan_time").toString();
        if (ahead) {
            EXPECT_EQ(composed, plan);
        } else {
            EXPECT_TRUE(nearNow(composed, "yyyy-MM-dd HH:mm:ss")) << composed.toStdString();
        }

        HomeworkPublishScreen* publisher = openPublisherOn(id);
        ASSERT_TRUE(waitUntil([publisher, text] {
            // The publisher opens on the homework as the compose screen has just changed it, so
            // the wait is for the text with its addition.
            return publisher->textView()->toPlainText() == text + QStringLiteral("，改") &&
                   requestsIdle();
        }));
        server.clearRecords();
        publisher->navBarButtonItemAction(publisher->rightBtnItem());
        ASSERT_TRUE(waitUntil([this] { return count(5, 4) == 1 && requestsIdle(); }));
        const QString published = lastContext(5, 4).value("plan_time").toString();
        if (ahead) {
            // The publisher sends the plan to the minute and the compose screen to the second: of
            // "2030-01-03 07:45:00" the first 16 characters are "2030-01-03 07:45". The two
            // formats passed to nearNow differ for the same reason.
            EXPECT_EQ(published, plan.left(16));
        } else {
            EXPECT_TRUE(nearNow(published, "yyyy-MM-dd HH:mm")) << published.toStdString();
        }
        nav->popToRootViewController(false);
    }
}

// Back after a send whose answer was lost: the homework or its change may be on the service,
// and leaving says so instead of that nothing was published.
TEST_F(HomeworkTest, BackAfterALostAnswerSaysTheHomeworkMayBeOnTheService)
{
    // Four forms, either screen with a new homework and with a change, are left twice: once before
    // sending and once after a send without an answer. The question must differ, as the second
    // time leaving may leave something behind on the service.
    logInAs(QStringLiteral("teacher"), 0);
    const QString stored = QStringLiteral("等着修改的作业");
    ASSERT_TRUE(publish(false, {}, stored, QStringLiteral("101"), QStringLiteral("1")).isDone());
    const QString id = listedId(stored);
    ASSERT_FALSE(id.isEmpty());
    nav->popToRootViewController(false);
    const QString unpublished = QStringLiteral("尚未发布，确认退出？");
    const QString unanswered = QStringLiteral("上次提交未收到答复，可能已经成功。确认退出？");

    struct Case {
        const char* screen;
        int command2;
        // Opens the screen with its form filled in.
        std::function<std::pair<FormScreen*, WriteFlow*>()> open;
    };
    // Opens the compose screen and fills it in after its requests have ended; filled in earlier, a
    // loaded homework could overwrite the fields. The answer is a pair of base pointers, so both
    // screens fit the same table.
    const auto compose = [this](int publishType, const QString& mesId) {
        auto* vc = qobject_cast<ComposeScreen*>(
            Storyboard::instantiate(ComposeScreen::storyboardName(), ComposeScreen::identifier()));
        vc->setControllerType(1);
        vc->setPublishType(publishType);
        vc->setMes_id(mesId.toInt());
        nav->pushViewController(vc, false);
        EXPECT_TRUE(waitUntil(requestsIdle));
        vc->publishHomeworkSelectClass(nullptr, {}, QStringLiteral("一年级(1)班"),
                                       QStringLiteral("101,"), {});
        vc->takeSubjects(QStringLiteral("1,"), QStringLiteral("语文"));
        vc->setInputContext(QStringLiteral("答复丢失的作业"));
        return std::pair<FormScreen*, WriteFlow*>(vc, vc->writeFlow());
    };
    const auto publisher = [this](bool modify, const QString& homeworkId) {
        auto* vc = qobject_cast<HomeworkPublishScreen*>(Storyboard::instantiate(
            HomeworkPublishScreen::storyboardName(), HomeworkPublishScreen::identifier()));
        if (modify) {
            vc->setHomework_ID(homeworkId);
            vc->setIsModifyHomework(true);
        }
        nav->pushViewController(vc, false);
        EXPECT_TRUE(waitUntil(requestsIdle));
        vc->publishHomeworkSelectClass(nullptr, {}, QStringLiteral("一年级(1)班"),
                                       QStringLiteral("101"), {});
        vc->takeSubjects(QStringLiteral("语文"), QStringLiteral("1,"));
        vc->textView()->setPlainText(QStringLiteral("答复丢失的作业"));
        vc->setDate(QDate::currentDate().addDays(1).toString("yyyy-MM-dd"));
        return std::pair<FormScreen*, WriteFlow*>(vc, vc->writeFlow());
    };
    const Case cases[] = {
        {"compose, new", 5, [&] { return compose(0, QString()); }},
        {"compose, change", 4, [&] { return compose(1, id); }},
        {"publisher, new", 5, [&] { return publisher(false, QString()); }},
        {"publisher, change", 4, [&] { return publisher(true, id); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        const auto opened = c.open();
        FormScreen* screen = opened.first;
        WriteFlow* flow = opened.second;
        ASSERT_TRUE(screen && flow);
        // Nothing has been sent so far, so the first question applies. Answering it with 0 keeps
        // the form open for the send.
        screen->navBarButtonItemAction(screen->backBtnItem());
        ASSERT_TRUE(waitUntil([&] { return alertShows(unpublished); }));
        tapAlertButton(unpublished, 0);

        const auto store = server.handler(5, c.command2);
        // The request is taken and not answered, so the wait runs out and the outcome stays
        // unknown. The regular handler is back before the form is left.
        server.setHandler(5, c.command2,
                          [](const QVariantMap&) { return sandbox::SandboxServer::noReply(); });
        screen->navBarButtonItemAction(screen->rightBtnItem());
        ASSERT_TRUE(waitUntil([flow] { return !flow->isInFlight(); }));
        waitForRequests();
        server.setHandler(5, c.command2, store);
        AlertPresenter::shareInstance().removeAllObject();

        screen->navBarButtonItemAction(screen->backBtnItem());
        ASSERT_TRUE(waitUntil([&] { return alertShows(unanswered); }));
        // The two questions exclude each other: telling the teacher that nothing was published
        // would be untrue for a write that may have been stored.
        EXPECT_FALSE(alertShows(unpublished));
        tapAlertButton(unanswered, 1);
        ASSERT_TRUE(waitUntil([&] { return nav->topViewController() != screen; }));
        AlertPresenter::shareInstance().removeAllObject();
        nav->popToRootViewController(false);
    }
}

// A picture added after a lost answer is part of the form as its text is: the late answer to the
// change sent without it does not close the form over it.
TEST_F(HomeworkTest, ALateAnswerClosesTheChangeOnlyWhileItsPicturesAreAsSent)
{
    // A stored homework is changed and the answer held past the reply wait; then either nothing
    // happens or a picture is added. In the first round the late answer closes the form, in the
    // second the form differs from what was sent and stays.
    logInAs(QStringLiteral("teacher"), 0);
    const QString stored = QStringLiteral("答复晚到的作业");
    ASSERT_TRUE(publish(false, {}, stored, QStringLiteral("101"), QStringLiteral("1")).isDone());
    const QString id = listedId(stored);
    ASSERT_FALSE(id.isEmpty());
    nav->popToRootViewController(false);
    const QString unknown = QStringLiteral("未收到答复，无法确认是否已提交成功");
    for (const bool pictureAdded : {false, true}) {
        SCOPED_TRACE(pictureAdded ? "a picture added since" : "nothing changed since");
        auto* vc = qobject_cast<ComposeScreen*>(
            Storyboard::instantiate(ComposeScreen::storyboardName(), ComposeScreen::identifier()));
        vc->setControllerType(1);
        vc->setPublishType(1);
        vc->setMes_id(id.toInt());
        nav->pushViewController(vc, false);
        ASSERT_TRUE(waitUntil(requestsIdle));
        ASSERT_TRUE(vc->addimage());
        vc->setInputContext(pictureAdded ? QStringLiteral("改后配图") : QStringLiteral("改后无图"));

        testsupport::HeldReply held(server, 5, 4);
        GateTransport::setTimeoutsForTesting(gateframes::kDefaultConnectTimeoutMs, 2000);
        vc->navBarButtonItemAction(vc->rightBtnItem());
        // Kept in a variable so that the default wait is restored before the assertion can return
        // from the test.
        const bool lost = waitUntil([&] { return alertShows(unknown); });
        GateTransport::setTimeoutsForTesting(gateframes::kDefaultConnectTimeoutMs,
                                             gateframes::kDefaultReplyTimeoutMs);
        ASSERT_TRUE(lost);
        AlertPresenter::shareInstance().removeAllObject();
        if (pictureAdded) {
            QImage picture(8, 8, QImage::Format_RGB32);
            picture.fill(Qt::red);
            vc->addimage()->imagePickerController(picture);
        }
        held.release();
        ASSERT_TRUE(waitUntil([&] { return held.count() == 1 && requestsIdle(); }));
        // The change that landed is no news over a newer one not yet sent.
        EXPECT_EQ(
            testsupport::alertWasShown(QStringLiteral("作业修改成功"), pictureAdded ? 500 : 15000),
            !pictureAdded);
        testsupport::processEventsFor(300);
        if (pictureAdded) {
            // The form is still open and the picture still in it. The write itself was not
            // repeated, as the count of held requests below shows.
            EXPECT_EQ(nav->topViewController(), vc) << "the added picture is still to be sent";
            EXPECT_EQ(vc->addimage()->imageArray().size(), 1);
        } else {
            EXPECT_TRUE(waitUntil([&] { return nav->topViewController() != vc; }));
        }
        EXPECT_EQ(held.count(), 1);
        AlertPresenter::shareInstance().removeAllObject();
        nav->popToRootViewController(false);
    }
}

TEST_F(HomeworkTest, ARefusedChangeOnThePublisherKeepsTheScreenAndItsBackButton)
{
    // No homework has this id, so nothing loads and the form is filled in by hand. The service
    // then refuses the change. Back is disabled while a write is under way and has to be enabled
    // again after a refusal, or the teacher could not leave.
    logInAs(QStringLiteral("teacher"), 0);
    auto* publisher = openPublisherOn(QStringLiteral("999999")); // no such homework
    ASSERT_TRUE(waitUntil(requestsIdle));
    publisher->publishHomeworkSelectClass(nullptr, {}, QStringLiteral("一班"),
                                          QStringLiteral("101"), {});
    publisher->takeSubjects(QStringLiteral("语文"), QStringLiteral("1,"));
    publisher->textView()->setPlainText(QStringLiteral("改不了的作业"));
    // Tomorrow: the planned moment is in the future whenever the test runs.
    publisher->setDate(QDate::currentDate().addDays(1).toString("yyyy-MM-dd"));
    publisher->navBarButtonItemAction(publisher->rightBtnItem());
    ASSERT_TRUE(waitUntil([] { return alertShows(QStringLiteral("作业修改失败")); }));
    ASSERT_TRUE(waitUntil(requestsIdle));
    EXPECT_EQ(nav->topViewController(), publisher);
    EXPECT_TRUE(publisher->backBtnItem()->isEnabled());
    EXPECT_FALSE(alertShows(QStringLiteral("作业修改成功")));
    EXPECT_EQ(lastContext(5, 4).value("id").toString(), "999999");
}

// Each message of the homework publisher in its form: its checks and its answers close by
// themselves, its sensitive-word question is a warning with "处理".
TEST_F(HomeworkTest, WriteMessagesHaveTheirTitlesButtonsAndKinds)
{
    using writemessages::Kind;
    const QString tip = QStringLiteral("提示");
    logInAs(QStringLiteral("teacher"), 0);
    // Opens a publisher and presses its right button. With an empty text the form is left wholly
    // empty, so the check for a class speaks first; otherwise class, subject, text and day are
    // given and the message depends on the text.
    const auto publisher = [this](const QString& text) {
        nav->popToRootViewController(false);
        auto* vc = qobject_cast<HomeworkPublishScreen*>(Storyboard::instantiate(
            HomeworkPublishScreen::storyboardName(), HomeworkPublishScreen::identifier()));
        nav->pushViewController(vc, false);
        waitUntil(requestsIdle);
        if (!text.isEmpty()) {
            vc->publishHomeworkSelectClass(nullptr, {}, QStringLiteral("一年级(1)班"),
                                           QStringLiteral("101"), {});
            vc->takeSubjects(QStringLiteral("数学"), QStringLiteral("2,"));
            vc->textView()->setPlainText(text);
            vc->setDate(QDate::currentDate().addDays(1).toString("yyyy-MM-dd"));
        }
        vc->navBarButtonItemAction(vc->rightBtnItem());
    };
    writemessages::expectWriteMessages({
        {"homework publisher",
         "no class",
         [&] { publisher(QString()); },
         {QStringLiteral("请至少选择一个班级"), tip, {}, Kind::ClosesItself}},
        {"homework publisher",
         "a text of blanks",
         [&] { publisher(QStringLiteral(" \n　")); },
         {QStringLiteral("请输入作业详情"), tip, {}, Kind::ClosesItself}},
        {"homework publisher",
         "a listed word in the text",
         [&] { publisher(QStringLiteral("不要用游戏外挂")); },
         {QStringLiteral("作业详情中存在敏感字，是否处理？"),
          QStringLiteral("警告"),
          {QStringLiteral("取消"), QStringLiteral("处理")},
          Kind::Question}},
        {"homework publisher",
         "published",
         [&] { publisher(QStringLiteral("读课文")); },
         {QStringLiteral("作业布置成功"), tip, {}, Kind::ClosesItself}},
    });
}

TEST_F(HomeworkTest, AHomeworkReadFromAPushIsMarkedReadInTheListUnderIt)
{
    // The homework is opened as from a push, not through its row, while the list stays underneath.
    // The row must turn to read by the homework's id, without the list being loaded again.
    logInAs(QStringLiteral("parent"), 1);
    HomeworkListScreen* list = openList();
    int unread = -1;
    // Stops at the first unread row, since unread leaves -1 with it; -1 after the loop means that
    // there was none.
    for (int i = 0; i < list->dataSource().size() && unread < 0; ++i) {
        unread = list->dataSource().at(i)->status == "0" ? i : -1;
    }
    ASSERT_GE(unread, 0);
    const QString id = list->dataSource().at(unread)->homework_id;
    auto* detail = qobject_cast<HomeworkDetailScreen*>(Storyboard::instantiate(
        HomeworkDetailScreen::storyboardName(), HomeworkDetailScreen::identifier()));
    detail->setUserinfo({{"type", 3}, {"original_id", id.toInt()}});
    nav->pushViewController(detail, false);
    ASSERT_TRUE(waitUntil([detail] { return detail->model().has_value() && requestsIdle(); }));
    EXPECT_EQ(list->dataSource().at(unread)->status, "1");

    // "班级" names the child's class for a parent.
    detail->navBarButtonItemAction(detail->rightBtnItem());
    ASSERT_TRUE(detail->classNameView());
    const QString childClass = BaseUser::shareInstance().userIdentity()->class_name();
    ASSERT_FALSE(childClass.isEmpty());
    const QStringList names = detail->classNameView()->classNames();
    // A parent's view of the classes holds the one class of the child, not the classes the
    // homework went to.
    ASSERT_EQ(names.size(), 1);
    EXPECT_TRUE(names.first().contains(childClass)) << names.first().toStdString();
}

TEST_F(HomeworkTest, AnEditKeepsEveryPictureItDidNotRemoveLoadedOrNotAndUploadsNone)
{
    // The pictures of a stored homework are known by their addresses. The change has to send back
    // the addresses still in the strip, whatever came of loading them: reading them from the
    // loaded images would lose the pending one and upload the placeholder as a new picture.
    logInAs(QStringLiteral("teacher"), 0);
    // One picture whose server never answers (still loading when the teacher presses "完成"),
    // one that fails to load (its thumbnail is the placeholder), one the teacher removes.
    QTcpServer silent;
    // The system accepts connections for a listening socket, and nothing here ever reads or
    // answers, so the load neither succeeds nor fails.
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    const QString base = QStringLiteral("http://127.0.0.1:%1/files/").arg(server.httpPort());
    const QString pending = QStringLiteral("http://127.0.0.1:%1/slow.png").arg(silent.serverPort());
    const QString missing = base + QStringLiteral("none.png");
    const QString removed = base + QStringLiteral("gone.png");
    const QString text = QStringLiteral("带三张图的作业");
    // The addresses go in as one string with a comma after each, the form in which the change is
    // expected to return them.
    ASSERT_TRUE(publish(false, {}, text, QStringLiteral("101"), QStringLiteral("2"),
                        pending + "," + missing + "," + removed + ",")
                    .isDone());
    const QString id = listedId(text);
    ASSERT_FALSE(id.isEmpty());

    auto* publisher = openPublisherOn(id);
    PictureStripView* strip = publisher->addimage();
    // An entry that holds an image has finished loading, be it as the placeholder. value gives an
    // invalid variant for an index out of range, so the question may be asked before the strip is
    // filled.
    const auto isPicture = [strip](int i) {
        return strip->imageArray().value(i).typeId() == QMetaType::QImage;
    };
    const bool loaded =
        waitUntil([&] { return strip->imageArray().size() == 3 && isPicture(1) && isPicture(2); });
    ASSERT_TRUE(loaded);
    EXPECT_FALSE(isPicture(0)); // still loading
    EXPECT_EQ(publisher->textView()->toPlainText(), text);

    // The third goes through its preview's delete button.
    auto* third = strip->findChild<Button*>(QStringLiteral("addImageButton2"));
    ASSERT_TRUE(third);
    // The click opens the preview of the third picture; its delete button then removes the picture
    // from the strip, which keeps the order of the other two.
    third->click();
    ASSERT_TRUE(strip->isPreviewShown());
    strip->deleButton()->click();
    ASSERT_EQ(strip->imageArray().size(), 2);

    publisher->setDate(QDate::currentDate().addDays(1).toString("yyyy-MM-dd"));
    server.clearRecords();
    publisher->navBarButtonItemAction(publisher->rightBtnItem());
    ASSERT_TRUE(waitUntil([&] { return count(5, 4) == 1 && requestsIdle(); }));
    const QVariantMap change = lastContext(5, 4);
    // The two addresses left stand in their old order, and pic_mes gives their number.
    EXPECT_EQ(change.value("mes_pic").toString(), pending + "," + missing + ",");
    EXPECT_EQ(change.value("pic_mes").toInt(), 2);
    for (const sandbox::RecordedHttpRequest& r : server.receivedHttpRequests()) {
        EXPECT_FALSE(r.method == "POST") << r.path.toStdString(); // nothing uploaded
    }
}

TEST_F(HomeworkTest, ALoadedHomeworkIsCorrectedByTypingAfterATap)
{
    // Corrects a loaded text by real key events after a tap. End puts the cursor behind "第三课", two
    // backspaces remove "课" and "三", and "四课" makes it "第四课"; a form that lost the focus or set
    // the text anew meanwhile would send something else.
    logInAs(QStringLiteral("teacher"), 0);
    const QString text = QStringLiteral("背诵课文第三课");
    ASSERT_TRUE(publish(false, {}, text, QStringLiteral("101"), QStringLiteral("2")).isDone());
    const QString id = listedId(text);
    ASSERT_FALSE(id.isEmpty());
    auto* publisher = openPublisherOn(id);
    ASSERT_TRUE(waitUntil([publisher, text] {
        return publisher->textView()->toPlainText() == text && requestsIdle();
    }));

    QTextEdit* box = publisher->textView();
    testsupport::tap(box);
    testsupport::typeKey(box, Qt::Key_End);
    testsupport::typeKey(box, Qt::Key_Backspace);
    testsupport::typeKey(box, Qt::Key_Backspace);
    testsupport::typeText(box, QStringLiteral("四课"));
    publisher->setDate(QDate::currentDate().addDays(1).toString("yyyy-MM-dd"));
    server.clearRecords();
    publisher->navBarButtonItemAction(publisher->rightBtnItem());
    ASSERT_TRUE(waitUntil([&] { return count(5, 4) == 1 && requestsIdle(); }));
    EXPECT_EQ(lastContext(5, 4).value("context").toString(), QStringLiteral("背诵课文第四课"));
}

TEST_F(HomeworkTest, TheDayListOfADayChosenBeforeTheLastOnesListCameIsDropped)
{
    // Two days are tapped one after the other and the first one's list is made to come last. The
    // screen must show the list of the day chosen last and drop the late one, or the rows would
    // not belong to the day in the label.
    logInAs(QStringLiteral("teacher"), 0);
    const QString slowDay = QStringLiteral("2026-03-02");
    const QString chosenDay = QStringLiteral("2026-03-03");
    // Answers a single row that names the day asked for, so the test can tell from the row whose
    // answer is shown. The slow day sleeps 400 ms in the handler, long enough for the other answer
    // to overtake it.
    server.setHandler(5, 2, [slowDay](const QVariantMap& request) {
        const QString day =
            request.value("context").toMap().value("time_begin").toString().left(10);
        if (day == slowDay) {
            QThread::msleep(400);
        }
        const QVariantMap row{
            {"id", day == slowDay ? 1 : 2},   {"context", QStringLiteral("%1 的作业").arg(day)},
            {"plan_time", day + "T08:00:00"}, {"study_names", "数学"},
            {"status_name", "审核通过"},      {"pic_mes", "0"}};
        return QVariantMap{{"homeworkTeacherGetEntityResult", QVariantList{row}}, {"count", 1}};
    });
    auto* day = openTeachersDay();
    // The calendar stays open until a list comes: the next day is tapped on it meanwhile.
    MonthGridView* calendar = day->calendar();
    ASSERT_TRUE(calendar);
    day->calendarSelectDate(calendar, slowDay);
    day->calendarSelectDate(calendar, chosenDay);
    // Three requests at least, those of both taps among them, and then idle: the late answer has
    // certainly come before the rows are checked.
    ASSERT_TRUE(waitUntil([&] { return count(5, 2) >= 3 && requestsIdle(); }));
    QApplication::processEvents();
    EXPECT_EQ(day->dateLabel()->text(), chosenDay);
    ASSERT_EQ(day->homeworkModel_array().size(), 1);
    EXPECT_EQ(day->homeworkModel_array().first().context, chosenDay + " 的作业");
}

// Every weekday column, both month arrows and the month title lie inside the screen.
static void expectCalendarWhole(HomeworkDayScreen* day, const char* when)
{
    SCOPED_TRACE(when);
    MonthGridView* calendar = testsupport::found(day->calendar(), "calendar");
    const QRect screen = day->rect();
    // Compares in the day screen's coordinates, as the widgets asked about lie at different depths
    // below it. The whole rectangle has to fit, so a column cut at the edge counts as outside.
    const auto inside = [day, screen](QWidget* w) {
        return screen.contains(QRect(w->mapTo(day, QPoint(0, 0)), w->size()));
    };
    EXPECT_EQ(calendar->width(), day->width());
    for (int k = 0; k < 7; ++k) {
        EXPECT_TRUE(
            inside(testsupport::child<QLabel*>(calendar, QStringLiteral("weekday%1").arg(k))))
            << "weekday " << k;
    }
    for (const char* arrow : {"lastMonthButton", "nextMonthButton"}) {
        EXPECT_TRUE(inside(testsupport::child<Button*>(calendar, arrow))) << arrow;
    }
    QLabel* title = testsupport::child<QLabel*>(calendar, "headlabel");
    EXPECT_TRUE(inside(title));
    // The label may lie inside the screen and still cut its text, so the drawn width of the title
    // is measured too.
    EXPECT_LE(title->fontMetrics().horizontalAdvance(title->text()), title->width());
    QWidget* page = testsupport::found(calendar->visiblePage(), "shown month page");
    // day6 is the seventh cell of the first week, the one at the right edge. The search is
    // confined to the page's direct children.
    EXPECT_TRUE(inside(testsupport::child<Button*>(page, "day6", Qt::FindDirectChildrenOnly)));
}

TEST_F(HomeworkTest, TheCalendarIsLaidOutForTheScreensWidthOnEntryAndWhenItChanges)
{
    // Checks the calendar as it stands on entry and again after the window has become narrower and
    // wider, without closing the calendar in between: the layout has to follow the resize itself.
    logInAs(QStringLiteral("teacher"), 0);
    auto* day = openTeachersDay();
    QApplication::processEvents();
    ASSERT_LT(day->width(), 640); // narrower than a widget before it has its place
    expectCalendarWhole(day, "on entry");
    testsupport::saveGrab(&window, QStringLiteral("homework-calendar-entry"));
    for (int width : {320, 414}) {
        window.resize(width, AppWindow::kPhoneHeight);
        QApplication::processEvents();
        ASSERT_EQ(day->width(), width);
        expectCalendarWhole(day, width == 320 ? "at 320" : "at 414");
    }
    testsupport::saveGrab(&window, QStringLiteral("homework-calendar-414"));
    // Puts the window back to the phone's size after the last picture.
    window.resize(AppWindow::kPhoneWidth, AppWindow::kPhoneHeight);
}

TEST_F(HomeworkTest, TheCalendarGrowsOutOfTheDayControlAndShrinksBackIntoIt)
{
    // Clicking the day control closes the open calendar and opens it again. During the movement a
    // picture stands in for the panel, and the test reads where that picture starts and ends from
    // its animation.
    logInAs(QStringLiteral("teacher"), 0);
    auto* day = openTeachersDay();
    // Turned on for this test alone, as the picture exists only while an animation runs, and
    // turned off again at its end.
    ViewController::setAnimationsEnabled(true);
    QWidget* control = testsupport::child<QWidget*>(day, "changeDateButton");
    const QPoint controlCentre = QRect(control->mapTo(day, QPoint(0, 0)), control->size()).center();
    // The panel's frame at rest, taken before the first click; both movements are measured against
    // it.
    const QRect panelFrame =
        testsupport::found(day->calendarBackgroundView(), "calendar")->geometry();
    const auto picture = [day] {
        return day->findChild<QLabel*>(QStringLiteral("panelZoomPicture"));
    };
    // Each way the picture of the panel moves between the panel's place and a small frame
    // centred on the day control; the panel shows only once it has grown.
    const auto ends = [&](QRect& from, QRect& to) {
        auto* animation =
            testsupport::child<QPropertyAnimation*>(testsupport::found(picture(), "picture"));
        from = animation->startValue().toRect();
        to = animation->endValue().toRect();
    };
    QRect from;
    QRect to;

    screentest::click(control);
    // The panel counts as closed at once, while its picture is still shrinking.
    EXPECT_FALSE(day->calendarBackgroundView());
    ASSERT_NO_THROW(ends(from, to));
    EXPECT_EQ(from, panelFrame);
    // Two points are allowed between the centres, since halving odd sizes rounds.
    EXPECT_LE((to.center() - controlCentre).manhattanLength(), 2);
    EXPECT_LT(to.height(), panelFrame.height() / 4);
    testsupport::processEventsFor(120);
    testsupport::saveGrab(&window, QStringLiteral("homework-calendar-shrinking"));
    ASSERT_TRUE(waitUntil([&] { return !picture(); }));

    screentest::click(control);
    QWidget* panel = testsupport::found(day->calendarBackgroundView(), "calendar");
    // The panel exists from the click on, so its frame is known as the movement's end, but it
    // stays hidden until the picture has reached that frame.
    EXPECT_FALSE(panel->isVisible());
    ASSERT_NO_THROW(ends(from, to));
    EXPECT_LE((from.center() - controlCentre).manhattanLength(), 2);
    EXPECT_EQ(to, panelFrame);
    testsupport::processEventsFor(120);
    testsupport::saveGrab(&window, QStringLiteral("homework-calendar-growing"));
    ASSERT_TRUE(waitUntil([&] { return !picture() && panel->isVisible(); }));
    ViewController::setAnimationsEnabled(false);
}

TEST_F(HomeworkTest, AParentsRowsWithoutIdsAreNeverOneRowAndEachOpensItsOwnDetail)
{
    // The screen drops a row that repeats the one before it, which it may tell from an id alone.
    // Two rows without an id are equal in that field and are still two homeworks, so a missing id
    // must not count as the same id.
    logInAs(QStringLiteral("parent"), 1);
    // Rows as the service may send them to a parent: the id of the parent's copy only, or no
    // id at all; one homework listed twice in a row.
    const auto row = [](const QVariant& getId, const char* subject) {
        QVariantMap r{{"study_name", subject},
                      {"context", QStringLiteral("%1作业").arg(QString::fromUtf8(subject))},
                      {"plan_time", "2026-03-04T08:00:00"},
                      {"pic_mes", "0"}};
        if (getId.isValid()) {
            r.insert("mes_get_id", getId);
        }
        return r;
    };
    server.setHandler(5, 1, [row](const QVariantMap&) {
        // Five rows: id 7 twice, id 8, and two without an id. The repeated 7 is dropped and four
        // remain.
        return QVariantMap{{"homeworkParentGetEntityResult",
                            QVariantList{row(7, "美术"), row(7, "美术"), row(8, "数学"),
                                         row({}, "语文"), row({}, "英语")}},
                           {"count", 5}};
    });
    // Repeats the id asked for in the homework's text, so the detail shown tells which row it was
    // opened for.
    server.setHandler(5, 7, [](const QVariantMap& request) {
        const int id = request.value("context").toMap().value("mes_get_id").toInt();
        return QVariantMap{{"homeworkGetDetailByIDEntityResult",
                            QVariantMap{{"context", QStringLiteral("作业 %1").arg(id)}}},
                           {"res", 1},
                           {"for_modify", 1}};
    });
    auto* day = qobject_cast<HomeworkDayScreen*>(Storyboard::instantiate(
        HomeworkDayScreen::storyboardName(), HomeworkDayScreen::identifier()));
    nav->pushViewController(day, false);
    ASSERT_TRUE(
        waitUntil([day] { return !day->homeworkModel_array().isEmpty() && requestsIdle(); }));
    QStringList subjects;
    for (const HomeworkModel& m : day->homeworkModel_array()) {
        subjects << m.study_name;
    }
    EXPECT_EQ(subjects, (QStringList{"美术", "数学", "语文", "英语"}));

    day->closeCalendar(0);
    // After the repeat has been dropped, row 1 is the one with id 8. Had the buttons kept the
    // positions of the service's answer, row 1 would open 7 again.
    for (const auto& [rowIndex, id] : {std::pair{0, 7}, std::pair{1, 8}}) {
        TableViewCell* cell =
            testsupport::found(day->tableView()->cellForRow(IndexPath{0, rowIndex}),
                               QStringLiteral("row %1").arg(rowIndex));
        screentest::click(testsupport::child<RowActionButton*>(cell, "detailButton"));
        auto* detail = qobject_cast<HomeworkDetailScreen*>(nav->topViewController());
        ASSERT_TRUE(detail) << "row " << rowIndex;
        ASSERT_TRUE(waitUntil([detail] { return detail->model().has_value() && requestsIdle(); }));
        EXPECT_EQ(detail->model()->context, QStringLiteral("作业 %1").arg(id));
        EXPECT_EQ(lastContext(5, 7).value("mes_get_id").toInt(), id);
        nav->popViewController(false);
    }
}

TEST_F(HomeworkTest, TheDetailsLinesBelowTheClassNamesMoveDownWhenTheNamesWrap)
{
    // Six class names are too long for one line, and the lines under them have to move down. The
    // second round is the harder one: the names come after the page has been laid out, so it must
    // be laid out again.
    logInAs(QStringLiteral("teacher"), 0);
    QVariantList classes;
    QStringList ids;
    for (int i = 1; i <= 6; ++i) {
        classes << QVariantMap{{"class_id", QString::number(100 + i)},
                               {"class_name", QStringLiteral("一年级(%1)班").arg(i)},
                               {"grade_name", "一年级"}};
        ids << QString::number(100 + i);
    }
    server.setHandler(5, 7, [ids](const QVariantMap&) {
        return QVariantMap{{"homeworkGetDetailByIDEntityResult",
                            QVariantMap{{"context", "读课文"},
                                        {"study_names", "语文,"},
                                        {"class_ids", ids.join(',')},
                                        {"sender_name", "王老师"},
                                        {"plan_time", "2026-03-04T08:00:00"}}},
                           {"res", 1},
                           {"for_modify", 1}};
    });
    auto* detail = qobject_cast<HomeworkDetailScreen*>(Storyboard::instantiate(
        HomeworkDetailScreen::storyboardName(), HomeworkDetailScreen::identifier()));
    nav->pushViewController(detail, false);
    // Names known at once, and names that come after the page is drawn.
    for (bool known : {true, false}) {
        SCOPED_TRACE(known ? "names known" : "names come later");
        // With nullopt the holder forgets the classes, and the detail has to ask the service for
        // them.
        HomeworkListsHolder::shareInstance().setAllClass(
            known ? std::optional<QVariantList>(
                        QVariantList{QVariantMap{{"group_name", "一年级"}, {"group", classes}}})
                  : std::nullopt);
        if (!known) {
            server.setHandler(7, 2, [classes](const QVariantMap&) {
                QVariantList rows;
                for (const QVariant& c : classes) {
                    // The service's rows are the same classes with a grade_type_id added, listed
                    // flat; the holder above takes them nested in groups.
                    QVariantMap r = c.toMap();
                    r.insert("grade_type_id", 1);
                    rows << r;
                }
                return QVariantMap{{"gradeClassInfoResultList", rows}};
            });
        }
        // Setting the id loads the homework on the screen already shown. In the second round the
        // model still has a value from the first, so there it is the idle requests that end the
        // wait.
        detail->setHomework_ID(1);
        ASSERT_TRUE(waitUntil([detail] { return detail->model().has_value() && requestsIdle(); }));
        QApplication::processEvents();
        QWidget* content = detail->content();
        auto* names = testsupport::child<QLabel*>(content, "classLabel");
        ASSERT_TRUE(names->text().contains("一年级(6)班")) << names->text().toStdString();
        // More than 20 points high means that the names have wrapped. The lines below are then
        // checked in order down to the page's height, which has to have grown with them.
        EXPECT_GT(names->height(), 20); // on two lines or more
        auto* sender = testsupport::child<QLabel*>(content, "senderLabel");
        auto* separator = testsupport::child<QWidget*>(content, "separator");
        auto* text = testsupport::child<QLabel*>(content, "contextView");
        EXPECT_GE(sender->y(), names->geometry().bottom() + 1);
        EXPECT_GT(separator->y(), sender->geometry().bottom());
        EXPECT_GT(text->y(), separator->y());
        EXPECT_GE(content->height(), text->geometry().bottom());
        testsupport::saveGrab(&window, known ? QStringLiteral("homework-detail-classes")
                                             : QStringLiteral("homework-detail-classes-later"));
    }
}

TEST_F(HomeworkTest, SubjectsThatCouldNotBeLoadedAreNotCalledDisjointAndChoosingAgainReports)
{
    // A refused load leaves no subjects to offer, just as classes without a common subject do. The
    // panel must tell the two apart, as choosing other classes would help in one case and not in
    // the other.
    logInAs(QStringLiteral("teacher"), 0);
    server.setHandler(5, 8, [](const QVariantMap&) { return QVariantMap{{"res", 0}}; });
    auto* publisher = qobject_cast<HomeworkPublishScreen*>(Storyboard::instantiate(
        HomeworkPublishScreen::storyboardName(), HomeworkPublishScreen::identifier()));
    publisher->setClass_name(QStringLiteral("一年级(1)班"));
    publisher->setClass_id(QStringLiteral("101,"));
    nav->pushViewController(publisher, false);
    publisher->takeSubjects(QStringLiteral("数学"), QStringLiteral("2,"));
    publisher->chooseSubjects();
    SharedSubjectsView* panel = publisher->subjectView();
    ASSERT_TRUE(panel);
    ASSERT_TRUE(waitUntil([panel] { return panel->emptyLabel()->isVisible(); }));
    EXPECT_EQ(panel->emptyLabel()->text(), "科目加载失败，请稍后重试");

    // "重新选择" reports what is ticked (nothing here) and the panel goes.
    panel->findChild<QPushButton*>(QStringLiteral("chooseAgainButton"))->click();
    // Nothing is ticked because nothing was offered, so the subject chosen earlier is given up
    // along with the panel: the ids are empty and the name is a prompt.
    EXPECT_EQ(publisher->subjectNames(), "选择科目");
    EXPECT_EQ(publisher->subjectIDs(), "");
}

// A change whose answer was lost, pressed again with a newer text while the service still holds
// the first: the newer one waits until the first has ended and then goes, so that the service
// keeps the newer text, whether it is pressed on the same screen, on the screen opened again, or
// on the other screen that changes a homework. The lost answer is told in one alert, and a back
// answered "取消" meanwhile does not drop the waiting press.
TEST_F(HomeworkTest, AChangePressedAgainGoesAfterTheHeldOneAndIsTheOneKept)
{
    // Four rounds, in which the first change is held past its reply wait and a newer one is
    // pressed on the same form, on a form opened anew, or on the other screen. Had the second been
    // sent at once, the older could land after it and overwrite the newer text.
    logInAs(QStringLiteral("teacher"), 0);
    const QString plan = QDate::currentDate().addDays(1).toString("yyyy-MM-dd") + " 09:30:00";
    const QString unanswered = QStringLiteral("上次提交未收到答复，可能已经成功。确认退出？");
    // The day's publisher, or the homework list's change (the compose screen).
    enum Screen { DayPublisher, ListChange };
    // What the rounds need of either screen: the form with its buttons, its write flow, and a
    // function that puts a text into it.
    struct Opened {
        FormScreen* screen = nullptr;
        WriteFlow* flow = nullptr;
        std::function<void(const QString&)> write;
    };
    const auto open = [&](Screen kind, const QString& id, const QString& stored) {
        Opened opened;
        if (kind == DayPublisher) {
            HomeworkPublishScreen* publisher = openPublisherOn(id);
            EXPECT_TRUE(waitUntil(
                [&] { return publisher->textView()->toPlainText() == stored && requestsIdle(); }));
            opened = {publisher, publisher->writeFlow(),
                      [publisher](const QString& t) { publisher->textView()->setPlainText(t); }};
        } else {
            // Uses the list if it is still on top, as it is after the compose screen opened from
            // it was left, and opens one otherwise.
            auto* list = qobject_cast<HomeworkListScreen*>(nav->topViewController());
            if (!list) {
                list = openList();
            }
            RowActionButton edit;
            edit.type = 1;
            edit.homework_id = id;
            list->deleteOrEditHomeworkWithButton(&edit);
            auto* compose = qobject_cast<ComposeScreen*>(nav->topViewController());
            EXPECT_TRUE(compose);
            if (!compose) {
                return opened;
            }
            // Writing before the stored homework has arrived would let it overwrite the text
            // written, so the form is handed over after that.
            EXPECT_TRUE(
                waitUntil([&] { return compose->saveInputContext() == stored && requestsIdle(); }));
            opened = {compose, compose->writeFlow(),
                      [compose](const QString& t) { compose->setInputContext(t); }};
        }
        return opened;
    };
    struct Case {
        const char* name;
        Screen first;
        Screen second;
        bool sameScreen;
    };
    const Case cases[] = {
        {"pressed again on the day's publisher", DayPublisher, DayPublisher, true},
        {"on the day's publisher opened again", DayPublisher, DayPublisher, false},
        {"on the list's change opened again", ListChange, ListChange, false},
        {"on the day's publisher after the list's change", ListChange, DayPublisher, false},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString base = QStringLiteral("修改两次的作业%1").arg(++n);
        ASSERT_TRUE(publish(false, {}, base, QStringLiteral("101"), QStringLiteral("1"), {}, plan)
                        .isDone());
        const QString id = plannedId(base, plan);
        ASSERT_FALSE(id.isEmpty());
        const QString editC = base + "editC";
        const QString editD = base + "editD";

        testsupport::HeldReply held(server, 5, 4);
        ShortReplyWait shortWait;
        const Opened first = open(c.first, id, base);
        ASSERT_TRUE(first.screen && first.flow);
        first.write(editC);
        first.screen->navBarButtonItemAction(first.screen->rightBtnItem());
        // Both are needed: the service has received the change, and the form has given up waiting
        // for its answer.
        ASSERT_TRUE(waitUntil([&] { return held.arrived() && !first.flow->isInFlight(); }));
        shortWait.end();
        testsupport::processEventsFor(50);
        // The whole list of alerts is compared, so a second one for the same lost answer fails the
        // check as well.
        EXPECT_EQ(testsupport::alertTexts(), QStringList{WriteFlow::unknownOutcomeText()})
            << "one alert for one lost answer";
        AlertPresenter::shareInstance().removeAllObject();

        // On the same screen the second press uses the form as it is; in the other rounds this is
        // replaced by the newly opened one.
        Opened second = first;
        if (!c.sameScreen) {
            screentest::click(first.screen->backBtnItem());
            ASSERT_TRUE(waitUntil([&] { return alertShows(unanswered); }));
            tapAlertButton(unanswered, 1);
            ASSERT_NE(nav->topViewController(), first.screen);
            // The form loads the base text although a change is under way, since the service still
            // holds it back.
            second = open(c.second, id, base);
            ASSERT_TRUE(second.screen && second.flow);
        }
        second.write(editD);
        second.screen->navBarButtonItemAction(second.screen->rightBtnItem());
        // The new form knows of the earlier write although another form made it: waiting goes by
        // the homework, not by the screen.
        EXPECT_TRUE(second.flow->isWaitingForEarlierWrite());
        EXPECT_EQ(held.count(), 1) << "nothing more is sent while the first is held";
        if (c.sameScreen) {
            // The question speaks of the newer change too, which leaving would not withdraw.
            const QString waiting =
                QStringLiteral("上次提交未收到答复，可能已经成功。"
                               "刚才的提交正在等待上次的结果，退出后也不会取消。"
                               "确认退出？");
            ASSERT_TRUE(second.screen->backBtnItem()->isEnabled());
            screentest::click(second.screen->backBtnItem());
            ASSERT_TRUE(waitUntil([&] { return alertShows(waiting); }));
            // Answered with 0, the teacher stays, and the question itself must not have dropped
            // the waiting press.
            tapAlertButton(waiting, 0);
            EXPECT_TRUE(second.flow->isWaitingForEarlierWrite());
        }

        held.release();
        ASSERT_TRUE(waitUntil([&] {
            // Two requests have now reached the handler, the older and then the newer, and the
            // form has closed on the newer one's success.
            return held.count() == 2 && nav->topViewController() != second.screen && requestsIdle();
        })) << "the newer change goes once the first has landed, and closes its screen";
        EXPECT_TRUE(testsupport::alertWasShown(QStringLiteral("作业修改成功")));
        EXPECT_EQ(storedText(id), editD);
        AlertPresenter::shareInstance().removeAllObject();
        nav->popToRootViewController(false);
    }
}

// After a restart with a change of a homework still held, a newer change from either screen goes
// at once and is told done; when the older then lands after it, also after a second quit, the
// homework is read back and the newer change goes again within moments: the service ends holding
// the newest press, not the one that landed last.
TEST_F(HomeworkTest, AfterARestartTheNewestChangeOfAHomeworkIsWhatTheServiceKeeps)
{
    // Here the newer change does not wait, unlike within one run: after the restart it goes and is
    // told done while the older is still held. When the older then lands and overwrites it, the
    // homework is read back and the newer one sent again. The second round restarts once more in
    // between.
    logInAs(QStringLiteral("teacher"), 0);
    const QString plan = QDate::currentDate().addDays(1).toString("yyyy-MM-dd") + " 09:30:00";
    const QString unanswered = QStringLiteral("上次提交未收到答复，可能已经成功。确认退出？");
    enum Screen { DayPublisher, ListChange };
    struct Opened {
        FormScreen* screen = nullptr;
        std::function<void(const QString&)> write;
    };
    const auto open = [&](Screen kind, const QString& id, const QString& stored) {
        if (kind == DayPublisher) {
            HomeworkPublishScreen* publisher = openPublisherOn(id);
            EXPECT_TRUE(waitUntil(
                [&] { return publisher->textView()->toPlainText() == stored && requestsIdle(); }));
            return Opened{publisher, [publisher](const QString& t) {
                              publisher->textView()->setPlainText(t);
                          }};
        }
        HomeworkListScreen* list = openList();
        RowActionButton edit;
        edit.type = 1;
        edit.homework_id = id;
        list->deleteOrEditHomeworkWithButton(&edit);
        auto* compose = qobject_cast<ComposeScreen*>(nav->topViewController());
        EXPECT_TRUE(compose);
        if (!compose) {
            return Opened{};
        }
        EXPECT_TRUE(
            waitUntil([&] { return compose->saveInputContext() == stored && requestsIdle(); }));
        return Opened{compose, [compose](const QString& t) { compose->setInputContext(t); }};
    };
    struct Case {
        const char* name;
        Screen first;
        Screen second;
        bool quitsAgain;
    };
    const Case cases[] = {
        {"the day's publisher, then the list's change", DayPublisher, ListChange, false},
        {"the list's change, then the day's publisher, and a second quit", ListChange, DayPublisher,
         true},
    };
    // Sets the interval at which the journal reads a homework back to 200 ms, so that the
    // overwriting is noticed within the test's waits.
    PressJournal::setReadIntervalForTesting(200);
    const sandbox::SandboxServer::Handler store = server.handler(5, 4);
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString base = QStringLiteral("重启前后各改一次的作业%1").arg(++n);
        ASSERT_TRUE(publish(false, {}, base, QStringLiteral("101"), QStringLiteral("1"), {}, plan)
                        .isDone());
        const QString id = plannedId(base, plan);
        ASSERT_FALSE(id.isEmpty());
        const QString older = base + QStringLiteral("（旧）");
        const QString newer = base + QStringLiteral("（新）");
        // The service holds the older change until the test lets it land.
        auto land = std::make_shared<std::atomic<bool>>(false);
        auto landed = std::make_shared<std::atomic<bool>>(false);
        server.setHandler(5, 4, [store, land, landed, older](const QVariantMap& request) {
            // Holds back the older text alone; any other change is stored directly, so the newer
            // one can overtake it.
            if (request.value("context").toMap().value("context") != older) {
                return store(request);
            }
            testsupport::holdUntil(*land, 60000);
            const QVariantMap reply = store(request);
            // Set after the store, so once the test sees it the older text has certainly
            // overwritten the newer.
            landed->store(true);
            return reply;
        });
        server.clearRecords();
        {
            ShortReplyWait shortWait;
            const Opened first = open(c.first, id, base);
            ASSERT_TRUE(first.screen);
            first.write(older);
            first.screen->navBarButtonItemAction(first.screen->rightBtnItem());
            ASSERT_TRUE(waitUntil([&] { return alertShows(WriteFlow::unknownOutcomeText()); }));
            AlertPresenter::shareInstance().removeAllObject();
            screentest::click(first.screen->backBtnItem());
            ASSERT_TRUE(waitUntil([&] { return alertShows(unanswered); }));
            tapAlertButton(unanswered, 1);
            nav->popToRootViewController(false);
        }
        // Stands for quitting and starting again with the older change still open. The form was
        // left before, so nothing of it takes part in what follows.
        testsupport::restartWithOpenWrites(60000);

        const Opened second = open(c.second, id, base);
        ASSERT_TRUE(second.screen);
        second.write(newer);
        second.screen->navBarButtonItemAction(second.screen->rightBtnItem());
        // The form closing while land is still false shows that the newer change did not wait for
        // the older.
        ASSERT_TRUE(waitUntil([&] { return nav->topViewController() != second.screen; }))
            << "the newer change goes at once";
        EXPECT_TRUE(testsupport::alertWasShown(QStringLiteral("作业修改成功")));
        waitForRequests();
        EXPECT_EQ(storedText(id), newer);
        if (c.quitsAgain) {
            testsupport::restartWithOpenWrites(60000);
        }

        land->store(true);
        ASSERT_TRUE(waitUntil([&] { return landed->load(); })) << "the older lands after it";
        // storedText asks the service in each try, so the wait sees the older text as long as it
        // stands and ends when the newer is back.
        ASSERT_TRUE(waitUntil([&] { return storedText(id) == newer && requestsIdle(); }, 10000))
            << "read back, the newer change goes again at once, not at the older's bound";
        // Counted by text, as the older change uses the same pair of commands: one send from the
        // press and one after the homework was read back.
        int newerSends = 0;
        for (const sandbox::RecordedRequest& rec : server.receivedRequests()) {
            newerSends += rec.json.value("command").toInt() == 5 &&
                          rec.json.value("command2").toInt() == 4 &&
                          rec.json.value("context").toMap().value("context") == newer;
        }
        EXPECT_EQ(newerSends, 2);
        server.setHandler(5, 4, store);
        AlertPresenter::shareInstance().removeAllObject();
        nav->popToRootViewController(false);
    }
    // Ends the short interval and starts the journal afresh, so that no press of this test is left
    // to be followed in the next.
    PressJournal::setReadIntervalForTesting(0);
    PressJournal::restartForTesting();
}

// A delete pressed again while the service holds the first (its answer given up for lost)
// sends nothing more; when the first lands, its success is told once and the row goes, on the
// homework list and on a class's day alike.
TEST_F(HomeworkTest, ADeletePressedAgainWhileTheFirstIsHeldTellsThatOnesOutcome)
{
    // One round on the list and one on the day screen. The second press must take over the outcome
    // of the first: a second delete sent later would meet a homework already gone.
    logInAs(QStringLiteral("teacher"), 0);
    const QString confirm = QStringLiteral("删除后无法恢复，确认删除？");
    struct Case {
        const char* name;
        bool day;
    };
    int n = 0;
    for (const Case c : {Case{"homework list", false}, Case{"a class's day", true}}) {
        SCOPED_TRACE(c.name);
        const QString text = QStringLiteral("要删除的作业%1").arg(++n);
        ASSERT_TRUE(publish(false, {}, text, QStringLiteral("101"), QStringLiteral("1")).isDone());
        const QString id =
            plannedId(text, Tools::formatDateToNSStringFromNSDate(QDateTime::currentDateTime()));
        ASSERT_FALSE(id.isEmpty());
        HomeworkListScreen* list = nullptr;
        HomeworkDayScreen* day = nullptr;
        if (c.day) {
            day = openTeachersDay();
        } else {
            list = openList();
        }
        // Asks whichever of the two screens this round uses; the day's rows name the homework by
        // mes_send_id.
        const auto listed = [&] {
            if (day) {
                for (const HomeworkModel& m : day->homeworkModel_array()) {
                    if (m.mes_send_id == id) {
                        return true;
                    }
                }
                return false;
            }
            return ids(list).contains(id);
        };
        ASSERT_TRUE(waitUntil(listed));
        // Presses the row's delete and confirms the question. The second press gets the question
        // as well, since the row is still there.
        const auto pressDelete = [&] {
            RowActionButton button;
            button.type = 0;
            button.homework_id = id;
            if (day) {
                day->deleteOrEditHomeworkWithButton(&button);
            } else {
                list->deleteOrEditHomeworkWithButton(&button);
            }
            ASSERT_TRUE(waitUntil([&] { return alertShows(confirm); }));
            tapAlertButton(confirm, 1);
        };

        testsupport::HeldReply held(server, 5, 3);
        ShortReplyWait shortWait;
        pressDelete();
        ASSERT_TRUE(waitUntil(
            [&] { return held.arrived() && alertShows(WriteFlow::unknownOutcomeText()); }));
        shortWait.end();
        AlertPresenter::shareInstance().removeAllObject();
        waitForRequests();
        // The row must not be taken away on a guess, as the service may not have carried out the
        // delete.
        EXPECT_TRUE(listed()) << "the outcome is unknown: the row stays";

        pressDelete();
        testsupport::processEventsFor(50);
        EXPECT_EQ(held.count(), 1) << "nothing more is sent";
        held.release();
        EXPECT_TRUE(waitUntil([&] { return !listed(); }));
        EXPECT_TRUE(testsupport::alertWasShown(QStringLiteral("删除成功")));
        waitForRequests();
        EXPECT_EQ(held.count(), 1);
        // The second press is answered by the first one's success, so no further unknown outcome
        // may be told.
        EXPECT_FALSE(alertShows(WriteFlow::unknownOutcomeText()));
        AlertPresenter::shareInstance().removeAllObject();
        nav->popToRootViewController(false);
    }
}

// A homework or a change whose answer was given up for lost lands after all: the publisher
// closes as on an answer in time, and the class's day shows the homework; where the teacher has
// written on since, it says the earlier content went and keeps the text, and back no longer says
// it may be on the service.
TEST_F(HomeworkTest, ALateLandingClosesThePublisherOrSaysItWent)
{
    // Three rounds differ in whether the write is new and whether the text was changed before it
    // landed. As sent, the form closes with its success; written on, it stays, and its back
    // question must go from "may be on the service" to the plain one, as the outcome is known by
    // then.
    logInAs(QStringLiteral("teacher"), 0);
    const QString plan = QDate::currentDate().addDays(1).toString("yyyy-MM-dd") + " 10:00:00";
    // The homework that the third round changes. It is stored before the rounds, since just that
    // round needs it.
    ASSERT_TRUE(publish(false, {}, QStringLiteral("晚到的修改"), QStringLiteral("101"),
                        QStringLiteral("1"), {}, plan)
                    .isDone());
    const QString changed = plannedId(QStringLiteral("晚到的修改"), plan);
    ASSERT_FALSE(changed.isEmpty());
    struct Case {
        const char* name;
        bool change;
        bool writtenOn;
    };
    const Case cases[] = {
        {"new, as sent", false, false},
        {"new, written on since", false, true},
        {"change, written on since", true, true},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HomeworkDayScreen* day = openTeachersDay();
        HomeworkPublishScreen* publisher = nullptr;
        if (c.change) {
            publisher = openPublisherOn(changed);
            ASSERT_TRUE(waitUntil([&] {
                return publisher->textView()->toPlainText() == QStringLiteral("晚到的修改") &&
                       requestsIdle();
            }));
        } else {
            day->setClassName(QStringLiteral("一年级(1)班"));
            day->setClass_id(QStringLiteral("101"));
            day->publishHomework();
            publisher = qobject_cast<HomeworkPublishScreen*>(nav->topViewController());
            ASSERT_TRUE(publisher);
            publisher->takeSubjects(QStringLiteral("语文"), QStringLiteral("1,"));
        }
        const QString text = QStringLiteral("晚到的作业%1").arg(++n);
        publisher->textView()->setPlainText(text);

        // Holds the request this round will make: command2 4 for a change, 5 for a new homework.
        testsupport::HeldReply held(server, 5, c.change ? 4 : 5);
        ShortReplyWait shortWait;
        publisher->navBarButtonItemAction(publisher->rightBtnItem());
        ASSERT_TRUE(
            waitUntil([&] { return held.arrived() && !publisher->writeFlow()->isInFlight(); }));
        shortWait.end();
        ASSERT_TRUE(waitUntil([] { return alertShows(WriteFlow::unknownOutcomeText()); }));
        AlertPresenter::shareInstance().removeAllObject();
        if (c.writtenOn) {
            publisher->textView()->setPlainText(text + QStringLiteral("，还有"));
        }
        held.release();
        // A homework made is told even over what was written since, in words that do not call
        // the newer text published; a change that landed is no news over a newer one not yet
        // sent.
        const QString done =
            c.change ? QStringLiteral("作业修改成功") : QStringLiteral("作业布置成功");
        // The three outcomes: silence over a change written on since, the earlier-published text
        // over a new homework written on since, and the usual success where the form is as sent.
        // The long wait belongs to the silence, which could otherwise be judged too early.
        if (c.change && c.writtenOn) {
            EXPECT_FALSE(testsupport::alertWasShown(done, 2000));
        } else if (c.writtenOn) {
            EXPECT_TRUE(testsupport::alertWasShown(WriteFlow::earlierPublishedText()));
            EXPECT_FALSE(testsupport::alertWasShown(done, 200));
        } else {
            EXPECT_TRUE(testsupport::alertWasShown(done));
        }
        waitForRequests();
        // As sent, the day under the publisher is on top again and shows the homework, the day's
        // list having loaded after the landing.
        if (!c.writtenOn) {
            EXPECT_EQ(nav->topViewController(), day);
            EXPECT_TRUE(waitUntil([&] {
                for (const HomeworkModel& m : day->homeworkModel_array()) {
                    if (m.context == text) {
                        return true;
                    }
                }
                return false;
            }));
        } else {
            ASSERT_EQ(nav->topViewController(), publisher);
            AlertPresenter::shareInstance().removeAllObject();
            // The text written since is unpublished, and that is what the question has to say now.
            screentest::click(publisher->backBtnItem());
            EXPECT_TRUE(
                waitUntil([] { return alertShows(QStringLiteral("尚未发布，确认退出？")); }));
            EXPECT_FALSE(
                alertShows(QStringLiteral("上次提交未收到答复，可能已经成功。确认退出？")));
        }
        EXPECT_EQ(held.count(), 1);
        AlertPresenter::shareInstance().removeAllObject();
        nav->popToRootViewController(false);
    }
}

// A change held past its reply wait, then written on: when the held change lands, nothing is
// told over the newer text and nothing covers "完成", so the press made right then goes, and
// closes the form. Left as sent, the late answer closes the form with its success, on the
// day's publisher and on the homework list's change alike.
TEST_F(HomeworkTest, APressMadeAsALateChangeLandsIsNotLost)
{
    // The press under test is made with a real mouse event at the button's place in the window,
    // right after the late answer. An alert or a progress sign put up by that answer would take
    // the click, and the newer text would stay unsent.
    logInAs(QStringLiteral("teacher"), 0);
    const QString plan = QDate::currentDate().addDays(1).toString("yyyy-MM-dd") + " 11:00:00";
    struct Opened {
        FormScreen* screen = nullptr;
        WriteFlow* flow = nullptr;
        QWidget* text = nullptr;
    };
    // Opens either form on the stored homework and hands it over once the stored text is in place,
    // so that typing does not meet a late load.
    const auto open = [&](bool listChange, const QString& id, const QString& stored) {
        Opened opened;
        if (!listChange) {
            HomeworkPublishScreen* publisher = openPublisherOn(id);
            EXPECT_TRUE(waitUntil(
                [&] { return publisher->textView()->toPlainText() == stored && requestsIdle(); }));
            return Opened{publisher, publisher->writeFlow(), publisher->textView()};
        }
        HomeworkListScreen* list = openList();
        RowActionButton edit;
        edit.type = 1;
        edit.homework_id = id;
        list->deleteOrEditHomeworkWithButton(&edit);
        auto* compose = qobject_cast<ComposeScreen*>(nav->topViewController());
        EXPECT_TRUE(compose);
        if (compose) {
            EXPECT_TRUE(
                waitUntil([&] { return compose->saveInputContext() == stored && requestsIdle(); }));
            opened = {compose, compose->writeFlow(), compose->contextView()};
        }
        return opened;
    };
    struct Case {
        const char* name;
        bool listChange;
        bool writtenOn;
    };
    // Either screen, once with the text changed while the first change is held and once left as it
    // was sent.
    const Case cases[] = {
        {"day's publisher, written on", false, true},
        {"list's change, written on", true, true},
        {"day's publisher, as sent", false, false},
        {"list's change, as sent", true, false},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString base = QStringLiteral("晚到后再改的作业%1").arg(++n);
        ASSERT_TRUE(publish(false, {}, base, QStringLiteral("101"), QStringLiteral("1"), {}, plan)
                        .isDone());
        const QString id = plannedId(base, plan);
        ASSERT_FALSE(id.isEmpty());
        const Opened opened = open(c.listChange, id, base);
        ASSERT_TRUE(opened.screen && opened.flow && opened.text);
        const QString first = base + QStringLiteral("，第一次改");
        const QString newer = base + QStringLiteral("，又改了");
        testsupport::tapAndRetype(opened.text, first);

        testsupport::HeldReply held(server, 5, 4);
        ShortReplyWait shortWait;
        screentest::click(opened.screen->rightBtnItem());
        ASSERT_TRUE(waitUntil([&] {
            return held.arrived() && !opened.flow->isInFlight() &&
                   alertShows(WriteFlow::unknownOutcomeText());
        }));
        shortWait.end();
        // Closes the alert by its own button instead of removing it from the presenter, as the
        // teacher would before writing on.
        tapAlertButton(WriteFlow::unknownOutcomeText(), 0);
        if (c.writtenOn) {
            testsupport::tapAndRetype(opened.text, newer);
        }
        // The form may close at the late answer and take its flow with it.
        const QPointer<WriteFlow> flow = opened.flow;
        held.release();
        // A flow that is gone counts as answered, since the form closed on the answer and took it
        // along; one still there has to have left its unknown state.
        ASSERT_TRUE(waitUntil([&] { return !flow || !flow->isLastOutcomeUnknown(); }))
            << "the late answer has come";
        if (!c.writtenOn) {
            EXPECT_TRUE(testsupport::alertWasShown(QStringLiteral("作业修改成功")));
            EXPECT_TRUE(waitUntil([&] { return nav->topViewController() != opened.screen; }));
        } else {
            // Whatever the late answer shows is up now.
            QCoreApplication::sendPostedEvents();
            testsupport::processEventsFor(100);
            EXPECT_TRUE(testsupport::alertTexts().isEmpty()) << "nothing told over newer text";
            ASSERT_EQ(nav->topViewController(), opened.screen);
            // Finds the widget on top at the middle of the button. It has to be the button or
            // something inside it; a layer over the window would be found instead.
            QWidget* done = opened.screen->rightBtnItem();
            const QPoint at = done->mapTo(&window, done->rect().center());
            QWidget* hit = window.childAt(at);
            EXPECT_TRUE(hit == done || done->isAncestorOf(hit)) << "something covers 完成";
            // Sent to the window and not to the button, so that the event goes to whatever lies at
            // that point.
            QTest::mouseClick(window.windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
            ASSERT_TRUE(waitUntil([&] {
                return held.count() == 2 && nav->topViewController() != opened.screen &&
                       requestsIdle();
            })) << "the press goes and closes the form";
            EXPECT_TRUE(testsupport::alertWasShown(QStringLiteral("作业修改成功")));
        }
        waitForRequests();
        // Written on, the service has received the first change and the newer one and keeps the
        // newer; as sent, it has received one and keeps that.
        EXPECT_EQ(held.count(), c.writtenOn ? 2 : 1);
        EXPECT_EQ(storedText(id), c.writtenOn ? newer : first);
        AlertPresenter::shareInstance().removeAllObject();
        nav->popToRootViewController(false);
    }
}

// Needs no sandbox and no navigation, so it is a plain test of the header. Type 0 is the hub's
// folding header and type 1 the chooser's, which keeps its box.
TEST(ClassGroupHeader, AFoldingHeaderHasItsTextAtTheLeftAndItsArrowFollowsEveryTap)
{
    // The class hub's grade header: no check box, the text where the box would be, and the
    // whole strip folds.
    GradeCheckHeaderView folding(QRect(0, 0, 375, 50), QStringLiteral("一年级"), true);
    folding.setType(0);
    EXPECT_TRUE(folding.checkBox()->isHidden());
    EXPECT_EQ(folding.label()->geometry(), QRect(15, 0, 340, 50));
    // The area that reacts to a tap covers the whole strip, so a tap on the text folds the grade
    // too.
    EXPECT_EQ(folding.openArea()->geometry(), folding.rect());
    int opened = 0;
    folding.setOpenBlock([&opened] { ++opened; });
    // A header the list keeps turns its arrow down and back with each tap: the state at once,
    // the drawing in a quarter turn that takes its time.
    for (const bool turned : {true, false, true}) {
        folding.openArea()->click();
        EXPECT_EQ(folding.isArrowTurned(), turned);
        EXPECT_TRUE(folding.isArrowTurning());
        ASSERT_TRUE(waitUntil([&] { return !folding.isArrowTurning(); }));
        EXPECT_EQ(folding.arrowAngle(), turned ? 90 : 0);
    }
    EXPECT_EQ(opened, 3);
    // The header a list makes again for the tap's reload shows the same turn.
    GradeCheckHeaderView remade(QRect(0, 0, 375, 50), QStringLiteral("一年级"), true);
    // Stands for a header rebuilt by the reload after a tap: its state is open at once, but the
    // arrow starts short of 90 degrees and turns there, so the movement is seen on the new header
    // as well.
    remade.setIsOpen(true, true);
    EXPECT_TRUE(remade.isArrowTurned());
    EXPECT_LT(remade.arrowAngle(), 90);
    ASSERT_TRUE(waitUntil([&] { return remade.arrowAngle() == 90; }));

    // The class chooser's grade header keeps its box and text beside it.
    GradeCheckHeaderView choosing(QRect(0, 0, 375, 50), QStringLiteral("一年级"), true);
    choosing.setType(1);
    EXPECT_FALSE(choosing.checkBox()->isHidden());
    EXPECT_GT(choosing.label()->x(), choosing.checkBox()->geometry().right());
}

// The sheet reports a flag and a time: false with a null string for cancel, true with the time for
// confirm. A time earlier than the sheet's minimum is raised to that minimum.
TEST(HomeworkSelectTime, ChoosesATimeFromNowOnOrNothing)
{
    HomeworkSelectTimeView sheet;
    sheet.resize(375, 260);
    sheet.show();
    std::optional<std::pair<bool, QString>> heard;
    sheet.setTimeButtonBlock([&](bool chosen, const QString& time) { heard = {chosen, time}; });
    // Taken before the wheel is moved, as the text the minimum has in the report.
    const QString now = Tools::formatDateToTimeString(sheet.minimumTime());
    EXPECT_EQ(sheet.cancelButton()->x(), 0);
    // QRect::right is x + width - 1, so a button that ends at the edge of the 375 wide sheet has
    // 374 here.
    EXPECT_EQ(sheet.confirmButton()->geometry().right(), 374);

    sheet.cancelButton()->click();
    ASSERT_TRUE(heard);
    EXPECT_FALSE(heard->first);
    EXPECT_TRUE(heard->second.isNull());

    // A time before now on the wheel gives now.
    sheet.timePicker()->setDate(sheet.minimumTime().addSecs(-3600), false);
    sheet.confirmButton()->click();
    EXPECT_TRUE(heard->first);
    EXPECT_EQ(heard->second, now);
    const QDateTime later = sheet.minimumTime().addSecs(120);
    // Two minutes later may already be the next day when the test runs shortly before midnight.
    // The report is a time of day, so a later moment with a smaller time would not compare, and
    // the step is left out then.
    if (later.date() == sheet.minimumTime().date()) {
        sheet.timePicker()->setDate(later, false);
        sheet.confirmButton()->click();
        EXPECT_EQ(heard->second, Tools::formatDateToTimeString(later));
    }
}

} // namespace
