// The growth-record detail against the in-process sandbox: comments with the "暂无评论" footer,
// who may delete which comment (a swipe, then its button), a reply that keeps the digits the
// user typed while blanks or a reply's prefix alone are no comment, the header's count after a
// comment, likes that the timeline below follows, the likers list drawn from a record set
// after its first layout, and the frame round the record that a drag leaves drawn.
#include "growth/record/GrowthRecordScreen.h"
#include "GrowthSession.h"
#include "growth/record/GrowthCardButton.h"
#include "growth/record/GrowthCommentCell.h"
#include "growth/record/GrowthLikerModel.h"
#include "growth/record/GrowthLikersScreen.h"
#include "growth/record/GrowthTimelineScreen.h"
#include "net/GateFrames.h"
#include "net/GateTransport.h"
#include "platform/TableView.h"
#include "session/BaseUser.h"
#include "session/UserIdentity.h"
#include "support/HeldReply.h"
#include "support/Lookup.h"
#include "support/OpenRowChecks.h"
#include "support/ReadsAnsweredLate.h"
#include "support/ScreenTestEvents.h"
#include "support/UserTyping.h"
#include "ui/CommentBarView.h"
#include "ui/DataButton.h"
#include "ui/RowActionButton.h"
#include "uicore/AlertPresenter.h"
#include "write/WriteFlow.h"

#include <QLabel>
#include <QScrollArea>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

using testsupport::waitUntil;

namespace
{

class GrowthRecordScreenTest : public growthsession::GrowthScreenTest
{
protected:
    // The first record of the user's main timeline that matches, opened in its detail.
    GrowthRecordScreen* openRecord(std::function<bool(const GrowthRecordModel&)> pick)
    {
        auto* timeline = new GrowthTimelineScreen;
        nav->pushViewController(timeline, false);
        EXPECT_TRUE(waitUntil([timeline] { return !timeline->processData().isEmpty(); }));
        QString id;
        for (int page = 0; page < 4 && id.isEmpty(); ++page) {
            for (const GrowthRecordModel& r : timeline->processData()) {
                if (pick(r)) {
                    id = r.details_id();
                    break;
                }
            }
            if (id.isEmpty()) {
                const int before = int(timeline->processData().size());
                timeline->addDatasource();
                waitUntil([timeline, before] { return timeline->processData().size() > before; });
            }
        }
        EXPECT_FALSE(id.isEmpty());
        waitForRequests();
        timeline->openDetails(id);
        auto* detail = qobject_cast<GrowthRecordScreen*>(nav->topViewController());
        EXPECT_TRUE(detail && waitUntil([detail] {
                        return detail->detailsMode().has_value() && requestsIdle();
                    }));
        return detail;
    }

    static QString myUid() { return BaseUser::shareInstance().userIdentity()->uid(); }
};

TEST_F(GrowthRecordScreenTest, PublisherDeletesAnyCommentOthersTheirOwn)
{
    logIn(QStringLiteral("parent"), 1);
    const QString me = myUid();
    GrowthRecordScreen* own = openRecord([&me](const GrowthRecordModel& r) {
        return r.uid_send() == me && r.commentCount().toInt() > 0;
    });
    ASSERT_TRUE(own);
    for (const GrowthCommentModel& c : own->commentArray()) {
        EXPECT_TRUE(own->canDelete(c));
    }
    const int comments = int(own->commentArray().size());
    // The row slides open over its delete button; tapping that button confirms the delete.
    auto* row = qobject_cast<GrowthCommentCell*>(own->tableView()->cellForRow(IndexPath{0, 0}));
    ASSERT_TRUE(row && row->actions().size() == 1);
    own->swipe().openRow(0);
    ASSERT_TRUE(waitUntil([row] { return row->offset() == row->openWidth(); }));
    // Beside the button the row still says whose comment it is and, whole, when it was written.
    for (const char* name : {"nameLabel", "timeLabel"}) {
        EXPECT_TRUE(testsupport::readsWholeBeside(
            row, row->width() - row->openWidth(),
            testsupport::child<QLabel*>(row, QString::fromLatin1(name))));
    }
    EXPECT_TRUE(sent(18, 3).isEmpty());
    row->actions().first()->click();
    ASSERT_TRUE(waitUntil(
        [own, comments] { return own->commentArray().size() == comments - 1 && requestsIdle(); }));
    EXPECT_EQ(own->detailsMode()->commentCount().toInt(), comments - 1);

    GrowthRecordScreen* other = openRecord([&me](const GrowthRecordModel& r) {
        return r.uid_send() != me && r.commentCount().toInt() > 0;
    });
    ASSERT_TRUE(other);
    other->sendComment(QStringLiteral("我也来说一句"));
    ASSERT_TRUE(waitUntil([other] {
        return !other->commentArray().isEmpty() &&
               other->commentArray().last().comment() == QStringLiteral("我也来说一句") &&
               requestsIdle();
    }));
    for (int i = 0; i < other->commentArray().size(); ++i) {
        const GrowthCommentModel& c = other->commentArray().at(i);
        EXPECT_EQ(other->canDelete(c), c.comment_uid() == me) << c.comment().toStdString();
        other->tableView()->scrollToRow(IndexPath{0, i}, TableView::ScrollPosition::Top, false);
        QApplication::processEvents();
        auto* cell =
            qobject_cast<GrowthCommentCell*>(other->tableView()->cellForRow(IndexPath{0, i}));
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->actions().size(), c.comment_uid() == me ? 1 : 0);
    }
}

