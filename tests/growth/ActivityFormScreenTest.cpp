// The activity publish and edit screens against the sandbox: a new activity with two pictures
// to two classes for parents, then its change and deletion; the order of the checks; one
// publish however often "完成" is pressed; a stopped upload leaves nothing for the next one;
// "all classes" only for the very same classes; an edit keeps its planned time and the
// addresses of pictures it has not loaded; an edit whose activity did not load offers to load
// it again; the compose screen's write keeps its groups; the class row after a choice; a form
// closed by its answer leaves no class ticked for the next form's chooser; a change reads back
// from the activity's detail as it was asked.
#include "ActivityScreenFixture.h"

#include "growth/activity/ActivityFormClassChooserScreen.h"
#include "growth/activity/ActivityListScreen.h"
#include "growth/activity/ActivityTextCell.h"
#include "growth/activity/EditActivityScreen.h"
#include "growth/activity/PublishActivityScreen.h"
#include "messages/ComposeActivityClassChooserScreen.h"
#include "messages/ComposeKinds.h"
#include "messages/ComposeScreen.h"
#include "net/GateFrames.h"
#include "net/GateTransport.h"
#include "platform/Button.h"
#include "platform/NotificationCenter.h"
#include "platform/TableView.h"
#include "session/ClassLabel.h"
#include "session/TeacherSelectionRequests.h"
#include "support/HeldReply.h"
#include "support/Lookup.h"
#include "support/UserTyping.h"
#include "ui/PlaceholderTextView.h"
#include "uicore/AlertPresenter.h"
#include "write/ReadBacks.h"
#include "write/WriteFlow.h"

#include <QImage>
#include <QLineEdit>
#include <QPointer>
#include <functional>
#include <gtest/gtest.h>
#include <optional>

using testsupport::waitUntil;

