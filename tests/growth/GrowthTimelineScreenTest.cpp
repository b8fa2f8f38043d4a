// The growth timeline against the in-process sandbox: its first request and paging, likes
// applied to the record they were sent for even when the list moved meanwhile, like taps
// ignored while one is on its way, likes that outlive a closed screen or a cancelled request,
// comments from the list (one whose answer is lost told once, its text kept in the open bar),
// deleting with a second timeline below, and the header buttons that fade out while the list is
// wheeled down and back in when it is wheeled up.
#include "growth/record/GrowthTimelineScreen.h"
#include "GrowthSession.h"
#include "growth/record/GrowthRecordCardView.h"
#include "growth/record/GrowthRecordOperation.h"
#include "growth/record/GrowthRecordRequests.h"
#include "growth/record/GrowthRecordScreen.h"
#include "growth/record/GrowthTimelineCell.h"
#include "net/Connector.h"
#include "net/GateFrames.h"
#include "net/GateTransport.h"
#include "platform/Button.h"
#include "platform/Storyboard.h"
#include "platform/TableView.h"
#include "platform/ViewController.h"
#include "session/BaseUser.h"
#include "session/UserIdentity.h"
#include "support/HeldReply.h"
#include "support/Lookup.h"
#include "support/ScreenTestEvents.h"
#include "support/UserTyping.h"
#include "ui/BaseScreen.h"
#include "ui/CommentBarView.h"
#include "ui/ListScreenKit.h"
#include "ui/ViewFade.h"
#include "uicore/AlertPresenter.h"
#include "write/WriteExchanges.h"
#include "write/WriteFlow.h"

#include <gtest/gtest.h>

using testsupport::waitUntil;

namespace
{

class GrowthTimelineScreenTest : public growthsession::GrowthScreenTest
{
protected:
    GrowthTimelineScreen* open(int type = 0)
    {
        auto* vc = qobject_cast<GrowthTimelineScreen*>(Storyboard::instantiate(
            QStringLiteral("GrowthProcess"), QStringLiteral("GrowthProcessMainViewController")));
        EXPECT_TRUE(vc);
        vc->setType(type);
        nav->pushViewController(vc, false);
        EXPECT_TRUE(waitUntil([vc] { return !vc->processData().isEmpty() && requestsIdle(); }));
        return vc;
    }