TEST_F(GrowthRecordScreenTest, ReplyKeepsTypedDigitsAndFooterFollowsTheList)
{
    logIn(QStringLiteral("parent"), 1);
    GrowthRecordScreen* detail =
        openRecord([](const GrowthRecordModel& r) { return r.commentCount().toInt() == 0; });
    ASSERT_TRUE(detail);
    EXPECT_TRUE(detail->footer()->isVisibleTo(detail));

    // What the bar sends for a reply: the marker, "回复", the name, "：" and the typed text.
    // Nothing or blanks typed are no comment, a reply's prefix alone neither.
    const QString marker = QString::fromLatin1(CommentBarView::kReplyMarker);
    for (const QString& blank :
         {QString(), QStringLiteral("  "), marker + QStringLiteral("回复王丽："),
          marker + QStringLiteral("回复王丽： ")}) {
        detail->sendComment(blank);
        EXPECT_TRUE(waitUntil([] { return alertShows(QStringLiteral("请输入评论内容")); }))
            << blank.toStdString();
    }
    waitForRequests();
    EXPECT_TRUE(sent(18, 1).isEmpty());
    detail->sendComment(marker + QStringLiteral("回复王丽：房间号1234123，见"));
    ASSERT_TRUE(
        waitUntil([detail] { return !detail->commentArray().isEmpty() && requestsIdle(); }));
    // The header shows the new count.
    EXPECT_EQ(detail->detailsView()->commentButton()->text(), QStringLiteral("评论 (1)"));
    EXPECT_EQ(sent(18, 1).last().value("comment").toString(),
              QStringLiteral("回复王丽：房间号1234123，见"));
    EXPECT_FALSE(detail->footer()->isVisibleTo(detail));
    EXPECT_EQ(GrowthRecordScreen::withoutReplyMarker(QStringLiteral("1234123")), QString());
    EXPECT_EQ(GrowthRecordScreen::withoutReplyMarker(QStringLiteral("a1234123")), "a1234123");
}

TEST_F(GrowthRecordScreenTest, ACommentIsTypedIntoTheBarAfterATapAndSent)
{
    logIn(QStringLiteral("parent"), 1);
    GrowthRecordScreen* detail =
        openRecord([](const GrowthRecordModel& r) { return r.commentCount().toInt() == 0; });
    ASSERT_TRUE(detail);
    detail->detailsView()->commentButton()->click();
    CommentBarView* bar =
        testsupport::found(detail->textView_keyboard(), QStringLiteral("the comment bar"));
    testsupport::tapAndType(bar->textView(), QStringLiteral("写得真好"));
    testsupport::tap(bar->sendButton());
    ASSERT_TRUE(waitUntil([this] { return !sent(18, 1).isEmpty() && requestsIdle(); }));
    EXPECT_EQ(sent(18, 1).last().value("comment").toString(), QStringLiteral("写得真好"));
}