namespace
{

// The whole image has one colour, so reading a single pixel is enough to tell two pictures apart;
// the stopped-upload test does that with the pixel at 0, 0.
QImage picture(const QColor& colour)
{
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// Adds the steps the activity form tests share. fill() makes a form that passes the publish
// checks, openEdit() puts the edit screen on the navigation stack, and submitAndWait() presses
// publish and returns once the flow is at rest. The helpers that use ASSERT return void, as gtest
// requires, so callers wrap them in ASSERT_NO_FATAL_FAILURE to stop as well.
class ActivityFormScreenTest : public ActivityScreenFixture
{
protected:
    void SetUp() override
    {
        // A fatal failure in a called function ends only that function. The wrapper makes this
        // SetUp return too, instead of logging in on a half-built fixture.
        ASSERT_NO_FATAL_FAILURE(ActivityScreenFixture::SetUp());
        ASSERT_NO_FATAL_FAILURE(logIn(QStringLiteral("teacher"), 0));
        bool loaded = false;
        // The answer arrives through the event loop and writes to a local variable, so the wait
        // below has to end before SetUp returns.
        TeacherSelectionRequests::requestPermissionInAllClassSuccess(
            [&loaded](const TeacherSharedSelections::GradeList&) { loaded = true; }, {});
        ASSERT_TRUE(waitUntil([&loaded] { return loaded; }));
        settle();
    }

    TeacherSharedSelections::ClassList teacherClasses() const
    {
        // An unset value becomes an empty list, so a test that needs classes has to assert the
        // size itself before it calls first() or last().
        return TeacherSharedSelections::shareInstance().persionInGrade().value_or(
            TeacherSharedSelections::ClassList());
    }

    // Fills the form as a teacher would: classes, parents only, title, content, a time.
    void fill(ActivityFormScreen* vc, const TeacherSharedSelections::ClassList& classes)
    {
        vc->classesChosen(classes);
        // The row is scrolled into view and the pending events run before its cell is asked for;
        // the assertion after it stops the fill if the table still has no cell there.
        vc->tableView()->scrollToRow(IndexPath{1, 0}, TableView::ScrollPosition::Top, false);
        QCoreApplication::processEvents();
        auto* who = vc->tableView()->cellForRow(IndexPath{1, 0});
        ASSERT_TRUE(who);
        // Only the parents' button is pressed, which the round trip test later sees as getter_type
        // 2 in the request.
        who->findChild<Button*>(QStringLiteral("genearchIdentityBtn"))->click();
        vc->tableView()->scrollToRow(IndexPath{3, 0}, TableView::ScrollPosition::Top, false);
        QCoreApplication::processEvents();
        auto* texts = dynamic_cast<ActivityTextCell*>(vc->tableView()->cellForRow(IndexPath{3, 0}));
        ASSERT_TRUE(texts);
        testsupport::tapAndType(texts->titleTextField(), QStringLiteral("班级春游"));
        testsupport::tapAndType(texts->contextTextView(),
                                QStringLiteral("周五去植物园，请带好水壶。"));
        // One hour ahead keeps the form clear of the check on past times, however long the test
        // takes to reach its publish.
        vc->timePicked(QDateTime::currentDateTime().addSecs(3600));
    }

    // The edit screen as its storyboard segue opens it, for activity mesId.
    EditActivityScreen* openEdit(int mesId)
    {
        auto* edit = dynamic_cast<EditActivityScreen*>(Storyboard::instantiate(
            QStringLiteral("ActivityCenterSB"), QStringLiteral("EditerActivityViewController")));
        // A function that returns a pointer cannot use ASSERT, so a wrong or absent screen is
        // recorded here and null goes back to the caller, which has to check it.
        EXPECT_TRUE(edit);
        if (edit) {
            // The id is set before the push, so the screen already knows its activity when it is
            // shown and begins to load.
            edit->setMes_id(mesId);
            nav->pushViewController(edit, false);
        }
        return edit;
    }

    // The id of a teacher's own activity under review, from the list.
    int ownActivityUnderReview()
    {
        // This opens the list screen and leaves it open, so an edit screen opened afterwards lies
        // above it. The result is 0 when there is no such activity, and callers assert against 0
        // before using the id.
        auto* list = open<ActivityListScreen>(QStringLiteral("ActivityCenterViewController"));
        if (!list) {
            return 0;
        }
        for (const auto& frame : list->modelFrames()) {
            // Both conditions matter: the activity has to be the teacher's own, and status 0 is
            // the state of one under review.
            if (frame->state().isOwn() && frame->state().status == 0) {
                return frame->state().mes_send_id;
            }
        }
        return 0;
    }

    // The alert up now with this message, if any.
    std::optional<testsupport::RecordingPresenter::Alert> alertUp(const QString& message) const
    {
        // The first alert with this text is returned by value, so it can still be examined after
        // the presenter's alerts are cleared.
        for (const auto& alert : presenter->alerts()) {
            if (alert.message == message) {
                return alert;
            }
        }
        return std::nullopt;
    }

    void submitAndWait(ActivityFormScreen* vc)
    {
        // A done publish closes the form, which may be gone by the next look.
        QPointer<ActivityFormScreen> form(vc);
        // The return value is not looked at. A publish stopped by a check is not in flight, so the
        // wait below ends at once in that case too; callers prove the sending by counting
        // requests.
        vc->publish();
        // Either a destroyed form or a flow at rest ends the wait. The null test comes first
        // because a successful publish deletes the form that flow() would be called on.
        ASSERT_TRUE(waitUntil([form] { return !form || !form->flow()->isInFlight(); }, 8000));
        waitForNotices();
    }
};

// One activity goes through its whole life, and each stage takes its input from the one before:
// the list gives the id for the edit, the edit is compared with what was published, and the
// deletion uses the same id.
TEST_F(ActivityFormScreenTest, PublishEditAndDeleteRoundTrip)
{
    const auto classes = teacherClasses();
    ASSERT_GE(classes.size(), 2);
    int posted = 0;
    QObject receiver;
    // The receiver object identifies this observer, so the same object is handed to removeObserver
    // at the end.
    NotificationCenter::defaultCenter().addObserver(QStringLiteral("publishSuccess"), &receiver,
                                                    [&posted](const auto&) { ++posted; });

    // The list is opened first so that it lies under the forms; the waits below treat its return
    // to the top as the sign that a form has closed itself.
    auto* list = open<ActivityListScreen>(QStringLiteral("ActivityCenterViewController"));
    ASSERT_TRUE(list);
    auto* publish = open<PublishActivityScreen>(QStringLiteral("PublishActivityViewController"));
    ASSERT_TRUE(publish);
    ASSERT_NO_FATAL_FAILURE(fill(publish, classes.mid(0, 2)));
    // The picture row lies below the rows fill() works on, so it is scrolled into view before
    // addimage() is asked for.
    publish->tableView()->scrollToRow(IndexPath{4, 0}, TableView::ScrollPosition::Top, false);
    QCoreApplication::processEvents();
    ASSERT_TRUE(publish->addimage());
    publish->addimage()->setImageData({picture(Qt::red), picture(Qt::blue)});
    ASSERT_NO_FATAL_FAILURE(submitAndWait(publish));

    ASSERT_EQ(sent(9, 6).size(), 1);
    // A copy of the first request, so the checks do not depend on what the server records later.
    const QVariantMap c = sent(9, 6).first();
    // The teacher's two classes are all of the teacher's classes: sent as "all".
    ASSERT_EQ(classes.size(), 2);
    EXPECT_EQ(testsupport::entry(c, "ids").toString(), QString());
    EXPECT_EQ(c.value("context").toString(), QStringLiteral("周五去植物园，请带好水壶。"));
    EXPECT_EQ(c.value("getter_type").toInt(), 2);
    EXPECT_EQ(c.value("has_pic").toInt(), 1);
    // Every address is followed by a comma, so a plain split of "a,b," would give three parts, the
    // last one empty. Skipping empty parts leaves the two pictures.
    EXPECT_EQ(c.value("original_pic_str").toString().split(',', Qt::SkipEmptyParts).size(), 2);
    EXPECT_EQ(testsupport::entry(c, "group_ids").toString(), QString());
    EXPECT_EQ(c.value("list_type").toInt(), 2);
    EXPECT_EQ(c.value("title").toString(), QStringLiteral("班级春游"));
    EXPECT_GE(posted, 1);
    ASSERT_TRUE(waitUntil([this, list] { return nav->topViewController() == list; }));
    settle();

    // The list shows it first, under review, with the edit button.
    ASSERT_FALSE(list->modelFrames().isEmpty());
    // A copy and not a reference: the list is refreshed and the activity deleted further down,
    // while the id in this row is still needed for the comparisons.
    const ActivityListModel row = list->modelFrames().first()->state();
    EXPECT_EQ(row.title, QStringLiteral("班级春游"));
    EXPECT_TRUE(row.isOwn());
    EXPECT_EQ(row.status, 0);

    EditActivityScreen* edit = openEdit(row.mes_send_id);
    ASSERT_TRUE(edit);
    EXPECT_EQ(edit->mes_id(), row.mes_send_id);
    // The form's fields come from the loaded activity, so they are read only after the flow
    // reports it as loaded.
    ASSERT_TRUE(waitUntil([edit] { return edit->flow()->isLoaded(); }));
    settle();
    EXPECT_EQ(edit->titleStr(), QStringLiteral("班级春游"));
    EXPECT_EQ(edit->saveType(), 2);
    // Type 2 is turned back into the choice made in fill(): parents chosen, teachers not.
    EXPECT_TRUE(edit->identityModel()->gennerChoose);
    EXPECT_FALSE(edit->identityModel()->teacherChoose);
    EXPECT_EQ(edit->chooseClassIds().split(',', Qt::SkipEmptyParts).size(), 2);
    // The class ids and the time are kept as loaded, to be compared with the change request, which
    // has to carry both although neither is touched on this form.
    const QString classIds = edit->chooseClassIds();
    const QString plan = edit->saveDateString();
    // Nineteen characters are a full date and time with seconds, as in "2030-01-01 08:00:00": ten
    // for the date, one space, eight for the time.
    EXPECT_EQ(plan.size(), 19);

    edit->tableView()->scrollToRow(IndexPath{3, 0}, TableView::ScrollPosition::Top, false);
    QCoreApplication::processEvents();
    auto* texts = dynamic_cast<ActivityTextCell*>(edit->tableView()->cellForRow(IndexPath{3, 0}));
    ASSERT_TRUE(texts);
    // The field already holds the loaded title, so it is retyped, not typed into; otherwise the
    // old title would stay in front of the new one.
    testsupport::tapAndRetype(texts->titleTextField(), QStringLiteral("班级春游（改期）"));
    ASSERT_NO_FATAL_FAILURE(submitAndWait(edit));
    ASSERT_EQ(sent(9, 7).size(), 1);
    const QVariantMap change = sent(9, 7).first();
    EXPECT_EQ(change.value("id").toInt(), row.mes_send_id);
    EXPECT_EQ(change.value("title").toString(), QStringLiteral("班级春游（改期）"));
    // Every class of the teacher, yet named one by one: this form never sends them as "".
    EXPECT_EQ(change.value("ids").toString(), classIds);
    // No time picked here: the loaded one goes back unchanged.
    EXPECT_EQ(change.value("plan_time").toString(), plan);
    // The pictures were not touched on the edit form, yet the change has to name both again.
    EXPECT_EQ(change.value("original_pic_str").toString().split(',', Qt::SkipEmptyParts).size(), 2);
    ASSERT_TRUE(waitUntil([this, list] { return nav->topViewController() == list; }));
    // The edit screen tells nobody; the list shows the change from its next refresh.
    settle();
    list->refreshActivityList();
    settle();
    EXPECT_EQ(list->modelFrames().first()->state().title, QStringLiteral("班级春游（改期）"));

    // Button 1 of the first row deletes it; the activity is still first because the list was just
    // refreshed and the title checked on that row.
    list->swipeButtonTapped(0, 1);
    settle();
    ASSERT_TRUE(waitUntil([list] { return !list->deleteFlow()->isInFlight(); }));
    waitForNotices();
    ASSERT_EQ(sent(9, 3).size(), 1);
    EXPECT_EQ(sent(9, 3).first().value("ids").toInt(), row.mes_send_id);
    // The next activity has moved up to the first row, so the list needs at least one more
    // activity besides the deleted one for first() to be valid.
    EXPECT_NE(list->modelFrames().first()->state().mes_send_id, row.mes_send_id);
    // The observer's lambda holds a reference to the local counter, so it has to be gone before
    // this function ends.
    NotificationCenter::defaultCenter().removeObserver(&receiver);
}

TEST_F(ActivityFormScreenTest, TheComposeScreensActivityEditLoadsThroughTheDetailBuilder)
{
    const ComposeKinds::Load load = ComposeKinds::load(QStringLiteral("activity"));
    ASSERT_TRUE(load);
    // Requests recorded before this point are dropped, so the count of 9/2 below is that of this
    // load alone.
    server.clearRecords();
    QObject owner;
    // Three states are told apart: no answer yet, answered with failure, and answered with
    // success. The wait needs only an answer; the check after it wants success.
    std::optional<bool> loaded;
    QVariantMap fields;
    load(&owner, QStringLiteral("1"), [&](bool ok, const QVariantMap& f) {
        loaded = ok;
        fields = f;
    });
    ASSERT_TRUE(waitUntil([&] { return loaded.has_value(); }));
    EXPECT_TRUE(*loaded);
    EXPECT_FALSE(fields.value("title").toString().isEmpty());
    EXPECT_TRUE(fields.contains("obj_type"));
    ASSERT_EQ(sent(9, 2).size(), 1);
    EXPECT_EQ(sent(9, 2).first().value("id").toInt(), 1);
    EXPECT_EQ(sent(9, 2).first().value("is_send").toInt(), 1);
}

TEST_F(ActivityFormScreenTest, TheComposeScreensActivityWriteCarriesItsGroups)
{
    const ComposeKinds::Write write = ComposeKinds::write(QStringLiteral("activity"));
    ASSERT_TRUE(write);
    // For a custom group alone: no visibility, no class.
    ComposeDraft draft;
    draft.title = QStringLiteral("家委会碰头");
    draft.text = QStringLiteral("周三下午在会议室。");
    draft.groupIds = QStringLiteral("31,");
    draft.planTime = QStringLiteral("2030-01-01 08:00:00");
    QObject owner;
    std::optional<WriteResult> result;
    write(&owner, draft, [&result](const WriteResult& r) { result = r; });
    ASSERT_TRUE(waitUntil([&result] { return result.has_value(); }));
    ASSERT_EQ(sent(9, 6).size(), 1);
    EXPECT_EQ(sent(9, 6).first().value("group_ids").toString(), QStringLiteral("31,"));
    // With no visibility set in the draft, getter_type goes out as -1, so the group named in
    // group_ids is the only audience in the request.
    EXPECT_EQ(sent(9, 6).first().value("getter_type").toInt(), -1);
}

TEST_F(ActivityFormScreenTest, AChangeWhoseActivityDidNotLoadOffersToLoadItAgain)
{
    const int own = ownActivityUnderReview();
    ASSERT_NE(own, 0);
    // An empty answer to 9/2 makes the load fail, and the edit screen stays open without its
    // activity. The handler has to be in place before openEdit(), which starts the load.
    server.setHandler(9, 2, [](const QVariantMap&) { return QVariantMap(); });
    EditActivityScreen* edit = openEdit(own);
    ASSERT_TRUE(edit);
    settle();
    // Alerts raised while the screen opened are cleared, so the one found below comes from the
    // press on publish.
    presenter->removeAll();
    // Publishing without a loaded activity returns false and sends no 9/7, so the stored activity
    // cannot be overwritten by a form that never received its values.
    EXPECT_FALSE(edit->publish());
    const auto alert = alertUp(QStringLiteral("活动加载失败，无法修改"));
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->buttons(), (QStringList{QStringLiteral("取消"), QStringLiteral("重新加载")}));
    EXPECT_TRUE(sent(9, 7).isEmpty());

    slowDown(2, 0); // the service answers 9/2 again
    // Index 1 is the second button, the one that loads again, as the order checked above shows.
    ASSERT_TRUE(presenter->tap(1));
    ASSERT_TRUE(waitUntil([edit] { return edit->flow()->isLoaded(); }));
    EXPECT_FALSE(edit->titleStr().isEmpty());
}

// Each press is stopped by one check, and the form is then completed just far enough to reach a
// later one. The first press finds the form empty, so the class message shows that this check
// comes before the others.
TEST_F(ActivityFormScreenTest, ChecksRunInOrder)
{
    auto* vc = open<PublishActivityScreen>(QStringLiteral("PublishActivityViewController"));
    ASSERT_TRUE(vc);
    vc->publish();
    EXPECT_TRUE(alertShown(QStringLiteral("请选择班级")));
    presenter->removeAll();
    // Now a class is chosen while audience and title are still missing, so the message about the
    // audience shows that it is checked before the title.
    vc->classesChosen(teacherClasses().mid(0, 1));
    vc->publish();
    EXPECT_TRUE(alertShown(QStringLiteral("请选择需要接受该活动的身份或分组")));
    presenter->removeAll();
    ASSERT_NO_FATAL_FAILURE(fill(vc, teacherClasses().mid(0, 1)));
    // Blanks alone are no title.
    const QString title = vc->titleStr();
    auto* texts = dynamic_cast<ActivityTextCell*>(vc->tableView()->cellForRow(IndexPath{3, 0}));
    ASSERT_TRUE(texts);
    texts->titleTextField()->setText(QStringLiteral("   "));
    vc->publish();
    EXPECT_TRUE(alertShown(QStringLiteral("请输入活动标题")));
    presenter->removeAll();
    texts->titleTextField()->setText(title);
    // Three minutes back is outside the minute of grace, since 180 seconds are more than 60. The
    // next try uses 30 seconds and passes.
    vc->timePicked(QDateTime::currentDateTime().addSecs(-180));
    vc->publish();
    EXPECT_TRUE(alertShown(QStringLiteral("选择的时间不能比当前时间晚")));
    presenter->removeAll();
    // Thirty seconds ago is still in its minute of grace.
    vc->timePicked(QDateTime::currentDateTime().addSecs(-30));
    ASSERT_NO_FATAL_FAILURE(submitAndWait(vc));
    // One request in the whole test also proves that none of the refused presses before it sent
    // anything.
    EXPECT_EQ(sent(9, 6).size(), 1);
}

TEST_F(ActivityFormScreenTest, SecondPressWhileInFlightPublishesOnce)
{
    // The answer to 9/6 is held back for 400 milliseconds, so the first publish is surely still in
    // flight when the second press comes right after it.
    slowDown(6, 400);
    auto* vc = open<PublishActivityScreen>(QStringLiteral("PublishActivityViewController"));
    ASSERT_TRUE(vc);
    ASSERT_NO_FATAL_FAILURE(fill(vc, teacherClasses().mid(0, 1)));
    EXPECT_TRUE(vc->publish());
    // The second call is refused by its return value, and the disabled button below keeps the
    // teacher from pressing again; the two guards are checked separately.
    EXPECT_FALSE(vc->publish());
    EXPECT_FALSE(vc->rightBtnItem()->isEnabled());
    // The form closes itself once the publish succeeds, so it is watched through a pointer that
    // turns null with it.
    QPointer<PublishActivityScreen> form(vc);
    ASSERT_TRUE(waitUntil([form] { return !form || !form->flow()->isInFlight(); }, 5000));
    settle();
    EXPECT_EQ(sent(9, 6).size(), 1);
}

TEST_F(ActivityFormScreenTest, StoppedUploadLeavesNoNamesForTheNextPublish)
{
    auto* vc = open<PublishActivityScreen>(QStringLiteral("PublishActivityViewController"));
    ASSERT_TRUE(vc);
    ASSERT_NO_FATAL_FAILURE(fill(vc, teacherClasses().mid(0, 1)));
    vc->tableView()->scrollToRow(IndexPath{4, 0}, TableView::ScrollPosition::Top, false);
    QCoreApplication::processEvents();
    ASSERT_TRUE(vc->addimage());
    // The second picture is green because the uploader below picks the one to fail by colour,
    // whatever order the uploads run in.
    vc->addimage()->setImageData({picture(Qt::red), picture(Qt::green)});
    int calls = 0;
    bool failSecond = true;
    // The stub answers within the call, with an empty string for a failed upload. On the first
    // pass the red picture may become 1.png, while the green one fails as long as failSecond is
    // set. Numbering by calls gives every upload its own address.
    vc->flow()->upload()->setUploader(
        [&calls, &failSecond](const QImage& image, std::function<void(QString)> answer) {
            ++calls;
            const bool fail = failSecond && image.pixelColor(0, 0) == QColor(Qt::green);
            answer(fail ? QString() : QStringLiteral("http://pictures/%1.png;x").arg(calls));
        });
    vc->publish();
    ASSERT_TRUE(waitUntil([this] { return alertShown(QStringLiteral("你有1张图片上传失败")); }));
    ASSERT_TRUE(presenter->tap(0)); // 取消
    settle();
    // Cancelling after a failed upload has to end the whole publish: nothing is sent, and the flow
    // is free for another press.
    EXPECT_TRUE(sent(9, 6).isEmpty());
    EXPECT_FALSE(vc->flow()->isInFlight());

    // The uploader holds a reference to this flag, so the stub already installed lets the green
    // picture through from here on.
    failSecond = false;
    ASSERT_NO_FATAL_FAILURE(submitAndWait(vc));
    ASSERT_EQ(sent(9, 6).size(), 1);
    const QStringList urls =
        sent(9, 6).first().value("original_pic_str").toString().split(',', Qt::SkipEmptyParts);
    // An address left over from the stopped pass would make three parts instead of two, and one
    // used twice would make the set smaller than the list.
    EXPECT_EQ(urls.size(), 2);
    EXPECT_EQ(QSet<QString>(urls.begin(), urls.end()).size(), 2);
}

// The publish and edit screens go through the same steps with their own refusal text: the form
// stays open, and its alert waits for the button instead of vanishing by itself.
TEST_F(ActivityFormScreenTest, ARefusedPublishOrChangeWaitsForItsButton)
{
    const int own = ownActivityUnderReview();
    ASSERT_NE(own, 0);
    // Both writes are answered with the text "0", which the screens treat as a refusal: 9/6 is the
    // publish and 9/7 the change.
    for (int pair : {6, 7}) {
        server.setHandler(9, pair, [](const QVariantMap&) {
            return sandbox::SandboxServer::textContext(QStringLiteral("0"));
        });
    }
    struct Case {
        const char* name;
        // A function and not a finished screen, so each form is opened only when its turn comes,
        // above what the earlier case left open.
        std::function<ActivityFormScreen*()> open;
        QString refusal;
    };
    const QList<Case> cases = {
        {"publish",
         [this] {
             auto* vc =
                 open<PublishActivityScreen>(QStringLiteral("PublishActivityViewController"));
             fill(vc, teacherClasses().mid(0, 1));
             return vc;
         },
         QStringLiteral("发送失败")},
        {"change",
         [this, own] {
             EditActivityScreen* vc = openEdit(own);
             waitUntil([vc] { return vc->flow()->isLoaded(); });
             settle();
             return vc;
         },
         QStringLiteral("修改失败")},
    };
    for (const Case& c : cases) {
        presenter->removeAll();
        ActivityFormScreen* vc = c.open();
        ASSERT_TRUE(vc) << c.name;
        vc->publish();
        // A refused form is not closed, so the plain pointer stays valid here, unlike in the tests
        // where the publish succeeds.
        ASSERT_TRUE(waitUntil([vc] { return !vc->flow()->isInFlight(); })) << c.name;
        const auto alert = alertUp(c.refusal);
        ASSERT_TRUE(alert) << c.name;
        EXPECT_FALSE(alert->autoDismiss) << c.name;
        EXPECT_EQ(alert->buttons(), QStringList{QStringLiteral("确定")}) << c.name;
        // The form is still on top after the refusal, so what the teacher entered is not lost.
        EXPECT_EQ(nav->topViewController(), vc) << c.name;
    }
}

TEST_F(ActivityFormScreenTest, AllClassesOnlyForTheSameClasses)
{
    auto* vc = open<PublishActivityScreen>(QStringLiteral("PublishActivityViewController"));
    ASSERT_TRUE(vc);
    const auto mine = teacherClasses();
    ASSERT_FALSE(mine.isEmpty());
    // As many classes as the teacher's, but one of them another class.
    auto other = std::make_shared<DetailClassModel>();
    other->setClass_id(QStringLiteral("99999"));
    auto same = mine;
    auto different = mine;
    // The lists are copies, so replacing the last entry leaves mine and same as they were. With
    // two classes, different also has two, and a comparison by count alone would wrongly take it
    // for all classes.
    different.last() = other;
    vc->classesChosen(same);
    EXPECT_TRUE(vc->draft({}).allClassesChosen);
    EXPECT_EQ(testsupport::entry(ActivityRequests::publishContext(vc->draft({})), "ids").toString(),
              QString());
    vc->classesChosen(different);
    EXPECT_FALSE(vc->draft({}).allClassesChosen);
    // The ids are named one by one as soon as a single class differs, so the foreign id has to
    // appear among them.
    EXPECT_TRUE(
        ActivityRequests::publishContext(vc->draft({})).value("ids").toString().contains("99999"));
}

// The class row after a choice: the publish screen joins the names with ",", the edit screen
// follows every name with ",", the last one too.
TEST_F(ActivityFormScreenTest, TheClassRowAfterAChoice)
{
    const auto classes = teacherClasses().mid(0, 2);
    ASSERT_EQ(classes.size(), 2);
    QString names;
    QString ids;
    for (const auto& c : classes) {
        // Every name and id gets a comma behind it, which gives "A,B," for two classes. That is
        // the edit screen's form as it stands; the publish screen's names are the same text
        // without the last character, "A,B".
        names += ClassLabel::of(c->grade_name(), c->class_name()) + QLatin1Char(',');
        ids += c->class_id() + QLatin1Char(',');
    }
    auto* publish = open<PublishActivityScreen>(QStringLiteral("PublishActivityViewController"));
    ASSERT_TRUE(publish);
    publish->classesChosen(classes);
    testsupport::saveGrab(publish, QStringLiteral("activity-publish-class-row"));
    EXPECT_EQ(publish->chooseClassStr(), names.chopped(1));
    // Only the shown names differ between the two screens; the ids end with a comma on both.
    EXPECT_EQ(publish->chooseClassIds(), ids);

    EditActivityScreen* edit = openEdit(ownActivityUnderReview());
    ASSERT_TRUE(edit);
    ASSERT_TRUE(waitUntil([edit] { return edit->flow()->isLoaded(); }));
    settle();
    edit->classesChosen(classes);
    testsupport::saveGrab(edit, QStringLiteral("activity-edit-class-row"));
    EXPECT_EQ(edit->chooseClassStr(), names);
    EXPECT_EQ(edit->chooseClassIds(), ids);
}

TEST_F(ActivityFormScreenTest, ChooserClosedBeforeTheClassesArriveChangesNothing)
{
    // All shared selections are emptied, so the chooser cannot take its classes from an earlier
    // load and has to wait for an answer.
    for (const QString& key : TeacherSharedSelections::propertyKeys()) {
        TeacherSharedSelections::shareInstance().setNilValueForKey(key);
    }
    auto* chooser = dynamic_cast<ActivityFormClassChooserScreen*>(Storyboard::instantiate(
        QStringLiteral("ActivityCenterSB"), QStringLiteral("ActivityChooseGradeViewController")));
    ASSERT_TRUE(chooser);
    auto status = std::make_shared<DetailActivityModel>();
    const auto teacher = seed.teacher(seed.account(QStringLiteral("teacher"))->userId);
    ASSERT_TRUE(teacher && !teacher->classIds.isEmpty());
    // The activity names one of the teacher's real classes, so a late answer handled by the closed
    // chooser would have a class to tick.
    status->setClass_ids(QString::number(teacher->classIds.first()));
    chooser->setJugdeGoHere(1);
    chooser->setStatus(status);
    bool called = false;
    chooser->returnChooseClasses([&called](const auto&) { called = true; });
    nav->pushViewController(chooser, false);
    // Back is pressed straight after the push, with no wait between them, so the chooser closes
    // while its request is still open.
    chooser->navBarButtonItemAction(chooser->backBtnItem());
    // The closed chooser goes as the event loop would let it go, before the classes arrive.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    settle();
    QCoreApplication::processEvents();
    EXPECT_FALSE(called);
    const auto shown = TeacherSharedSelections::shareInstance().TPermissionGradeback();
    // A list that was never filled counts as empty here, which also means that nothing is ticked.
    for (const auto& group : shown.value_or(TeacherSharedSelections::GradeList())) {
        EXPECT_FALSE(group->isCheck());
        for (const auto& c : group->group()) {
            EXPECT_FALSE(c->isChoose());
        }
    }
}

// The class marks the shared lists hold, as a chooser opened now shows them: none ticked.
bool noClassTicked()
{
    const TeacherSharedSelections& shared = TeacherSharedSelections::shareInstance();
    // Both shared lists are looked at, because a mark left in either one could show up in the next
    // chooser. An unset list has no marks.
    for (const auto& list : {shared.TPermissionGradeOriginal(), shared.TPermissionGradeback()}) {
        for (const auto& group : list.value_or(TeacherSharedSelections::GradeList())) {
            // A group carries its own mark besides those of its classes, so both levels have to be
            // clear.
            if (group->isCheck()) {
                return false;
            }
            for (const auto& c : group->group()) {
                if (c->isChoose()) {
                    return false;
                }
            }
        }
    }
    return true;
}

// An activity form the teacher chose classes on in its chooser, closed by the answer to its
// publish (at once, or late while back's question was up): the next form's chooser shows no
// class ticked. The list's "发布活动" opens the compose screen, whose chooser shares the lists.
TEST_F(ActivityFormScreenTest, AFormClosedByItsAnswerLeavesNoClassTickedForTheNext)
{
    const QString question = QStringLiteral("上次提交未收到答复，可能已经成功。确认退出？");
    struct Case {
        const char* name;
        bool answerLate;
    };
    // In the first case the answer arrives normally. In the second it comes after the client has
    // given up waiting and the teacher has pressed back.
    const Case cases[] = {{"answered at once", false}, {"answered under back's question", true}};
    auto* list = open<ActivityListScreen>(QStringLiteral("ActivityCenterViewController"));
    ASSERT_TRUE(list);
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        list->navBarButtonItemAction(list->rightBtnItem());
        settle();
        // The form is destroyed by its answer; the tracked pointer turns null then, and that is
        // what the test waits for further down.
        QPointer<ComposeScreen> compose = qobject_cast<ComposeScreen*>(nav->topViewController());
        ASSERT_TRUE(compose);
        compose->changeClass();
        settle();
        auto* chooser = qobject_cast<ComposeActivityClassChooserScreen*>(nav->topViewController());
        ASSERT_TRUE(chooser);
        // In the second round this is also the check through a real chooser that the first form
        // left nothing behind.
        EXPECT_TRUE(noClassTicked()) << "the chooser starts with none ticked";
        // The second group is used where there is one, otherwise the first. The group is toggled
        // before its first class is tapped.
        const int grade = chooser->backupArrays().size() > 1 ? 1 : 0;
        chooser->toggleGroup(grade);
        chooser->tapRow(IndexPath{grade, 0});
        chooser->navBarButtonItemAction(chooser->rightBtnItem());
        settle();
        ASSERT_EQ(nav->topViewController(), compose.data());
        compose->takeRecipients(QString(), QString(), true);
        testsupport::tapAndType(compose->titleField(), QStringLiteral("班级活动%1").arg(++n));
        testsupport::tapAndType(compose->contextView(), QStringLiteral("周五去植物园。"));
        std::optional<testsupport::HeldReply> held;
        if (c.answerLate) {
            // The reply to 9/6 is held at the server, and the client's reply timeout is cut to
            // 1500 milliseconds, so the client soon gives up on a request that has in fact
            // arrived.
            held.emplace(server, 9, 6);
            GateTransport::setTimeoutsForTesting(gateframes::kDefaultConnectTimeoutMs, 1500);
        }
        compose->navBarButtonItemAction(compose->rightBtnItem());
        if (c.answerLate) {
            // Both conditions are needed: the request has reached the server, and the client has
            // stopped waiting without knowing how it ended. Only then does back ask its question.
            ASSERT_TRUE(waitUntil(
                [&] { return held->arrived() && compose->writeFlow()->isLastOutcomeUnknown(); }));
            // The usual timeouts come back before anything else is sent, so later requests are not
            // cut short.
            GateTransport::setTimeoutsForTesting(gateframes::kDefaultConnectTimeoutMs,
                                                 gateframes::kDefaultReplyTimeoutMs);
            presenter->removeAll();
            testsupport::tap(compose->backBtnItem());
            // The reply is released only once the question is up, so the answer surely arrives
            // underneath it.
            ASSERT_TRUE(waitUntil([&] {
                const auto views = AlertPresenter::shareInstance().alertViews();
                return std::any_of(views.cbegin(), views.cend(),
                                   [&](AlertView* view) { return view->name() == question; });
            }));
            held->release();
        }
        ASSERT_TRUE(waitUntil([&] { return !compose; }, 8000)) << "the form closed as published";
        waitForNotices();
        // Alerts still up, such as back's question, are removed so that they do not cover the next
        // round.
        AlertPresenter::shareInstance().removeAllObject();
        EXPECT_TRUE(noClassTicked());
        held.reset();
    }
}

