// The activity list against the sandbox: paging a teacher's own and received activities to
// the end, the swipe buttons of each kind of row (the row still read whole beside them),
// deleting by the row's identity with the reply judged, the demo refusal, a late page after a
// refresh, the footer after a refresh, a reused row's own default picture, and the compose
// screen for new and changed activities, a change to every class going out as every class.
#include "ActivityScreenFixture.h"

#include "growth/activity/ActivityArtwork.h"
#include "growth/activity/ActivityCenterListTableViewCell.h"
#include "growth/activity/ActivityDetailScreen.h"
#include "growth/activity/ActivityListScreen.h"
#include "growth/activity/ActivityRequests.h"
#include "growth/activity/CommentActivityCell.h"
#include "messages/ComposeActivityClassChooserScreen.h"
#include "messages/ComposeScreen.h"
#include "platform/ImageView.h"
#include "platform/RefreshControl.h"
#include "platform/TableView.h"
#include "platform/WebImageManager.h"
#include "support/HeldReply.h"
#include "support/Lookup.h"
#include "support/OpenRowChecks.h"
#include "ui/ListScreenKit.h"
#include "write/UnsettledWrites.h"
#include "write/WriteFlow.h"

#include <QLabel>
#include <gtest/gtest.h>
#include <memory>

using testsupport::waitUntil;

namespace
{

// The helpers give each test a loaded list and ways to page it and to find rows. A row index holds
// good only until the next refresh or delete, so tests that cross one keep the activity's
// mes_send_id and look it up again with rowOfActivity.
class ActivityListScreenTest : public ActivityScreenFixture
{
protected:
    // Logs in before opening and returns once the first rows are in, so callers may index
    // modelFrames at once. A null screen is not waited on, because the && stops before the lambda
    // could use it. The EXPECT does not end the test, which is why callers assert the returned
    // pointer themselves.
    ActivityListScreen* openList(const QString& user, int userType)
    {
        logIn(user, userType);
        auto* vc = open<ActivityListScreen>(QStringLiteral("ActivityCenterViewController"));
        EXPECT_TRUE(vc && waitUntil([vc] { return !vc->modelFrames().isEmpty(); }));
        return vc;
    }

    // Settles before returning, so that a caller reads the footer, the rows and tempSortID as the
    // answered page left them.
    void loadMore(ActivityListScreen* vc)
    {
        vc->initializeDataSource(ActivityListScreen::LoadMore);
        settle();
    }

    static RefreshControl::State footerState(ActivityListScreen* vc)
    {
        return vc->tableView()->refreshFooter()->state();
    }