    static GrowthRecordModel recordOf(GrowthTimelineScreen* vc, const QString& id)
    {
        for (const GrowthRecordModel& r : vc->processData()) {
            if (r.details_id() == id) {
                return r;
            }
        }
        return {};
    }
};

TEST_F(GrowthTimelineScreenTest, PagesOfTenWithTheTeacherFilterSent)
{
    logIn(QStringLiteral("teacher"), 0);
    GrowthTimelineScreen* vc = open();
    ASSERT_EQ(vc->processData().size(), 10);
    const QVariantMap first = sent(18, 5).first();
    EXPECT_EQ(first.value("uid_childs").toString(), "0");
    EXPECT_EQ(testsupport::entry(first, "pageIndex").toInt(), 0);
    EXPECT_TRUE(vc->headerButton(0) && vc->headerButton(1));

    vc->addDatasource();
    ASSERT_TRUE(waitUntil([vc] { return vc->processData().size() == 20 && requestsIdle(); }));
    EXPECT_EQ(sent(18, 5).last().value("pageIndex").toInt(), 1);

    vc->setTeacherFilter(QStringLiteral(""));
    ASSERT_TRUE(waitUntil([this] { return sent(18, 5).size() == 3 && requestsIdle(); }));
    EXPECT_EQ(testsupport::entry(sent(18, 5).last(), "uid_childs").toString(), "");
}

TEST_F(GrowthTimelineScreenTest, LikeLandsOnItsRecordAfterTheListMoved)
{
    logIn(QStringLiteral("parent"), 1);
    GrowthTimelineScreen* vc = open();
    const GrowthRecordModel target = vc->processData().at(1);
    const int before = target.amazeCount().toInt();
    ASSERT_FALSE(target.isLiked());

    growthsession::ReplyGate gate;
    hold(18, 7, &gate);
    vc->pressAmazing(target, false);
    vc->pressAmazing(target, false); // a second tap while the first is on its way
    EXPECT_TRUE(vc->isLikePending(target.details_id()));

    // Someone publishes meanwhile: the reloaded list has the liked record one row further down.
    const QString uid = BaseUser::shareInstance().userIdentity()->uid();
    QVariantMap publish{
        {"uid_send", uid},
        {"user_type", 1},
        {"context", "新的一条"},
        {"uid_childs",
         QVariantList{BaseUser::shareInstance().userIdentity()->uid_child().toLongLong()}}};
    GrowthRecordRequests::publish(publish, [](const WriteResult&) {});
    ASSERT_TRUE(waitUntil([this] { return sent(18, 4).size() == 1; }));
    vc->reloadDataSource();
    ASSERT_TRUE(waitUntil([vc, &target] {
        return vc->processData().size() > 2 &&
               vc->processData().at(2).details_id() == target.details_id();
    }));
    const GrowthRecordModel newRowOne = vc->processData().at(1);

    gate.open();
    ASSERT_TRUE(waitUntil([vc, &target] { return !vc->isLikePending(target.details_id()); }));
    waitForRequests();
    EXPECT_EQ(sent(18, 7).size(), 1);
    const GrowthRecordModel liked = recordOf(vc, target.details_id());
    EXPECT_TRUE(liked.isLiked());
    EXPECT_EQ(liked.amazeCount().toInt(), before + 1);
    EXPECT_EQ(vc->processData().at(1).amazeCount(), newRowOne.amazeCount());
    EXPECT_EQ(vc->processData().at(1).is_amaze(), newRowOne.is_amaze());
}

TEST_F(GrowthTimelineScreenTest, LikesOutliveTheirScreenAndACancel)
{
    logIn(QStringLiteral("parent"), 1);
    GrowthTimelineScreen* vc = open();
    const GrowthRecordModel target = vc->processData().at(0);
    {
        growthsession::ReplyGate gate;
        hold(18, 7, &gate);
        vc->pressAmazing(target, target.isLiked());
        ASSERT_TRUE(waitUntil([this] { return sent(18, 7).size() == 1; }));
        nav->popViewController(false);
        delete vc;
        EXPECT_EQ(GrowthRecordOperation::liveCount(), 1);
        gate.open();
        ASSERT_TRUE(waitUntil([] { return GrowthRecordOperation::liveCount() == 0; }));
    }

    // A back tap elsewhere cancels every request; the service answers only afterwards, and
    // the request layer drops that answer: the operation still ends and the row is free.
    GrowthTimelineScreen* again = open();
    const GrowthRecordModel other = again->processData().at(1);
    growthsession::ReplyGate gate;
    hold(18, 9, &gate);
    hold(18, 7, &gate);
    again->pressAmazing(other, other.isLiked());
    ASSERT_TRUE(waitUntil([this] { return sent(18, 9).size() + sent(18, 7).size() >= 1; }));
    Connector::cancelAllRequest();
    gate.open();
    ASSERT_TRUE(waitUntil([again, &other] { return !again->isLikePending(other.details_id()); }));
    EXPECT_TRUE(waitUntil([] { return GrowthRecordOperation::liveCount() == 0; }));
}

// A like pressed on the list or on the record, whose screen the user then leaves, and whose
// answer comes only after its wait has run out: nothing is told of it, neither when the wait
// runs out nor when the answer comes; the like lands, and the list shows it.
TEST_F(GrowthTimelineScreenTest, ALikeOfAScreenLeftIsToldNothingAndLands)
{
    struct Case {
        const char* screen;
        bool onRecord;
    };
    const Case cases[] = {{"list", false}, {"record", true}};
    logIn(QStringLiteral("parent"), 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        nav->popToRootViewController(false);
        GrowthTimelineScreen* vc = open();
        std::optional<GrowthRecordModel> target;
        for (const GrowthRecordModel& r : vc->processData()) {
            if (!r.isLiked()) {
                target = r;
                break;
            }
        }
        ASSERT_TRUE(target);
        const QString id = target->details_id();
        BaseScreen* pressed = vc;
        if (c.onRecord) {
            vc->openDetails(id);
            pressed = qobject_cast<GrowthRecordScreen*>(nav->topViewController());
            ASSERT_TRUE(pressed);
            ASSERT_TRUE(waitUntil(requestsIdle));
        }
        AlertPresenter::shareInstance().removeAllObject();
        server.clearRecords();
        testsupport::HeldReply held(server, 18, 7);
        GateTransport::setTimeoutsForTesting(gateframes::kDefaultConnectTimeoutMs, 1500);
        if (c.onRecord) {
            static_cast<GrowthRecordScreen*>(pressed)->pressLike(false);
        } else {
            vc->pressAmazing(*target, false);
        }
        ASSERT_TRUE(waitUntil([&] { return held.arrived(); }));
        const int below = int(nav->viewControllers().size()) - 1;
        testsupport::tap(pressed->backBtnItem());
        ASSERT_TRUE(waitUntil([&] { return nav->viewControllers().size() == below; }));
        // The wait has run out: the like is kept open for its late answer.
        ASSERT_TRUE(waitUntil([&] {
            return WriteExchanges::openTo(GrowthRecordOperation::likeSubject(id)).wasKept();
        }));
        testsupport::processEventsFor(200);
        EXPECT_FALSE(alertShows(WriteFlow::unknownOutcomeText()));

        held.release();
        GateTransport::setTimeoutsForTesting(gateframes::kDefaultConnectTimeoutMs,
                                             gateframes::kDefaultReplyTimeoutMs);
        ASSERT_TRUE(waitUntil([&] {
            return GrowthRecordOperation::liveCount() == 0 &&
                   !WriteExchanges::openTo(GrowthRecordOperation::likeSubject(id)).isOpen();
        }));
        testsupport::processEventsFor(200);
        EXPECT_FALSE(alertShows(WriteFlow::unknownOutcomeText()));
        EXPECT_FALSE(alertShows(QStringLiteral("亲，出错了")));
        EXPECT_TRUE(AlertPresenter::shareInstance().alertViews().isEmpty());
        EXPECT_EQ(sent(18, 7).size(), 1);
        GrowthTimelineScreen* list = c.onRecord ? vc : open();
        EXPECT_TRUE(waitUntil([&] { return recordOf(list, id).isLiked(); }));
    }
}

TEST_F(GrowthTimelineScreenTest, CommentFromTheListCountsAndOpensTheRecord)
{
    logIn(QStringLiteral("parent"), 1);
    GrowthTimelineScreen* vc = open();
    const GrowthRecordModel target = vc->processData().at(0);
    vc->openComment(target);
    vc->sendComment(QString());
    EXPECT_TRUE(waitUntil([] { return alertShows(QStringLiteral("请输入评论内容")); }));
    vc->sendComment(QStringLiteral("写得真好"));
    ASSERT_TRUE(
        waitUntil([this] { return qobject_cast<GrowthRecordScreen*>(nav->topViewController()); }));
    EXPECT_EQ(sent(18, 1).last().value("comment").toString(), "写得真好");
    EXPECT_EQ(recordOf(vc, target.details_id()).commentCount().toInt(),
              target.commentCount().toInt() + 1);
}

// A comment whose answer does not come in time is told once, as of unknown outcome (the request
// layer's own alert stays away), and what was typed stays in the open bar while the list loads
// again behind it: the user sends it from there. Its answer, when it comes late, settles it
// where the user is: the bar goes, the row counts the comment once (its count loaded from the
// service, which a load since may have counted already), and the list stays in front.
TEST_F(GrowthTimelineScreenTest, ALostCommentIsToldOnceAndItsLateAnswerSettlesItOnTheList)
{
    logIn(QStringLiteral("parent"), 1);
    GrowthTimelineScreen* vc = open();
    // Down the list a little: the load moves it back up under its header.
    vc->tableView()->setContentOffset(60);
    const GrowthRecordModel target = vc->processData().at(1);
    vc->openComment(target);
    CommentBarView* bar =
        testsupport::found(vc->textView_keyboard(), QStringLiteral("the comment bar"));
    const QString text = QStringLiteral("等不到回音的评论");
    testsupport::tapAndType(bar->textView(), text);
    AlertPresenter::shareInstance().removeAllObject();
    const int loads = int(sent(18, 5).size());

    growthsession::ReplyGate gate;
    hold(18, 1, &gate);
    GateTransport::setTimeoutsForTesting(gateframes::kDefaultConnectTimeoutMs, 1500);
    testsupport::tap(bar->sendButton());
    ASSERT_TRUE(waitUntil([] { return alertShows(WriteFlow::unknownOutcomeText()); }));
    // The lists load again by the write flow's rule, quietly.
    ASSERT_TRUE(waitUntil([&] { return int(sent(18, 5).size()) > loads && requestsIdle(); }));
    EXPECT_FALSE(alertShows(QStringLiteral("您当前的网络不稳定，请检查网络或稍候再试!")));
    EXPECT_EQ(vc->textView_keyboard(), bar);
    EXPECT_TRUE(bar->isVisible() && !bar->isPutAway());
    EXPECT_EQ(bar->textView()->toPlainText(), text);

    AlertPresenter::shareInstance().removeAllObject();
    gate.open();
    GateTransport::setTimeoutsForTesting(gateframes::kDefaultConnectTimeoutMs,
                                         gateframes::kDefaultReplyTimeoutMs);
    ASSERT_TRUE(waitUntil([&] { return !vc->textView_keyboard(); }))
        << "the bar goes with the comment that went";
    ASSERT_TRUE(waitUntil([&] {
        return requestsIdle() && recordOf(vc, target.details_id()).commentCount().toInt() ==
                                     target.commentCount().toInt() + 1;
    }));
    testsupport::processEventsFor(100);
    EXPECT_EQ(recordOf(vc, target.details_id()).commentCount().toInt(),
              target.commentCount().toInt() + 1);
    EXPECT_EQ(nav->topViewController(), vc) << "the list stays where the user is";
    EXPECT_EQ(sent(18, 1).size(), 1);
    AlertPresenter::shareInstance().removeAllObject();
}

TEST_F(GrowthTimelineScreenTest, DeletingReloadsTheTimelineBelow)
{
    logIn(QStringLiteral("parent"), 1);
    GrowthTimelineScreen* main = open(0);
    GrowthTimelineScreen* mine = open(1);
    GrowthRecordModel own = mine->processData().at(0);
    const int pagesBefore = int(sent(18, 5).size());

    mine->tableView()->scrollToRow(IndexPath{0, 0}, TableView::ScrollPosition::Top, false);
    QApplication::processEvents();
    auto* cell = static_cast<GrowthTimelineCell*>(mine->tableView()->cellForRow(IndexPath{0, 0}));
    ASSERT_TRUE(cell && cell->deleteButton());
    cell->deleteButton()->click();
    ASSERT_TRUE(waitUntil([] { return alertShows(QStringLiteral("确认删除？")); }));
    tapAlertButton(QStringLiteral("确认删除？"), 1);
    ASSERT_TRUE(waitUntil([mine, &own] {
        for (const auto& r : mine->processData()) {
            if (r.details_id() == own.details_id()) {
                return false;
            }
        }
        return true;
    }));
    ASSERT_TRUE(waitUntil(
        [this, pagesBefore] { return int(sent(18, 5).size()) > pagesBefore && requestsIdle(); }));
    EXPECT_EQ(testsupport::entry(sent(18, 5).last(), "pageIndex").toInt(), 0);
    EXPECT_EQ(testsupport::entry(sent(18, 5).last(), "uid_send").toInt(),
              0); // the main timeline's request
    EXPECT_TRUE(main->processData().size() >= 10);
}

} // namespace

