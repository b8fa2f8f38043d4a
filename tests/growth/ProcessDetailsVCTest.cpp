// The growth-record detail against the in-process sandbox: comments with the "暂无评论" footer,
// who may delete which comment (a swipe, then its button), a reply that keeps the digits the
// user typed while blanks or a reply's prefix alone are no comment, the header's count after a
// comment, likes that the timeline below follows, and the likers list drawn from a record set
// after its first layout.
#include "growth/record/ProcessDetailsVC.h"
#include "GrowthSession.h"
#include "growth/record/CGPraiseListViewController.h"
#include "growth/record/CGProcess__praise_model.h"
#include "growth/record/GGButton_Details.h"
#include "growth/record/GrowthProcessMainViewController.h"
#include "growth/record/ProcessCommentCell.h"
#include "platform/TableView.h"
#include "session/BaseUser.h"
#include "session/UserIdentity.h"
#include "ui/GGButton.h"
#include "ui/GGButton_Homework.h"
#include "ui/GGView_keyboard.h"

#include <QScrollArea>
#include <gtest/gtest.h>

using testsupport::waitUntil;

namespace
{

// Opens records from a loaded timeline and exercises comments, likes and the likers list on the
// detail screen. openRecord looks for a record that fits a predicate, so the tests rely on the
// kinds of records the sandbox holds and not on fixed ids. Each test logs in first, acts on the
// returned detail, and waits for the changed model and idle requests before it compares. The
// timeline stays below the detail in nav's stack, which lets the like test check both.
class ProcessDetailsVCTest : public growthsession::GrowthScreenTest
{
protected:
    // The first record of the user's main timeline that matches, opened in its detail.
    ProcessDetailsVC* openRecord(std::function<bool(const ProcessDetailsModel&)> pick)
    {
        auto* timeline = new GrowthProcessMainViewController;
        nav->pushViewController(timeline, false);
        EXPECT_TRUE(waitUntil([timeline] { return !timeline->processData().isEmpty(); }));
        QString id;
        // At most four scans are made. Each starts again from the first record, since
        // addDatasource makes the same list longer.
        for (int page = 0; page < 4 && id.isEmpty(); ++page) {
            for (const ProcessDetailsModel& r : timeline->processData()) {
                if (pick(r)) {
                    id = r.details_id();
                    break;
                }
            }
            if (id.isEmpty()) {
                // The size is taken before loading so that the wait can see the list grow. Its
                // result is not checked here: if nothing more comes, the id stays empty and the
                // EXPECT after the loop reports it.
                const int before = int(timeline->processData().size());
                timeline->addDatasource();
                waitUntil([timeline, before] { return timeline->processData().size() > before; });
            }
        }
        EXPECT_FALSE(id.isEmpty());
        waitForRequests();
        timeline->openDetails(id);
        auto* detail = qobject_cast<ProcessDetailsVC*>(nav->topViewController());
        // A wrong top screen gives a null pointer, which skips the wait and is returned as it is,
        // so callers assert the result before using it.
        EXPECT_TRUE(detail && waitUntil([detail] {
                        return detail->detailsMode().has_value() && requestsIdle();
                    }));
        return detail;
    }