    // Searches by identity, because deletes and refreshes shift the indexes. The optional tests as
    // present or absent, not by its number: an activity found in row 0 still counts as true, and
    // nullopt means that it is gone.
    static std::optional<int> rowOfActivity(ActivityListScreen* vc, int mesSendId)
    {
        const auto frames = vc->modelFrames();
        for (int i = 0; i < frames.size(); ++i) {
            if (frames.at(i)->state().mes_send_id == mesSendId) {
                return i;
            }
        }
        return std::nullopt;
    }
};

TEST_F(ActivityListScreenTest, TeacherPagesOwnAndReceivedRowsToTheEnd)
{
    ActivityListScreen* vc = openList(QStringLiteral("teacher"), 0);
    ASSERT_TRUE(vc);
    EXPECT_EQ(vc->modelFrames().size(), 20);
    ASSERT_FALSE(sent(18, 14).isEmpty());
    EXPECT_EQ(sent(18, 14).first().value("message_type_id").toInt(), 8);
    // The first page starts from sortid 0. A plain value() on an absent key would convert to 0 as
    // well, so the entries expected to be 0 are read through entry() instead.
    const QVariantMap first = sent(9, 1).first();
    EXPECT_EQ(testsupport::entry(first, "sortid").toInt(), 0);
    EXPECT_EQ(first.value("pagesize").toInt(), 20);
    EXPECT_EQ(testsupport::entry(first, "type").toInt(), 0);

    int pages = 1;
    // The limit of 20 pages ends the loop even if the footer never reaches NoMoreData; the check
    // after the loop then fails instead of the test hanging.
    while (footerState(vc) != RefreshControl::State::NoMoreData && pages < 20) {
        // Taken before the load, since the new page moves it on. The request must carry the
        // position where the previous page ended.
        const int last = vc->tempSortID();
        loadMore(vc);
        EXPECT_EQ(sent(9, 1).last().value("sortid").toInt(), last);
        ++pages;
    }
    EXPECT_EQ(footerState(vc), RefreshControl::State::NoMoreData);
    EXPECT_GT(vc->modelFrames().size(), 20);
    // A set keeps one copy of each id, so a row that came on two pages leaves it smaller than the
    // list: 40 rows with one repeated give 39 ids.
    QSet<int> ids;
    bool own = false, received = false;
    for (const auto& frame : vc->modelFrames()) {
        ids.insert(frame->state().mes_send_id);
        own = own || frame->state().isOwn();
        received = received || !frame->state().isOwn();
    }
    EXPECT_EQ(ids.size(), vc->modelFrames().size()) << "a page repeated rows";
    EXPECT_TRUE(own && received);
}

TEST_F(ActivityListScreenTest, RowsShowTheirStateAndSwipeButtons)
{
    ActivityListScreen* vc = openList(QStringLiteral("teacher"), 0);
    ASSERT_TRUE(vc);
    // One kind of row with what it must show. For received rows the search passes over status and
    // the text is not compared, since their status label stays hidden.
    struct Case {
        bool own;
        int status;
        QString text;
        QStringList buttons;
        int height;
    };
    const QList<Case> cases = {
        {true, 0, QStringLiteral("审核中"), {QStringLiteral("编辑"), QStringLiteral("删除")}, 276},
        {true, 1, QStringLiteral("已通过"), {QStringLiteral("删除")}, 276},
        {true, 2, QStringLiteral("未通过"), {QStringLiteral("删除")}, 276},
        {false, 1, QString(), {QStringLiteral("删除")}, 254},
    };
    for (const Case& c : cases) {
        int row = -1;
        const auto frames = vc->modelFrames();
        // Takes the first row of the wanted kind. If the first page holds none, row stays -1 and
        // the assertion below stops before anything is indexed with it.
        for (int i = 0; i < frames.size(); ++i) {
            if (frames.at(i)->state().isOwn() == c.own &&
                (!c.own || frames.at(i)->state().status == c.status)) {
                row = i;
                break;
            }
        }
        ASSERT_GE(row, 0) << c.text.toStdString();
        // The row is brought into view and the events are run before its cell is asked for, so
        // that the table has had its turn to lay it out.
        vc->tableView()->scrollToRow(IndexPath{0, row}, TableView::ScrollPosition::Top, false);
        QCoreApplication::processEvents();
        auto* cell = dynamic_cast<ActivityCenterListTableViewCell*>(
            vc->tableView()->cellForRow(IndexPath{0, row}));
        ASSERT_TRUE(cell);
        // isVisibleTo asks whether the label would show if the cell did, so the answer does not
        // depend on the window really being on screen.
        EXPECT_EQ(cell->statusLabel()->isVisibleTo(cell), c.own);
        if (c.own) {
            EXPECT_EQ(cell->statusLabel()->text(), c.text);
        }
        QStringList titles;
        for (auto* button : cell->rightButtons()) {
            titles << button->text();
        }
        EXPECT_EQ(titles.size(), c.buttons.size()) << c.text.toStdString();
        // Own rows, which carry the status label, are 276 high; received rows are 254, which is 22
        // less.
        EXPECT_EQ(frames.at(row)->cellHeight(), c.height);

        // Swiped open, the row still reads beside its buttons: title, whole time, state.
        cell->showSwipeButtons();
        ASSERT_FALSE(cell->rightButtons().isEmpty());
        // The button's corner is mapped into the cell's coordinates, because the labels are judged
        // against the same cell. The labels have to be readable to the left of this x.
        const int buttonsLeft = cell->rightButtons().first()->mapTo(cell, QPoint()).x();
        QList<QLabel*> labels{cell->titleLabel(), cell->timeLabel()};
        if (c.own) {
            labels << cell->statusLabel();
        }
        for (QLabel* label : labels) {
            EXPECT_TRUE(testsupport::readsWholeBeside(cell, buttonsLeft, label))
                << c.text.toStdString();
        }
        // Closed again so that the next case starts from a shut row, should the table hand out the
        // same view.
        cell->hideSwipeButtons();
    }
}

TEST_F(ActivityListScreenTest, AReusedRowWithoutPictureKeepsItsDefaultOne)
{
    // A row with a picture starts its load; before it lands the reused view shows a row
    // without one: the late picture is not the other row's to show.
    struct Case {
        // show puts a row with the given picture address into one and the same cell and returns
        // its picture view. Calling it twice is what makes the cell a reused one.
        const char* name;
        std::function<ImageView*(const QString& picture)> show;
        QImage fallback;
    };
    // Both cells are declared ahead of the cases because the lambdas hold them by reference, and
    // they must live until the loop ends.
    ActivityCenterListTableViewCell listCell;
    CommentActivityCell commentCell;
    const QList<Case> cases = {
        {"activity row",
         [&listCell](const QString& picture) {
             ActivityListModel row;
             row.mes_pic = picture;
             listCell.setCellFrame(std::make_shared<ActivityCenterListCellFrame>(row, 375), 1);
             return listCell.showImageView();
         },
         ActivityArtwork::defaultPicture()},
        {"commenter",
         [&commentCell](const QString& picture) {
             ActivityCommentModel comment;
             comment.img_thumbnail = picture;
             commentCell.setCommentFrame(std::make_shared<CommentActivityCellFrame>(comment, 375));
             return commentCell.headImageView();
         },
         ActivityArtwork::defaultHead()},
    };
    // Added to the clock so that the cases get different addresses even within one millisecond: t
    // + 1 for the first, t + 2 for the second.
    int n = 0;
    for (const Case& c : cases) {
        // An address no cache holds yet, so the picture really is on its way.
        const QUrl url(QStringLiteral("http://127.0.0.1:%1/images/growth/3.png?reuse=%2")
                           .arg(server.httpPort())
                           .arg(QDateTime::currentMSecsSinceEpoch() + ++n));
        c.show(url.toString());
        ImageView* view = c.show(QString());
        // Waits for the first picture to reach the cache. Checked any earlier, the default picture
        // would still be there simply because nothing had arrived to replace it.
        ASSERT_TRUE(
            waitUntil([&url] { return !WebImageManager::shared().cachedImage(url).isNull(); }));
        // Gives deliveries queued for the view their turn to run before the image is compared.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        EXPECT_EQ(view->image(), c.fallback) << c.name;
    }
}

TEST_F(ActivityListScreenTest, NewAndChangedActivitiesAreWrittenInTheComposeScreen)
{
    ActivityListScreen* vc = openList(QStringLiteral("teacher"), 0);
    ASSERT_TRUE(vc);
    // The bar button opens the compose screen for a new activity, with publishType 0. The edit
    // button further down opens the same screen with publishType 1 and the activity's id.
    vc->navBarButtonItemAction(vc->rightBtnItem());
    auto* compose = qobject_cast<ComposeScreen*>(nav->topViewController());
    ASSERT_TRUE(compose);
    EXPECT_EQ(compose->controllerType(), 0);
    EXPECT_EQ(compose->publishType(), 0);
    // Back to the list without animation, so that the next screen found on top can only come from
    // the swipe button.
    nav->popViewController(false);

    std::optional<int> underReview;
    for (int i = 0; i < vc->modelFrames().size() && !underReview; ++i) {
        const ActivityListModel& row = vc->modelFrames().at(i)->state();
        if (row.isOwn() && row.status == 0) {
            underReview = i;
        }
    }
    ASSERT_TRUE(underReview);
    // Button 0 is the edit button only on an own row under review (status 0). On the other kinds
    // of row the delete button comes first, so the row has to be chosen by its state.
    vc->swipeButtonTapped(*underReview, 0);
    compose = qobject_cast<ComposeScreen*>(nav->topViewController());
    ASSERT_TRUE(compose);
    EXPECT_EQ(compose->controllerType(), 0);
    EXPECT_EQ(compose->publishType(), 1);
    EXPECT_EQ(compose->mes_id(), vc->modelFrames().at(*underReview)->state().mes_send_id);
}

// A change to every class goes out naming no class, as a new activity to every class does,
// and the service then holds it for every class: its detail names none.
TEST_F(ActivityListScreenTest, AChangeToEveryClassIsSentAndKeptAsEveryClass)
{
    ActivityListScreen* vc = openList(QStringLiteral("teacher"), 0);
    ASSERT_TRUE(vc);
    std::optional<int> underReview;
    for (int i = 0; i < vc->modelFrames().size() && !underReview; ++i) {
        const ActivityListModel& row = vc->modelFrames().at(i)->state();
        if (row.isOwn() && row.status == 0) {
            underReview = i;
        }
    }
    ASSERT_TRUE(underReview);
    const int mesId = vc->modelFrames().at(*underReview)->state().mes_send_id;
    // Asks the service itself for the activity's classes, not the list's copy. A null class_ids
    // gives nullopt, which stands for every class. The callback writes to locals held by
    // reference, so the lambda waits for the answer before it returns.
    const auto classIdsOf = [mesId] {
        std::optional<QString> ids;
        bool done = false;
        QObject owner;
        ActivityRequests::requestDetail(
            &owner, mesId, 1, [&](const Result<ActivityDetail>& detail) {
                const auto& model = detail.value ? detail.value->model : nullptr;
                EXPECT_TRUE(model);
                if (model && !model->class_ids().isNull()) {
                    ids = model->class_ids();
                }
                done = true;
            });
        EXPECT_TRUE(waitUntil([&done] { return done; }));
        return ids;
    };
    // Made an activity of the teacher's first class alone.
    ActivityDraft oneClass;
    oneClass.title = QStringLiteral("春游");
    oneClass.context = QStringLiteral("周五去植物园。");
    oneClass.classIds = QStringLiteral("101,");
    oneClass.getterType = 2;
    oneClass.planTime = QStringLiteral("2030-01-01 08:00:00");
    std::optional<WriteResult> made;
    QObject owner;
    ActivityRequests::change(&owner, mesId, oneClass, [&made](const WriteResult& r) { made = r; });
    ASSERT_TRUE(waitUntil([&made] { return made.has_value(); }));
    ASSERT_TRUE(made->isDone());
    // The id went out as "101," and comes back as "101". This also fixes the starting point:
    // without it, the nullopt expected at the end could have been there before the change.
    ASSERT_EQ(classIdsOf(), QStringLiteral("101"));

    vc->swipeButtonTapped(*underReview, 0);
    auto* compose = qobject_cast<ComposeScreen*>(nav->topViewController());
    ASSERT_TRUE(compose);
    // The form fills in after it opens. The classes are changed only once the old title is there
    // and the loads have settled, so the change is made to a filled form.
    ASSERT_TRUE(waitUntil([compose] { return !compose->saveInputTitle().isEmpty(); }));
    settle();
    compose->changeClass();
    auto* chooser = qobject_cast<ComposeActivityClassChooserScreen*>(nav->topViewController());
    ASSERT_TRUE(chooser);
    // Group 0 can be ticked only when the groups have arrived, so their number is waited for
    // first.
    ASSERT_TRUE(waitUntil([chooser] { return chooser->backupArrays().size() == 3; }));
    chooser->checkGroup(0); // 全部年级
    chooser->navBarButtonItemAction(chooser->rightBtnItem());
    ASSERT_EQ(nav->topViewController(), compose);
    // The compose screen still keeps the class ids it was given, "101,201,". Leaving them out is
    // done on the way to the request, whose ids are checked below to be empty.
    EXPECT_EQ(compose->chooseGradeId(), "101,201,");

    // Drops the requests recorded so far, among them those of the preparing change, so that the
    // single write counted below is the one made by this save.
    server.clearRecords();
    compose->navBarButtonItemAction(compose->rightBtnItem());
    ASSERT_TRUE(waitUntil([this] { return !sent(9, 7).isEmpty(); }));
    waitForNotices();
    ASSERT_EQ(sent(9, 7).size(), 1);
    EXPECT_EQ(sent(9, 7).first().value("id").toInt(), mesId);
    EXPECT_EQ(testsupport::entry(sent(9, 7).first(), "ids").toString(), QString());
    // A finished save leaves the compose screen by itself; nothing here pops it.
    EXPECT_TRUE(waitUntil([this, vc] { return nav->topViewController() == vc; }));
    EXPECT_EQ(classIdsOf(), std::nullopt);
}

TEST_F(ActivityListScreenTest, OpeningRowsGivesTheDetailTheirState)
{
    ActivityListScreen* vc = openList(QStringLiteral("teacher"), 0);
    ASSERT_TRUE(vc);
    std::optional<int> refused;
    std::optional<int> receivedRow;
    const auto frames = vc->modelFrames();
    for (int i = 0; i < frames.size(); ++i) {
        // Only the first row of each kind is kept, since a filled optional is not written again.
        if (frames.at(i)->state().isOwn() && frames.at(i)->state().status == 2 && !refused) {
            refused = i;
        }
        if (!frames.at(i)->state().isOwn() && !receivedRow) {
            receivedRow = i;
        }
    }
    ASSERT_TRUE(refused && receivedRow);
    // Pairs each row with the state its detail must get: 2 for the teacher's own refused activity,
    // 1 for the received one.
    for (const auto& [row, state] : {std::pair{*refused, 2}, std::pair{*receivedRow, 1}}) {
        vc->openRow(row);
        auto* detail = dynamic_cast<ActivityDetailScreen*>(nav->topViewController());
        ASSERT_TRUE(detail);
        EXPECT_EQ(detail->state(), state);
        EXPECT_EQ(detail->mes_id(), frames.at(row)->state().mes_send_id);
        // Settled both before and after going back, so that the next row is opened on a list at
        // rest.
        settle();
        nav->popViewController(false);
        settle();
    }
}

TEST_F(ActivityListScreenTest, DeleteRemovesTheRowByIdentityWhenTheReplyComes)
{
    // Deletions answer late; meanwhile a refresh drops the rows above the one being deleted.
    slowDown(4, 600);
    ActivityListScreen* vc = openList(QStringLiteral("parent"), 1);
    ASSERT_TRUE(vc);
    // Noted before anything is deleted, because index 3 may belong to another row later. Two
    // numbers are needed: the parent's delete request carries the row's id, while the row is found
    // again by mes_send_id.
    const int target = vc->modelFrames().at(3)->state().mes_send_id;
    const int receiver = vc->modelFrames().at(3)->state().id;
    const int secondTarget = vc->modelFrames().at(0)->state().mes_send_id;
    const int secondReceiver = vc->modelFrames().at(0)->state().id;
    const int shown = int(vc->modelFrames().size());
    vc->deleteDateRow(3);
    ASSERT_TRUE(vc->deleteFlow()->isInFlight());
    // Another row pressed while one is on its way is deleted after it; the same row pressed
    // again sends nothing more.
    vc->deleteDateRow(0);
    vc->deleteDateRow(0);
    vc->refreshActivityList();
    // The first list request came from opening the screen; the second is the refresh sent while
    // the deletion is still waiting.
    ASSERT_TRUE(waitUntil([this] { return sent(9, 1).size() >= 2; }));
    settle();
    // Given a longer limit because the two slowed deletions run one after the other.
    ASSERT_TRUE(waitUntil([vc] { return !vc->deleteFlow()->isInFlight(); }, 10000));
    waitForNotices();
    // Three presses make two requests, in the order the rows were pressed: row 3 first, then row
    // 0, whose second press adds none.
    ASSERT_EQ(sent(9, 4).size(), 2);
    EXPECT_EQ(sent(9, 4).at(0).value("ids").toInt(), receiver);
    EXPECT_EQ(sent(9, 4).at(1).value("ids").toInt(), secondReceiver);
    EXPECT_FALSE(rowOfActivity(vc, target));
    EXPECT_FALSE(rowOfActivity(vc, secondTarget));
    // Each deletion takes away one row and no more, so a page of 20 is left with 18.
    EXPECT_EQ(vc->modelFrames().size(), shown - 2);

    // The service keeps them deleted.
    vc->refreshActivityList();
    settle();
    EXPECT_FALSE(rowOfActivity(vc, target));
    EXPECT_FALSE(rowOfActivity(vc, secondTarget));
}

TEST_F(ActivityListScreenTest, RefusedDeleteKeepsTheRowAndSaysSo)
{
    ActivityListScreen* vc = openList(QStringLiteral("teacher"), 0);
    ASSERT_TRUE(vc);
    // The service answers the delete with res 0, a refusal. The request still goes out, so the row
    // must not be taken away on sending alone.
    server.setHandler(9, 3, [](const QVariantMap&) { return QVariantMap{{"res", 0}}; });
    std::optional<int> own;
    for (int i = 0; i < vc->modelFrames().size() && !own; ++i) {
        if (vc->modelFrames().at(i)->state().isOwn()) {
            own = i;
        }
    }
    ASSERT_TRUE(own);
    const int id = vc->modelFrames().at(*own)->state().mes_send_id;
    vc->deleteDateRow(*own);
    settle();
    ASSERT_EQ(sent(9, 3).size(), 1);
    // A teacher's own activity is deleted through 9/3 by its mes_send_id, unlike the parent's
    // delete through 9/4, which names the row's id.
    EXPECT_EQ(sent(9, 3).first().value("ids").toInt(), id);
    EXPECT_TRUE(rowOfActivity(vc, id));
    EXPECT_TRUE(waitUntil([this] { return alertShown(QStringLiteral("删除失败")); }));
}

TEST_F(ActivityListScreenTest, DemoAccountCannotDelete)
{
    ActivityListScreen* vc = openList(QStringLiteral("9999999"), 1);
    ASSERT_TRUE(vc);
    // Set after the list has opened, so the rows load as usual and only the delete meets the demo
    // rule.
    BaseUser::shareInstance().setIsFreeExperience(true);
    vc->deleteDateRow(0);
    settle();
    EXPECT_TRUE(alertShown(QStringLiteral("体验账号不支持删除活动")));
    // The notice alone would not prove the refusal: no delete request may have left either.
    EXPECT_TRUE(sent(9, 4).isEmpty());
}

// Back from an activity whose comment went unanswered, on a service still silent: the list loads
// again by the write rule under its own header, and no overlay holds it meanwhile (a tap on an
// activity opens it).
TEST_F(ActivityListScreenTest, TheLoadAfterAWriteOfUnknownOutcomeWaitsUnderTheListsHeaderOnly)
{
    ActivityListScreen* vc = openList(QStringLiteral("teacher"), 0);
    ASSERT_TRUE(vc);
    vc->openRow(0);
    ASSERT_NE(nav->topViewController(), vc);
    settle();
    // Held only from here on, after the first list load and the opened activity have settled, so
    // the count covers just the loads made on coming back.
    testsupport::HeldReply read(server, 9, 1);
    UnsettledWrites::ended(); // the comment's answer was lost
    nav->popViewController(false);
    ASSERT_EQ(nav->topViewController(), vc);
    ASSERT_TRUE(waitUntil([&read] { return read.count() == 1; }));
    // Looked at while the answer is still held, which is when an overlay would be showing. The
    // header must be turning at the same moment.
    EXPECT_EQ(presenter->indicatorCount(), 0) << "no overlay holds the list";
    EXPECT_TRUE(vc->tableView()->refreshHeader()->isRefreshing());

    read.release();
    // Its first answer may be older than the write: the list loads once more, quietly too.
    ASSERT_TRUE(waitUntil([&read] { return read.count() == 2; }));
    EXPECT_EQ(presenter->indicatorCount(), 0);
    settle();
    // The header comes to rest only after the repeated load has been answered too.
    EXPECT_FALSE(vc->tableView()->refreshHeader()->isRefreshing());
}

TEST_F(ActivityListScreenTest, LatePageAfterARefreshIsDropped)
{
    // Pages after the first answer late; a refresh sent meanwhile wins.
    slowDown(1, 500, [](const QVariantMap& r) {
        // The first page asks from sortid 0 and is answered at once. Later pages ask from the last
        // row's sortid, which is above 0, and wait 500.
        return r.value("context").toMap().value("sortid").toInt() > 0;
    });
    ActivityListScreen* vc = openList(QStringLiteral("teacher"), 0);
    ASSERT_TRUE(vc);
    // The order matters: the page is asked for first and the refresh second, so that the older
    // request is the one answered last.
    vc->initializeDataSource(ActivityListScreen::LoadMore);
    vc->refreshActivityList();
    settle();
    // Sleeps past the 500 delay. No events run during the sleep, so it is the settle after it that
    // hands the late page to the screen.
    QThread::msleep(600);
    settle();
    // Had the late page been added, there would be more than 20 rows. The paging position must
    // also belong to the refreshed list, or the next page would skip rows.
    EXPECT_EQ(vc->modelFrames().size(), 20);
    EXPECT_EQ(vc->tempSortID(), vc->modelFrames().last()->state().sortid);
}

TEST_F(ActivityListScreenTest, RefreshMakesLaterPagesReachableAgain)
{
    ActivityListScreen* vc = openList(QStringLiteral("parent"), 1);
    ASSERT_TRUE(vc);
    // At most 10 more pages are asked for, so a footer that never ends fails the assertion below
    // instead of looping on.
    for (int i = 0; i < 10 && footerState(vc) != RefreshControl::State::NoMoreData; ++i) {
        loadMore(vc);
    }
    ASSERT_EQ(footerState(vc), RefreshControl::State::NoMoreData);
    vc->refreshActivityList();
    settle();
    // The refresh replaces the pages gathered so far with the first one. The footer must leave
    // NoMoreData as well, and one more load must really add rows.
    EXPECT_EQ(vc->modelFrames().size(), 20);
    EXPECT_NE(footerState(vc), RefreshControl::State::NoMoreData);
    loadMore(vc);
    EXPECT_GT(vc->modelFrames().size(), 20);
}

} // namespace