TEST_F(GrowthTimelineScreenTest, WheelingDownHidesTheHeaderButtonsAndUpShowsThem)
{
    logIn(QStringLiteral("teacher"), 0);
    GrowthTimelineScreen* vc = open();
    TableView* table = vc->tableView();
    Button* first = vc->headerButton(0);
    ASSERT_TRUE(first && first->isVisible());
    const QPoint middle = table->viewport()->rect().center();
    for (int notch = 1; notch <= 3; ++notch) {
        screentest::wheel(table->viewport(), middle, -1);
        ASSERT_TRUE(waitUntil([&] { return table->contentOffset() == 100 * notch; }));
    }
    EXPECT_FALSE(first->isVisible());
    screentest::wheel(table->viewport(), middle, 1);
    ASSERT_TRUE(waitUntil([&] { return table->contentOffset() == 200; }));
    EXPECT_TRUE(first->isVisible());

    // Where screens animate, the buttons fade out and in; taps pass through one on its way out.
    ViewController::setAnimationsEnabled(true);
    table->setContentOffset(400);
    EXPECT_TRUE(first->isVisible()) << "still fading";
    EXPECT_TRUE(first->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_TRUE(waitUntil([&] { return !first->isVisible(); }));
    table->setContentOffset(300);
    EXPECT_TRUE(first->isVisible());
    EXPECT_FALSE(first->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_LT(ViewFade::opacityOf(first), 1.0) << "fading in from transparent";
    EXPECT_TRUE(waitUntil([&] { return ViewFade::opacityOf(first) == 1.0; }));
}

TEST_F(GrowthTimelineScreenTest, RowsFarFromViewGetTheirExactHeightsSoonAfter)
{
    logIn(QStringLiteral("parent"), 1);
    QVariantList replyRows;
    QList<GrowthRecordModel> rows;
    for (int i = 0; i < 300; ++i) {
        const QVariantMap row{
            {"id", 5000 + i},
            {"real_name", QStringLiteral("家长%1").arg(i)},
            {"create_time", QStringLiteral("2026-12-01T08:00:00")},
            // Latin words and line breaks wrap otherwise than an estimate by length guesses.
            {"context", QStringLiteral("word ").repeated(i % 40) + QStringLiteral("\n进步很大！")}};
        replyRows << row;
        rows << GrowthRecordModel::fromReply(row);
    }
    // One page that holds every row, as a service with a long history might send.
    server.setHandler(18, 5, [replyRows](const QVariantMap& request) {
        const bool first = request.value("context").toMap().value("pageIndex").toInt() == 0;
        return QVariantMap{{"growUpSelResult", first ? replyRows : QVariantList()}};
    });
    GrowthTimelineScreen* vc = open(1);
    ASSERT_EQ(vc->processData().size(), rows.size());
    TableView* table = vc->tableView();
    const auto exact = [&](int row) {
        return table->rectForRow(IndexPath{0, row}).height() ==
               GrowthTimelineCell::heightFor(rows.at(row));
    };
    EXPECT_TRUE(exact(0)) << "the first screen is measured at once";
    ASSERT_TRUE(waitUntil([&] { return exact(299) && exact(150); }));
    // The last row ends where the exact heights put it.
    int bottom = table->rectForRow(IndexPath{0, 0}).top();
    for (int i = 0; i < rows.size(); ++i) {
        bottom += GrowthTimelineCell::heightFor(rows.at(i));
    }
    EXPECT_EQ(table->rectForRow(IndexPath{0, 299}).bottom() + 1, bottom);
}