// What a change asks the activity to hold reads back the same from the activity's detail once
// the service holds it, and differs from what the next change reads back: after a restart the
// press journal tells by it whether an older change landed over a newer one.
TEST_F(ActivityFormScreenTest, AChangeReadsBackAsItWasAsked)
{
    const int own = ownActivityUnderReview();
    ASSERT_NE(own, 0);
    const QString subject = QStringLiteral("activity:%1").arg(own);
    const std::optional<ReadBacks::Kind> kind = ReadBacks::find(subject);
    ASSERT_TRUE(kind && kind->asked && kind->read);
    const QStringList parts = ReadBacks::partsOf(subject);
    // The seconds are fixed at 00, so the time is a whole minute, and tomorrow keeps it in the
    // future for both changes.
    const QString planned = QDateTime::currentDateTime().addDays(1).toString("yyyy-MM-dd HH:mm:00");
    struct Case {
        const char* name;
        ActivityDraft draft;
    };
    Case cases[] = {
        {"two pictures, a class, parents", {}},
        {"every class, everybody, a group, by SMS, no picture", {}},
    };
    cases[0].draft.title = QStringLiteral("改过的活动");
    cases[0].draft.context = QStringLiteral("带上两张照片。");
    cases[0].draft.classIds = teacherClasses().first()->class_id() + QLatin1Char(',');
    cases[0].draft.getterType = 2;
    cases[0].draft.pictureUrls =
        QStringLiteral("http://127.0.0.1/files/a.jpg,http://127.0.0.1/files/b.jpg,");
    cases[0].draft.planTime = planned;
    // The second draft starts as a copy of the first and then changes classes, audience, group,
    // SMS and pictures, while title, text and time stay the same. The read-back therefore has to
    // cover more than those three to tell the changes apart.
    cases[1].draft = cases[0].draft;
    cases[1].draft.allClassesChosen = true;
    cases[1].draft.getterType = 7;
    cases[1].draft.groupIds = QStringLiteral("3,");
    cases[1].draft.sms = true;
    cases[1].draft.pictureUrls.clear();
    QString previous;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<WriteResult> changed;
        // The change is sent directly, without a screen, and has to be done before anything is
        // read back; otherwise the detail could still show the older state.
        ActivityRequests::change(nullptr, own, c.draft,
                                 [&changed](const WriteResult& result) { changed = result; });
        ASSERT_TRUE(waitUntil([&] { return changed.has_value(); }));
        ASSERT_TRUE(changed->isDone());
        // The server's record is passed on whole and in order. In the second round it holds both
        // changes, and the value worked out from it still has to match the newer one.
        QList<QVariantMap> requests;
        for (const sandbox::RecordedRequest& r : server.receivedRequests()) {
            requests.append(r.json);
        }
        const QString asked = kind->asked(parts, requests);
        ASSERT_FALSE(asked.isEmpty());
        // The outer optional tells whether the answer has come, the inner one whether it held a
        // value. A read that fails therefore ends the wait and is caught by the assertion after
        // it.
        std::optional<std::optional<QString>> held;
        kind->read(parts, [&held](const std::optional<QString>& answer) { held = answer; });
        ASSERT_TRUE(waitUntil([&] { return held.has_value(); }));
        ASSERT_TRUE(held->has_value());
        EXPECT_EQ(held->value(), asked);
        // In the first round previous is empty and the value was just checked not to be, so this
        // holds; in the second it compares the two changes.
        EXPECT_NE(held->value(), previous);
        previous = asked;
    }
}

} // namespace