// Comments make records: each comment typed is its own, the same one pressed twice is one. The
// send button's double click sends a comment once; a comment typed after the one before lost its
// answer waits for that one to end, then goes as its own.
TEST_F(GrowthRecordScreenTest, EachTypedCommentGoesOnceInTheOrderTyped)
{
    logIn(QStringLiteral("parent"), 1);
    GrowthRecordScreen* detail =
        openRecord([](const GrowthRecordModel& r) { return r.commentCount().toInt() == 0; });
    ASSERT_TRUE(detail);
    server.clearRecords();
    testsupport::HeldReply held(server, 18, 1);
    GateTransport::setTimeoutsForTesting(gateframes::kDefaultConnectTimeoutMs, 1500);
    const QString first = QStringLiteral("第一条评论");
    const QString second = QStringLiteral("第二条评论");
    detail->detailsView()->commentButton()->click();
    CommentBarView* bar =
        testsupport::found(detail->textView_keyboard(), QStringLiteral("the comment bar"));
    testsupport::tapAndType(bar->textView(), first);
    // A double click: the second click lands where the button was.
    QWindow* window = testsupport::activeWindowOf(bar->sendButton());
    const QPoint at = bar->sendButton()->mapTo(bar->window(), bar->sendButton()->rect().center());
    testsupport::tap(bar->sendButton());
    QTest::mouseDClick(window, Qt::LeftButton, Qt::NoModifier, at);
    ASSERT_TRUE(waitUntil([&] { return held.arrived(); }));
    ASSERT_TRUE(waitUntil([] { return alertShows(WriteFlow::unknownOutcomeText()); }));
    ASSERT_TRUE(waitUntil([detail] { return !detail->commentFlow()->isInFlight(); }));
    GateTransport::setTimeoutsForTesting(gateframes::kDefaultConnectTimeoutMs,
                                         gateframes::kDefaultReplyTimeoutMs);
    AlertPresenter::shareInstance().removeAllObject();

    // The lost one's text waits in the bar; the user writes the next one over it.
    bar = testsupport::found(detail->textView_keyboard(), QStringLiteral("the comment bar"));
    testsupport::tapAndRetype(bar->textView(), second);
    testsupport::tap(bar->sendButton());
    testsupport::processEventsFor(100);
    EXPECT_TRUE(detail->commentFlow()->isWaitingForEarlierWrite());
    EXPECT_EQ(held.count(), 1) << "the next waits for the held one";

    held.release();
    ASSERT_TRUE(waitUntil([&] {
        return sent(18, 1).size() >= 2 && !detail->commentFlow()->isInFlight() && requestsIdle();
    }));
    QApplication::processEvents();
    ASSERT_EQ(sent(18, 1).size(), 2);
    EXPECT_EQ(sent(18, 1).at(0).value("comment").toString(), first);
    EXPECT_EQ(sent(18, 1).at(1).value("comment").toString(), second);
    ASSERT_EQ(detail->commentArray().size(), 2);
    EXPECT_EQ(detail->detailsMode()->commentCount().toInt(), 2);
    EXPECT_EQ(detail->detailsView()->commentButton()->text(), QStringLiteral("评论 (2)"));
    EXPECT_FALSE(detail->textView_keyboard());
}