    static QString myUid() { return BaseUser::shareInstance().userIdentity()->uid(); }
};

TEST_F(ProcessDetailsVCTest, PublisherDeletesAnyCommentOthersTheirOwn)
{
    logIn(QStringLiteral("parent"), 1);
    const QString me = myUid();
    // The record must be the user's own and have at least one comment, or there would be no row to
    // open and delete below.
    ProcessDetailsVC* own = openRecord([&me](const ProcessDetailsModel& r) {
        return r.uid_send() == me && r.commentCount().toInt() > 0;
    });
    ASSERT_TRUE(own);
    for (const commentModel& c : own->commentArray()) {
        EXPECT_TRUE(own->canDelete(c));
    }
    const int comments = int(own->commentArray().size());
    // The row slides open over its delete button; tapping that button confirms the delete.
    auto* row = qobject_cast<ProcessCommentCell*>(own->tableView()->cellForRow(IndexPath{0, 0}));
    ASSERT_TRUE(row && row->actions().size() == 1);
    // Opening the row must only slide it. The check for 18/3 right after it shows that no delete
    // goes out until the button is clicked.
    own->swipe().openRow(0);
    EXPECT_GT(row->offset(), 0);
    EXPECT_TRUE(sent(18, 3).isEmpty());
    row->actions().first()->click();
    ASSERT_TRUE(waitUntil(
        [own, comments] { return own->commentArray().size() == comments - 1 && requestsIdle(); }));
    // The model's own count has to drop along with the list, not just the rows on screen.
    EXPECT_EQ(own->detailsMode()->commentCount().toInt(), comments - 1);

    ProcessDetailsVC* other = openRecord([&me](const ProcessDetailsModel& r) {
        return r.uid_send() != me && r.commentCount().toInt() > 0;
    });
    ASSERT_TRUE(other);
    // Adding a comment of one's own makes sure the loop below meets at least one row that may be
    // deleted, whoever wrote the others.
    other->sendComment(QStringLiteral("我也来说一句"));
    ASSERT_TRUE(waitUntil([other] {
        return !other->commentArray().isEmpty() &&
               other->commentArray().last().comment() == QStringLiteral("我也来说一句") &&
               requestsIdle();
    }));
    for (int i = 0; i < other->commentArray().size(); ++i) {
        const commentModel& c = other->commentArray().at(i);
        EXPECT_EQ(other->canDelete(c), c.comment_uid() == me) << c.comment().toStdString();
        // The row is brought into view and events are processed before its cell is asked for, so
        // that rows further down a long list have a cell too.
        other->tableView()->scrollToRow(IndexPath{0, i}, TableView::ScrollPosition::Top, false);
        QApplication::processEvents();
        auto* cell =
            qobject_cast<ProcessCommentCell*>(other->tableView()->cellForRow(IndexPath{0, i}));
        ASSERT_TRUE(cell);
        // The cell must offer the delete under the same rule as canDelete: one action on the
        // user's own comment, none on another's.
        EXPECT_EQ(cell->actions().size(), c.comment_uid() == me ? 1 : 0);
    }
}

TEST_F(ProcessDetailsVCTest, ReplyKeepsTypedDigitsAndFooterFollowsTheList)
{
    logIn(QStringLiteral("parent"), 1);
    // Starting from zero comments makes the footer visible at first and lets the first comment
    // bring the header to exactly 1.
    ProcessDetailsVC* detail =
        openRecord([](const ProcessDetailsModel& r) { return r.commentCount().toInt() == 0; });
    ASSERT_TRUE(detail);
    EXPECT_TRUE(detail->footer()->isVisibleTo(detail));

    // What the bar sends for a reply: the marker, "回复", the name, "：" and the typed text.
    // Nothing or blanks typed are no comment, a reply's prefix alone neither.
    const QString marker = QString::fromLatin1(GGView_keyboard::kReplyMarker);
    for (const QString& blank :
         {QString(), QStringLiteral("  "), marker + QStringLiteral("回复王丽："),
          marker + QStringLiteral("回复王丽： ")}) {
        detail->sendComment(blank);
        EXPECT_TRUE(waitUntil([] { return alertShows(QStringLiteral("请输入评论内容")); }))
            << blank.toStdString();
    }
    waitForRequests();
    // Checked once requests are idle, so a blank comment sent late would still be found.
    EXPECT_TRUE(sent(18, 1).isEmpty());
    // The typed text contains the marker's digits again. Only the marker at the very start is
    // taken off, so the room number has to reach the service whole.
    detail->sendComment(marker + QStringLiteral("回复王丽：房间号1234123，见"));
    ASSERT_TRUE(
        waitUntil([detail] { return !detail->commentArray().isEmpty() && requestsIdle(); }));
    // The header shows the new count.
    EXPECT_EQ(detail->detailsView()->commentButton()->text(), QStringLiteral("评论 (1)"));
    EXPECT_EQ(sent(18, 1).last().value("comment").toString(),
              QStringLiteral("回复王丽：房间号1234123，见"));
    EXPECT_FALSE(detail->footer()->isVisibleTo(detail));
    // The marker alone leaves nothing, while "a1234123" does not begin with it and stays
    // unchanged.
    EXPECT_EQ(ProcessDetailsVC::withoutReplyMarker(QStringLiteral("1234123")), QString());
    EXPECT_EQ(ProcessDetailsVC::withoutReplyMarker(QStringLiteral("a1234123")), "a1234123");
}

TEST_F(ProcessDetailsVCTest, LikeAndUnlikeReturnTheCountAndTheTimelineFollows)
{
    logIn(QStringLiteral("parent"), 1);
    // An unliked record is needed so that the first press adds a like and the second takes it
    // back.
    ProcessDetailsVC* detail =
        openRecord([](const ProcessDetailsModel& r) { return !r.isLiked(); });
    ASSERT_TRUE(detail);
    const int before = detail->detailsMode()->amazeCount().toInt();
    // Index 1 is the timeline openRecord pushed above the root screen; the detail lies on top of
    // it.
    auto* timeline = qobject_cast<GrowthProcessMainViewController*>(nav->viewControllers().at(1));
    const int fetchesBefore = int(sent(18, 5).size());
    // The argument is the state before the press: false likes the record and raises the count by
    // one, true takes the like back.
    detail->pressLike(false);
    // Checked straight after the press, before the answer is waited for: meanwhile the back button
    // must be missing or disabled.
    EXPECT_FALSE(detail->backBtnItem() && detail->backBtnItem()->isEnabled());
    ASSERT_TRUE(waitUntil([detail, before] {
        return detail->detailsMode()->amazeCount().toInt() == before + 1 && requestsIdle();
    }));
    EXPECT_GT(int(sent(18, 5).size()), fetchesBefore);
    detail->pressLike(true);
    ASSERT_TRUE(waitUntil([detail, before] {
        return detail->detailsMode()->amazeCount().toInt() == before && requestsIdle();
    }));
    // After one like and one unlike the timeline's entry, matched by id, must show the starting
    // count again.
    const QString id = detail->growth_id();
    for (const ProcessDetailsModel& r : timeline->processData()) {
        if (r.details_id() == id) {
            EXPECT_EQ(r.amazeCount().toInt(), before);
        }
    }
}

TEST_F(ProcessDetailsVCTest, LikersListDrawsARecordSetAfterItsLayout)
{
    logIn(QStringLiteral("parent"), 1);
    ProcessDetailsVC* detail = openRecord(
        [](const ProcessDetailsModel& r) { return CGProcess__praise_model::countOf(r) > 50; });
    ASSERT_TRUE(detail);
    const int likers = CGProcess__praise_model::countOf(*detail->detailsMode());

    auto* list = new CGPraiseListViewController;
    nav->pushViewController(list, false);
    // This lets the first layout happen while the list has no record yet. Setting the record
    // before this point would no longer test the late case.
    QApplication::processEvents();
    ASSERT_TRUE(list->scrollView());
    list->setDetailsMode(*detail->detailsMode());
    // One button is expected for each liker, counted by the same countOf that picked the record.
    // findChildren searches nested widgets too, so any further GGButton put inside the content
    // would break the match.
    EXPECT_EQ(list->scrollView()->widget()->findChildren<GGButton*>().size(), likers);
    EXPECT_GT(list->scrollView()->widget()->height(), list->signButton()->geometry().bottom());
}

} // namespace