namespace
{

TEST_F(ActivityFormScreenTest, EditSendsPicturesNotLoadedYetByTheirAddresses)
{
    auto* list = open<ActivityListScreen>(QStringLiteral("ActivityCenterViewController"));
    ASSERT_TRUE(list);
    // The loop stops at the first of the teacher's own activities under review and keeps its
    // position, from which the id is then taken.
    std::optional<int> underReview;
    for (int i = 0; i < list->modelFrames().size() && !underReview; ++i) {
        const ActivityListModel& row = list->modelFrames().at(i)->state();
        if (row.isOwn() && row.status == 0) {
            underReview = i;
        }
    }
    ASSERT_TRUE(underReview);
    EditActivityScreen* edit = openEdit(list->modelFrames().at(*underReview)->state().mes_send_id);
    ASSERT_TRUE(edit && waitUntil([edit] { return edit->flow()->isLoaded(); }));
    settle();
    const QString address = QStringLiteral("http://127.0.0.1:1/not-loaded.png");
    // The first entry is an address whose picture has not been loaded, the second a real image.
    // Only the image needs an upload; the address has to go out as it is.
    edit->addimage()->setImageData({address, picture(Qt::red)});
    edit->flow()->upload()->setUploader([](const QImage&, std::function<void(QString)> answer) {
        // The part from the semicolon on does not belong to the sent address: "new.png;x" appears
        // in the request as "new.png".
        answer(QStringLiteral("http://pictures/new.png;x"));
    });
    ASSERT_NO_FATAL_FAILURE(submitAndWait(edit));
    ASSERT_EQ(sent(9, 7).size(), 1);
    // The order of the pictures is kept, the untouched address first and the uploaded one second,
    // each followed by a comma.
    EXPECT_EQ(sent(9, 7).first().value("original_pic_str").toString(),
              address + QStringLiteral(",http://pictures/new.png,"));
    EXPECT_EQ(sent(9, 7).first().value("has_pic").toInt(), 1);
}

} // namespace