// A comment whose answer was lost may be on the service: back asks before leaving it, on the
// record and on the timeline, and "取消" stays.
TEST_F(GrowthRecordScreenTest, BackAsksAfterACommentWhoseAnswerWasLost)
{
    const QString question = QStringLiteral("上次提交未收到答复，可能已经成功。确认退出？");
    struct Case {
        const char* screen;
        std::function<std::pair<FormScreen*, WriteFlow*>()> open;
        std::function<void(FormScreen*)> send;
    };
    const QList<Case> cases = {
        {"record",
         [this] {
             GrowthRecordScreen* detail = openRecord([](const GrowthRecordModel&) { return true; });
             return std::pair<FormScreen*, WriteFlow*>(detail, detail->commentFlow());
         },
         [](FormScreen* screen) {
             static_cast<GrowthRecordScreen*>(screen)->sendComment(QStringLiteral("没有回音"));
         }},
        {"timeline",
         [this] {
             auto* timeline = new GrowthTimelineScreen;
             nav->pushViewController(timeline, false);
             EXPECT_TRUE(waitUntil(
                 [timeline] { return !timeline->processData().isEmpty() && requestsIdle(); }));
             timeline->openComment(timeline->processData().first());
             return std::pair<FormScreen*, WriteFlow*>(timeline, timeline->commentFlow());
         },
         [](FormScreen* screen) {
             // Another text: the same one on the same record would be looked up, not sent.
             static_cast<GrowthTimelineScreen*>(screen)->sendComment(
                 QStringLiteral("仍然没有回音"));
         }},
    };
    logIn(QStringLiteral("parent"), 1);
    const auto store = server.handler(18, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        nav->popToRootViewController(false);
        const auto opened = c.open();
        FormScreen* screen = opened.first;
        WriteFlow* flow = opened.second;
        ASSERT_TRUE(screen && flow);
        server.setHandler(18, 1, [store](const QVariantMap& r) {
            store(r);
            return sandbox::SandboxServer::noReply();
        });
        c.send(screen);
        ASSERT_TRUE(waitUntil([] { return alertShows(WriteFlow::unknownOutcomeText()); }));
        ASSERT_TRUE(waitUntil([flow] { return !flow->isInFlight(); }));
        server.setHandler(18, 1, store);
        AlertPresenter::shareInstance().removeAllObject();

        testsupport::tap(screen->backBtnItem());
        ASSERT_TRUE(waitUntil([&] { return alertShows(question); }));
        tapAlertButton(question, 0);
        QApplication::processEvents();
        EXPECT_EQ(nav->topViewController(), screen) << "取消 stays";
        testsupport::tap(screen->backBtnItem());
        ASSERT_TRUE(waitUntil([&] { return alertShows(question); }));
        tapAlertButton(question, 1);
        EXPECT_TRUE(waitUntil([&] { return nav->topViewController() != screen; }));
        waitForRequests();
    }
}

TEST_F(GrowthRecordScreenTest, LikeAndUnlikeReturnTheCountAndTheTimelineFollows)
{
    logIn(QStringLiteral("parent"), 1);
    GrowthRecordScreen* detail =
        openRecord([](const GrowthRecordModel& r) { return !r.isLiked(); });
    ASSERT_TRUE(detail);
    const int before = detail->detailsMode()->amazeCount().toInt();
    auto* timeline = qobject_cast<GrowthTimelineScreen*>(nav->viewControllers().at(1));
    const int fetchesBefore = int(sent(18, 5).size());
    detail->pressLike(false);
    // A like holds no screen: back stays free while it is on its way.
    EXPECT_TRUE(detail->backBtnItem() && detail->backBtnItem()->isEnabled());
    ASSERT_TRUE(waitUntil([detail, before] {
        return detail->detailsMode()->amazeCount().toInt() == before + 1 && requestsIdle();
    }));
    EXPECT_GT(int(sent(18, 5).size()), fetchesBefore);
    detail->pressLike(true);
    ASSERT_TRUE(waitUntil([detail, before] {
        return detail->detailsMode()->amazeCount().toInt() == before && requestsIdle();
    }));
    const QString id = detail->growth_id();
    int rows = 0;
    for (const GrowthRecordModel& r : timeline->processData()) {
        if (r.details_id() == id) {
            EXPECT_EQ(r.amazeCount().toInt(), before);
            ++rows;
        }
    }
    EXPECT_EQ(rows, 1) << "the record's row on the timeline";
}

// A like answered late loads the record again; a busy service may read it before the unlike
// pressed next and answer after it. That answer (the like still there) is not shown over the
// unlike: the record is read again once the unlike has ended.
TEST_F(GrowthRecordScreenTest, ARecordReadBeforeAnUnlikeDoesNotShowTheLikeAgain)
{
    logIn(QStringLiteral("parent"), 1);
    GrowthRecordScreen* detail =
        openRecord([](const GrowthRecordModel& r) { return !r.isLiked(); });
    ASSERT_TRUE(detail);
    const int before = detail->detailsMode()->amazeCount().toInt();
    server.clearRecords();
    testsupport::HeldReply like(server, 18, 7);
    GateTransport::setTimeoutsForTesting(gateframes::kDefaultConnectTimeoutMs, 1500);
    detail->pressLike(false);
    ASSERT_TRUE(waitUntil([] { return alertShows(WriteFlow::unknownOutcomeText()); }));
    ASSERT_TRUE(waitUntil([detail] { return !detail->likeFlow()->isInFlight(); }));
    GateTransport::setTimeoutsForTesting(gateframes::kDefaultConnectTimeoutMs,
                                         gateframes::kDefaultReplyTimeoutMs);

    // The record asked as the late answer lands is read with the like and answered only after
    // the unlike.
    testsupport::ReadsAnsweredLate reads(server, {{18, 10}});
    reads.hold();
    like.release();
    ASSERT_TRUE(waitUntil([&] { return detail->detailsMode()->isLiked() && reads.held() >= 1; }));
    reads.stopHolding();
    detail->pressLike(true);
    ASSERT_TRUE(waitUntil([detail] {
        return !detail->detailsMode()->isLiked() && !detail->likeFlow()->isInFlight();
    }));
    ASSERT_EQ(sent(18, 9).size(), 1);
    reads.release();
    ASSERT_TRUE(waitUntil([] { return requestsIdle(); }));
    QApplication::processEvents();
    EXPECT_FALSE(detail->detailsMode()->isLiked());
    EXPECT_EQ(detail->detailsMode()->amazeCount().toInt(), before);
    EXPECT_EQ(sent(18, 7).size(), 1);
}

TEST_F(GrowthRecordScreenTest, LikersListDrawsARecordSetAfterItsLayout)
{
    logIn(QStringLiteral("parent"), 1);
    GrowthRecordScreen* detail =
        openRecord([](const GrowthRecordModel& r) { return GrowthLikerModel::countOf(r) > 50; });
    ASSERT_TRUE(detail);
    const int likers = GrowthLikerModel::countOf(*detail->detailsMode());

    auto* list = new GrowthLikersScreen;
    nav->pushViewController(list, false);
    QApplication::processEvents();
    ASSERT_TRUE(list->scrollView());
    list->setDetailsMode(*detail->detailsMode());
    EXPECT_EQ(list->scrollView()->widget()->findChildren<DataButton*>().size(), likers);
    EXPECT_GT(list->scrollView()->widget()->height(), list->signButton()->geometry().bottom());
}

// The frame around the record and its comments stays drawn across the likers strip, which the
// list raises above its rows whenever it lays them out: a drag of a list too short to scroll
// does, and the strip's white then hid the frame's sides.
TEST_F(GrowthRecordScreenTest, TheOutlineStaysOverTheLikersStripAfterADrag)
{
    logIn(QStringLiteral("parent"), 1);
    GrowthRecordScreen* detail = openRecord([](const GrowthRecordModel& r) {
        return GrowthLikerModel::countOf(r) > 0 && r.commentCount().toInt() > 0 &&
               r.commentCount().toInt() < 5;
    });
    ASSERT_TRUE(detail);
    QWidget* list = detail->tableView()->viewport();
    ASSERT_LT(detail->tableView()->contentHeight(), list->height()) << "a list too short to scroll";
    // The strip as the list shows it now (it may make a new one as it lays out).
    const auto frameShowsAt = [&](bool left) {
        QWidget* strip = testsupport::found(detail->findChild<QWidget*>("CGProcess__praise_view"),
                                            QStringLiteral("the strip"));
        const QPoint at =
            strip->mapTo(&window, QPoint(left ? 0 : strip->width() - 1, strip->height() / 2));
        return qRed(window.grab().toImage().pixel(at)) < 230;
    };
    ASSERT_TRUE(waitUntil([&] { return frameShowsAt(true); }));
    screentest::drag(list, QPoint(list->width() / 2, list->height() - 40), QPoint(0, -120));
    ASSERT_TRUE(waitUntil([&] { return detail->tableView()->contentOffset() == 0; }))
        << "the list settles back where it was";
    EXPECT_TRUE(frameShowsAt(true));
    EXPECT_TRUE(frameShowsAt(false));
}

} // namespace
