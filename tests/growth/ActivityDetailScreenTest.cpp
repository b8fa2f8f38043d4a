// The activity detail against the sandbox: a push-opened activity with 250 comments paged by
// 100, a new comment reloading page 0 with the footer working again, the input bar leaving on
// a scroll and whenever the editing ends (not for an empty comment's alert), its box holding its
// text whole, a pushed id too wide for an activity refused, likes and unlikes (one per tap while
// pending, a reply that is no number), the refusals, the photo strip and the share sheet.
#include "ActivityScreenFixture.h"

#include "growth/activity/ActivityDetailHeaderBarView.h"
#include "growth/activity/ActivityDetailScreen.h"
#include "growth/activity/ActivityInputBarView.h"
#include "growth/activity/ActivityPhotoView.h"
#include "net/GateFrames.h"
#include "net/GateTransport.h"
#include "platform/ActionSheet.h"
#include "platform/Button.h"
#include "platform/ImageView.h"
#include "platform/RefreshControl.h"
#include "platform/TableView.h"
#include "support/AlertTexts.h"
#include "support/HeldReply.h"
#include "support/LateLanding.h"
#include "support/Lookup.h"
#include "support/ReadsAnsweredLate.h"
#include "support/UserTyping.h"
#include "ui/FixInputBarView.h"
#include "ui/PhotoBrowser.h"
#include "ui/PlaceholderTextView.h"
#include "uicore/AlertPresenter.h"
#include "uicore/WindowRequestPresenter.h"
#include "write/WriteExchanges.h"
#include "write/WriteFlow.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QScrollBar>
#include <QTest>
#include <QTextDocument>
#include <QWindow>
#include <atomic>

#include <gtest/gtest.h>
#include <memory>

using testsupport::waitUntil;

namespace
{

class ActivityDetailScreenTest : public ActivityScreenFixture
{
protected:
    ActivityDetailScreen* openDetail(const QVariantMap& userinfo, int mesId = 0, int state = 1)
    {
        auto* vc = dynamic_cast<ActivityDetailScreen*>(Storyboard::instantiate(
            QStringLiteral("ActivityCenterSB"), QStringLiteral("ActivityDetailViewController")));
        EXPECT_TRUE(vc);
        if (!vc) {
            return nullptr;
        }
        if (userinfo.isEmpty()) {
            vc->setIs_send(1);
            vc->setMes_id(mesId);
            vc->setState(state);
        } else {
            vc->setUserinfo(userinfo);
        }
        nav->pushViewController(vc, false);
        EXPECT_TRUE(waitUntil([vc] { return vc->succeedBlock() == 4; }));
        settle();
        return vc;
    }

    static RefreshControl::State footer(ActivityDetailScreen* vc)
    {
        return vc->tableView()->refreshFooter()->state();
    }

    void nextPage(ActivityDetailScreen* vc)
    {
        vc->commentPageIndex(vc->index());
        settle();
    }

    void comment(ActivityDetailScreen* vc, const QString& text)
    {
        vc->openCommentInput();
        // Typed after a tap into the bar, as a user does.
        testsupport::tapAndRetype(vc->barView()->textView(), text);
        vc->barView()->sendButtonText();
        settle();
        ASSERT_TRUE(waitUntil([vc] { return !vc->commentFlow()->isInFlight(); }));
        waitForNotices();
    }

    // The seed's own activity of the teacher in the given review state.
    int ownActivity(int status)
    {
        sandbox::SeedData data;
        (void)data;
        QVariantMap request{
            {"context", QVariantMap{{"uid", 1001}, {"type", 0}, {"pagesize", 200}}}};
        for (const sandbox::HandlerEntry& e :
             sandbox::activityHandlers(std::make_shared<sandbox::SeedData>())) {
            if (e.command2 == 1) {
                const QVariantMap reply = e.handler(request);
                for (const QVariant& row :
                     reply.value(QString::fromLatin1(sandbox::SandboxServer::kListContextKey))
                         .toList()) {
                    const QVariantMap m = row.toMap();
                    if (m.value("id").toInt() == 0 && m.value("status").toInt() == status) {
                        return m.value("mes_send_id").toInt();
                    }
                }
            }
        }
        return 0;
    }
};

TEST_F(ActivityDetailScreenTest, PushOpensTheActivityAndItsCommentsPageBy100)
{
    logIn(QStringLiteral("parent"), 1);
    ActivityDetailScreen* vc = openDetail({{"original_id", "1"}});
    ASSERT_TRUE(vc);
    ASSERT_EQ(sent(9, 2).size(), 1);
    EXPECT_EQ(sent(9, 2).first().value("id").toInt(), 1);
    EXPECT_EQ(sent(9, 2).first().value("is_send").toInt(), 1);
    for (int pair : {9, 11, 12}) {
        EXPECT_EQ(sent(9, pair).first().value("mes_send_id").toInt(), 1) << pair;
    }
    EXPECT_EQ(vc->state(), 1);
    EXPECT_EQ(vc->commentNum(), 250);
    EXPECT_EQ(vc->commentFrameArrays().size(), 100);
    EXPECT_NE(footer(vc), RefreshControl::State::NoMoreData);
    EXPECT_EQ(vc->headerBarView()->commentNumber()->text(), QStringLiteral("( 250 )"));

    nextPage(vc);
    EXPECT_EQ(sent(9, 9).last().value("page_index").toInt(), 1);
    EXPECT_EQ(vc->commentFrameArrays().size(), 200);
    EXPECT_EQ(vc->index(), 2);
    nextPage(vc);
    EXPECT_EQ(vc->commentFrameArrays().size(), 250);
    EXPECT_EQ(footer(vc), RefreshControl::State::NoMoreData);

    // A new comment reloads page 0: later pages are reachable again.
    comment(vc, QStringLiteral("拍得真好"));
    ASSERT_EQ(sent(9, 8).size(), 1);
    EXPECT_EQ(sent(9, 8).first().value("comment").toString(), QStringLiteral("拍得真好"));
    EXPECT_EQ(testsupport::entry(sent(9, 8).first(), "par_id").toInt(), 0);
    EXPECT_EQ(vc->commentFrameArrays().size(), 100);
    EXPECT_EQ(vc->index(), 1);
    EXPECT_EQ(vc->commentNum(), 251);
    EXPECT_EQ(vc->headerBarView()->commentNumber()->text(), QStringLiteral("( 251 )"));
    EXPECT_EQ(vc->commentFrameArrays().first()->GrowthCommentModel().comment,
              QStringLiteral("拍得真好"));
    EXPECT_NE(footer(vc), RefreshControl::State::NoMoreData);
    EXPECT_TRUE(vc->barView()->textView()->text().isEmpty());
    nextPage(vc);
    EXPECT_EQ(vc->commentFrameArrays().size(), 200);

    // Scrolling the comments ends the editing and takes the input bar away.
    vc->openCommentInput();
    ASSERT_TRUE(vc->barView()->isVisible());
    vc->tableView()->setContentOffset(vc->tableView()->contentOffset() + 300);
    EXPECT_FALSE(vc->barView()->isVisible());
}

// A comment given up on a silent service may land only once the service is back, after it has
// answered the comments loaded when the comment was given up: those load once more, and show the
// comment without a pull, so the teacher does not write it again.
TEST_F(ActivityDetailScreenTest, ACommentThatLandsAfterTheReloadShowsWithoutAPull)
{
    logIn(QStringLiteral("teacher"), 0);
    ActivityDetailScreen* vc = openDetail({{"original_id", "1"}});
    ASSERT_TRUE(vc);
    const int before = vc->commentNum();
    testsupport::LateLanding late(server, {9, 8}, {9, 9}, 1);
    ASSERT_TRUE(late.send([&] {
        vc->openCommentInput();
        testsupport::tapAndRetype(vc->barView()->textView(), QStringLiteral("迟到的评论"));
        vc->barView()->sendButtonText();
    })) << "the comment reaches the service";
    ASSERT_TRUE(late.givenUp(1)) << "the comments load again when the comment is given up";

    EXPECT_TRUE(waitUntil([&] { return vc->commentNum() == before + 1; }))
        << "loaded once more after the comment landed";
    settle();
    ASSERT_FALSE(vc->commentFrameArrays().isEmpty());
    EXPECT_EQ(vc->commentFrameArrays().first()->GrowthCommentModel().comment,
              QStringLiteral("迟到的评论"));
    // After the give-up, once more, after the late answer's end (with its own once more), and
    // the late answer's own reload of the comments it settled; and, where the load asked once
    // more while the comment was still open is the one answered last, that load asked again
    // once the comment has ended. No more.
    EXPECT_LE(late.loads(), 6);
    EXPECT_EQ(sent(9, 8).size(), 1) << "sent once";
}

TEST_F(ActivityDetailScreenTest, TheInputBarGoesWheneverTheEditingEnds)
{
    struct Way {
        const char* name;
        std::function<void(ActivityDetailScreen*)> endEditing;
    };
    const QList<Way> ways = {
        {"Escape",
         [](ActivityDetailScreen* vc) {
             testsupport::typeKey(vc->barView()->textView(), Qt::Key_Escape);
         }},
        {"a tap on the activity's text",
         [](ActivityDetailScreen* vc) {
             auto* header =
                 testsupport::child<QWidget*>(vc->tableView(), QStringLiteral("activityHeader"));
             auto* title = testsupport::child<QWidget*>(header, QStringLiteral("titleLabel"));
             testsupport::tap(header, title->geometry().center());
         }},
        {"the picture opened and closed again",
         [this](ActivityDetailScreen* vc) {
             testsupport::tap(vc->photoView()->firstImageView());
             ASSERT_TRUE(waitUntil(
                 [this] { return qobject_cast<PhotoBrowser*>(nav->topViewController()); }));
             nav->popViewController(false);
             ASSERT_TRUE(waitUntil([this, vc] { return nav->topViewController() == vc; }));
         }},
    };
    logIn(QStringLiteral("parent"), 1);
    ActivityDetailScreen* vc = openDetail({}, 1); // with pictures
    ASSERT_TRUE(vc && vc->photoView());
    FixInputBarView* fixBar = vc->fixBarView();
    auto* fixLabel = testsupport::child<QLabel*>(fixBar, QStringLiteral("textLabel"));
    for (const Way& way : ways) {
        // "写评论..." tapped, a draft typed.
        testsupport::tap(fixBar, fixLabel->geometry().center());
        ASSERT_TRUE(vc->barView()->isVisible()) << way.name;
        testsupport::tapAndRetype(vc->barView()->textView(), QStringLiteral("草稿"));
        ASSERT_TRUE(vc->barView()->textView()->hasFocus()) << way.name;

        way.endEditing(vc);
        EXPECT_TRUE(waitUntil([vc] { return !vc->barView()->isVisible(); })) << way.name;
        EXPECT_TRUE(fixBar->isVisible()) << way.name;
        testsupport::saveGrab(vc, QStringLiteral("activity-bar-after-%1").arg(&way - &ways[0]));
        // The draft waits for the next time the input opens, and the fixed bar shows it.
        EXPECT_EQ(vc->barView()->textView()->text(), QStringLiteral("草稿")) << way.name;
        EXPECT_EQ(fixLabel->text(), QStringLiteral("草稿")) << way.name;
    }
    EXPECT_TRUE(sent(9, 8).isEmpty());
}

// A comment whose answer was lost keeps its text for another try: the closed box shows it in
// the fixed bar in place of "写评论...", and a key that reaches the closed box changes nothing
// there unseen. A comment that goes through empties both.
TEST_F(ActivityDetailScreenTest, TheClosedBoxShowsTheDraftALostCommentKept)
{
    logIn(QStringLiteral("parent"), 1);
    ActivityDetailScreen* vc = openDetail({}, 2);
    ASSERT_TRUE(vc);
    auto* fixLabel = testsupport::child<QLabel*>(vc->fixBarView(), QStringLiteral("textLabel"));
    EXPECT_EQ(fixLabel->text(), QStringLiteral("写评论..."));
    const auto store = server.handler(9, 8);
    server.setHandler(9, 8, [](const QVariantMap&) { return sandbox::SandboxServer::noReply(); });
    const QString draft = QStringLiteral("没有回音的评论");
    comment(vc, draft);
    ASSERT_TRUE(alertShown(WriteFlow::unknownOutcomeText()));
    ASSERT_FALSE(vc->barView()->isVisible());
    EXPECT_EQ(fixLabel->text(), draft);
    // A key that reaches the closed box, as one given the focus behind the user's back would.
    QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QApplication::sendEvent(vc->barView()->textView(), &key);
    EXPECT_EQ(vc->barView()->textView()->text(), draft) << "no key goes into the closed box";

    server.setHandler(9, 8, store);
    presenter->removeAll();
    vc->openCommentInput();
    ASSERT_TRUE(vc->barView()->isVisible());
    EXPECT_EQ(vc->barView()->textView()->text(), draft) << "kept for another try";
    vc->barView()->sendButtonText();
    settle();
    ASSERT_TRUE(waitUntil([vc] { return !vc->commentFlow()->isInFlight(); }));
    EXPECT_EQ(vc->barView()->textView()->text(), QString());
    EXPECT_EQ(fixLabel->text(), QStringLiteral("写评论..."));
}

// Comments make records: each comment typed is its own, the same one pressed twice is one. A
// comment typed while the one before it is held goes after it, once, however often its Return
// is pressed while it waits; the send button's double click sends the first one once.
TEST_F(ActivityDetailScreenTest, EachTypedCommentGoesOnceInTheOrderTyped)
{
    logIn(QStringLiteral("parent"), 1);
    ActivityDetailScreen* vc = openDetail({}, 2);
    ASSERT_TRUE(vc);
    const int before = vc->commentNum();
    server.clearRecords();
    presenter->removeAll();
    testsupport::HeldReply held(server, 9, 8);
    ActivityInputBarView* bar = vc->barView();
    const QString first = QStringLiteral("第一条评论");
    const QString second = QStringLiteral("第二条评论");
    vc->openCommentInput();
    testsupport::tapAndRetype(bar->textView(), first);
    // A double click: the second click lands where the button was.
    QWindow* window = testsupport::activeWindowOf(bar->buttonView());
    const QPoint at = bar->buttonView()->mapTo(bar->window(), bar->buttonView()->rect().center());
    testsupport::tap(bar->buttonView());
    QTest::mouseDClick(window, Qt::LeftButton, Qt::NoModifier, at);
    ASSERT_TRUE(waitUntil([&] { return held.arrived(); }));

    // The held comment's text waits in the box; the user writes the next one over it.
    vc->openCommentInput();
    ASSERT_TRUE(bar->isVisible());
    testsupport::tapAndRetype(bar->textView(), second);
    testsupport::typeKey(bar->textView(), Qt::Key_Return);
    if (bar->isVisible()) {
        testsupport::typeKey(bar->textView(), Qt::Key_Return);
    }
    testsupport::processEventsFor(100);
    EXPECT_EQ(sent(9, 8).size(), 1) << "the next waits for the held one";

    held.release();
    ASSERT_TRUE(waitUntil([&] {
        return sent(9, 8).size() >= 2 && !vc->commentFlow()->isInFlight() && requestsIdle();
    }));
    waitForNotices();
    ASSERT_EQ(sent(9, 8).size(), 2);
    EXPECT_EQ(sent(9, 8).at(0).value("comment").toString(), first);
    EXPECT_EQ(sent(9, 8).at(1).value("comment").toString(), second);
    EXPECT_EQ(vc->commentNum(), before + 2);
    ASSERT_GE(vc->commentFrameArrays().size(), 2);
    EXPECT_EQ(vc->commentFrameArrays().at(0)->GrowthCommentModel().comment, second);
    EXPECT_EQ(vc->commentFrameArrays().at(1)->GrowthCommentModel().comment, first);
    EXPECT_EQ(bar->textView()->text(), QString());
    EXPECT_FALSE(alertShown(QStringLiteral("评论失败")));
}

// The comment box holds its text whole, the placeholder on opening and a typed line with
// descenders and Chinese (it was cut at the bottom, under the box's insets), and the bar holds
// the box; many lines stop growing it and scroll inside.
TEST_F(ActivityDetailScreenTest, TheCommentBoxShowsItsLineWholeAndStopsGrowingAtThreeLines)
{
    logIn(QStringLiteral("parent"), 1);
    ActivityDetailScreen* vc = openDetail({}, 1);
    ASSERT_TRUE(vc);
    FixInputBarView* fixBar = vc->fixBarView();
    testsupport::tap(
        fixBar,
        testsupport::child<QLabel*>(fixBar, QStringLiteral("textLabel"))->geometry().center());
    ActivityInputBarView* bar = vc->barView();
    PlaceholderTextView* box = bar->textView();
    const auto holdsItsText = [&] {
        return box->verticalScrollBar()->maximum() == 0 &&
               box->viewport()->height() >= box->document()->size().height() &&
               bar->rect().contains(box->geometry()) && bar->geometry().bottom() < vc->height();
    };
    EXPECT_TRUE(waitUntil(holdsItsText)) << "the placeholder";

    testsupport::tapAndRetype(box, QStringLiteral("Great game gjpqy 很好"));
    EXPECT_TRUE(waitUntil(holdsItsText)) << "one line";
    testsupport::saveGrab(vc, QStringLiteral("activity-comment-line"));

    const int oneLine = bar->height();
    testsupport::tapAndRetype(box, QStringLiteral("很长的评论").repeated(40));
    EXPECT_TRUE(waitUntil([&] { return box->verticalScrollBar()->maximum() > 0; }));
    EXPECT_GT(bar->height(), oneLine);
    EXPECT_LE(bar->height(), oneLine + 60);
    EXPECT_TRUE(bar->rect().contains(box->geometry()));
}

TEST_F(ActivityDetailScreenTest, PushedIdThatDoesNotFitIsRefusedAsAMissingOne)
{
    logIn(QStringLiteral("parent"), 1);
    // 4294967297 cut to 32 bits is activity 1; 2147483648 cut is negative.
    for (const QVariant& id :
         {QVariant(QStringLiteral("4294967297")), QVariant(4294967297LL), QVariant(2147483648.0)}) {
        server.clearRecords();
        auto* vc = dynamic_cast<ActivityDetailScreen*>(Storyboard::instantiate(
            QStringLiteral("ActivityCenterSB"), QStringLiteral("ActivityDetailViewController")));
        ASSERT_TRUE(vc);
        vc->setUserinfo({{"original_id", id}});
        nav->pushViewController(vc, false);
        settle();
        ASSERT_EQ(sent(9, 2).size(), 1) << id.toString().toStdString();
        EXPECT_EQ(testsupport::entry(sent(9, 2).first(), "id").toLongLong(), 0)
            << id.toString().toStdString();
        for (int pair : {9, 11, 12}) {
            EXPECT_EQ(testsupport::entry(sent(9, pair).first(), "mes_send_id").toLongLong(), 0)
                << pair;
        }
        EXPECT_FALSE(vc->detail().has_value());
        nav->popViewController(false);
    }
}

TEST_F(ActivityDetailScreenTest, EmptyOrRefusedCommentKeepsTheInput)
{
    logIn(QStringLiteral("parent"), 1);
    ActivityDetailScreen* vc = openDetail({}, 2);
    ASSERT_TRUE(vc);
    for (const QString& blank : {QString(), QStringLiteral("   ")}) {
        comment(vc, blank);
        EXPECT_TRUE(alertShown(QStringLiteral("请输入评论内容")));
        EXPECT_TRUE(sent(9, 8).isEmpty());
        presenter->removeAll();
    }

    server.setHandler(9, 8, [](const QVariantMap&) {
        return sandbox::SandboxServer::textContext(QStringLiteral("1"));
    });
    comment(vc, QStringLiteral("好"));
    EXPECT_TRUE(alertShown(QStringLiteral("评论失败")));
    EXPECT_EQ(vc->barView()->textView()->text(), QStringLiteral("好"));
}

// The alert over an empty comment takes the keyboard only while it is up: closed, it leaves the
// bar up with the keyboard, and the keys typed next go into the comment.
TEST_F(ActivityDetailScreenTest, AnEmptyCommentsAlertLeavesTheBarUpWithItsKeyboard)
{
    logIn(QStringLiteral("parent"), 1);
    ActivityDetailScreen* vc = openDetail({}, 2);
    ASSERT_TRUE(vc);
    // The window's own alerts, which take the focus as the user's do.
    WindowRequestPresenter::install();
    ActivityInputBarView* bar = vc->barView();
    for (const QString& blank : {QString(), QStringLiteral("   ")}) {
        vc->openCommentInput();
        testsupport::tapAndRetype(bar->textView(), blank);
        testsupport::tap(bar->buttonView());
        ASSERT_TRUE(testsupport::alertWasShown(QStringLiteral("请输入评论内容")));
        const QList<AlertView*> alerts = AlertPresenter::shareInstance().alertViews();
        ASSERT_EQ(alerts.size(), 1);
        EXPECT_TRUE(bar->isVisible()) << blank.size();
        testsupport::tap(
            testsupport::found(alerts.first()->buttons().value(0), QStringLiteral("确定")));
        ASSERT_TRUE(waitUntil([] { return !AlertPresenter::shareInstance().isVisible(); }));
        EXPECT_TRUE(bar->isVisible()) << blank.size();
        EXPECT_TRUE(bar->textView()->hasFocus()) << blank.size();
    }
    EXPECT_TRUE(sent(9, 8).isEmpty());
    testsupport::typeText(bar, QStringLiteral("好"));
    EXPECT_EQ(bar->textView()->text(), QStringLiteral("   好"));
}

TEST_F(ActivityDetailScreenTest, LikeAndUnlikeCountOncePerTap)
{
    logIn(QStringLiteral("teacher"), 0);
    slowDown(10, 300);
    ActivityDetailScreen* vc = openDetail({}, 3);
    ASSERT_TRUE(vc);
    const int before = vc->loveNum();
    ASSERT_FALSE(vc->loveButton());
    vc->didClickLoveButton();
    vc->didClickLoveButton(); // while the first is on its way
    ASSERT_TRUE(waitUntil([vc] { return !vc->likeFlow()->isInFlight(); }, 5000));
    settle();
    EXPECT_EQ(sent(9, 10).size(), 1);
    EXPECT_EQ(vc->loveNum(), before + 1);
    EXPECT_TRUE(vc->headerBarView()->amazingButton()->isSelected());
    EXPECT_EQ(vc->headerBarView()->loveNumber()->text(), QStringLiteral("( %1 )").arg(before + 1));

    vc->didClickLoveButton();
    settle();
    ASSERT_EQ(sent(9, 13).size(), 1);
    EXPECT_EQ(sent(9, 13).first().value("mes_id").toInt(), 3);
    EXPECT_EQ(vc->loveNum(), before);
    EXPECT_FALSE(vc->headerBarView()->amazingButton()->isSelected());
}

// A like whose answer is held past its wait, pressed again once told unknown: what the likes
// read while it may still land does not show (the button keeps showing no like), so the later
// press asks for the like again; it waits for the held like to end, then asks the service,
// finds the like made and sends nothing more, whether the service took the like at once or only
// as it lands. No "失败" either way.
TEST_F(ActivityDetailScreenTest, ALikePressedAgainWhileTheFirstIsHeldEndsAsTheLaterPress)
{
    struct Case {
        const char* name;
        bool takenAtOnce;
    };
    const Case cases[] = {
        {"taken at once, its answer held", true},
        {"taken as it lands", false},
    };
    logIn(QStringLiteral("teacher"), 0);
    const auto own = server.handler(9, 10);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ActivityDetailScreen* vc = openDetail({}, 3);
        ASSERT_TRUE(vc);
        ASSERT_FALSE(vc->loveButton());
        const int before = vc->loveNum();
        server.clearRecords();
        presenter->removeAll();
        auto release = std::make_shared<std::atomic<bool>>(false);
        server.setHandler(9, 10, [own, release, taken = c.takenAtOnce](const QVariantMap& r) {
            const QVariantMap reply = taken ? own(r) : QVariantMap();
            testsupport::holdUntil(*release, 60000);
            return taken ? reply : own(r);
        });
        GateTransport::setTimeoutsForTesting(gateframes::kDefaultConnectTimeoutMs, 1500);
        vc->didClickLoveButton();
        ASSERT_TRUE(waitUntil([&] { return alertShown(WriteFlow::unknownOutcomeText()); }));
        ASSERT_TRUE(waitUntil([&] { return !vc->likeFlow()->isInFlight(); }));
        // The likes load again by the write flow's rule; read while the like may still land,
        // they do not show.
        ASSERT_TRUE(waitUntil([&] { return !sent(9, 12).isEmpty(); }));
        testsupport::processEventsFor(300);
        EXPECT_FALSE(vc->loveButton());
        EXPECT_EQ(vc->loveNum(), before);
        presenter->removeAll();

        vc->didClickLoveButton();
        testsupport::processEventsFor(50);
        EXPECT_TRUE(vc->likeFlow()->isWaitingForEarlierWrite());
        EXPECT_EQ(sent(9, 10).size() + sent(9, 13).size(), 1) << "nothing more while it is open";
        release->store(true);
        GateTransport::setTimeoutsForTesting(gateframes::kDefaultConnectTimeoutMs,
                                             gateframes::kDefaultReplyTimeoutMs);
        ASSERT_TRUE(waitUntil([&] { return !vc->likeFlow()->isInFlight() && requestsIdle(); }));
        settle();
        EXPECT_EQ(sent(9, 10).size(), 1);
        EXPECT_TRUE(sent(9, 13).isEmpty());
        EXPECT_TRUE(vc->loveButton());
        EXPECT_EQ(vc->loveNum(), before + 1);
        EXPECT_TRUE(vc->headerBarView()->amazingButton()->isSelected());
        EXPECT_FALSE(alertShown(QStringLiteral("点赞失败请重试")));
        EXPECT_FALSE(alertShown(QStringLiteral("取消点赞失败请重试")));
        server.setHandler(9, 10, own);
        // The like made, taken back for the next case.
        vc->didClickLoveButton();
        ASSERT_TRUE(waitUntil([&] { return !vc->loveButton() && requestsIdle(); }));
        nav->popViewController(false);
        settle();
    }
}

// A like answered late loads the likes again; a busy service may read them before the unlike
// pressed next and answer after it. That answer (the like still there) is not shown over the
// unlike: the likes are read again once the unlike has ended, and the button and the count end
// as the service holds them.
TEST_F(ActivityDetailScreenTest, LikesReadBeforeAnUnlikeDoNotShowTheLikeAgain)
{
    logIn(QStringLiteral("teacher"), 0);
    ActivityDetailScreen* vc = openDetail({}, 3);
    ASSERT_TRUE(vc);
    ASSERT_FALSE(vc->loveButton());
    const int before = vc->loveNum();
    server.clearRecords();
    presenter->removeAll();
    testsupport::HeldReply like(server, 9, 10);
    GateTransport::setTimeoutsForTesting(gateframes::kDefaultConnectTimeoutMs, 1500);
    vc->didClickLoveButton();
    ASSERT_TRUE(waitUntil([&] { return alertShown(WriteFlow::unknownOutcomeText()); }));
    ASSERT_TRUE(waitUntil([&] { return !vc->likeFlow()->isInFlight(); }));
    GateTransport::setTimeoutsForTesting(gateframes::kDefaultConnectTimeoutMs,
                                         gateframes::kDefaultReplyTimeoutMs);

    // The likes asked as the late answer lands are read with the like and answered only after
    // the unlike.
    testsupport::ReadsAnsweredLate reads(server, {{9, 11}, {9, 12}});
    reads.hold();
    like.release();
    // The like has ended (its answer shown and the flow free) before the unlike is pressed.
    ASSERT_TRUE(waitUntil([&] {
        return vc->loveButton() && reads.held() >= 2 && !vc->likeFlow()->isInFlight() &&
               !WriteExchanges::openUnder(QStringLiteral("activity")).isOpen();
    }));
    EXPECT_EQ(vc->loveNum(), before + 1);
    reads.stopHolding();
    vc->didClickLoveButton();
    ASSERT_TRUE(waitUntil([&] { return !vc->loveButton() && !vc->likeFlow()->isInFlight(); }))
        << "liked " << vc->loveButton() << ", in flight " << vc->likeFlow()->isInFlight()
        << ", unlikes sent " << sent(9, 13).size() << ", reads held " << reads.held()
        << ", waiting " << vc->likeFlow()->isWaitingForEarlierWrite() << ", unknown "
        << vc->likeFlow()->isLastOutcomeUnknown() << ", likes sent " << sent(9, 10).size();
    ASSERT_EQ(sent(9, 13).size(), 1);
    reads.release();
    ASSERT_TRUE(waitUntil([&] { return requestsIdle(); }));
    settle();
    EXPECT_FALSE(vc->loveButton());
    EXPECT_FALSE(vc->headerBarView()->amazingButton()->isSelected());
    EXPECT_EQ(vc->loveNum(), before);
    EXPECT_EQ(vc->headerBarView()->loveNumber()->text(), QStringLiteral("( %1 )").arg(before));
    EXPECT_EQ(sent(9, 10).size(), 1);
}

TEST_F(ActivityDetailScreenTest, LikeReplyThatIsNoNumberIsNoSuccess)
{
    logIn(QStringLiteral("parent"), 1);
    ActivityDetailScreen* vc = openDetail({}, 2);
    ASSERT_TRUE(vc);
    const int before = vc->loveNum();
    const bool liked = vc->loveButton();
    server.queueReplyText(R"({"command":9,"command2":10,"context":null})");
    vc->didClickLoveButton();
    settle();
    ASSERT_TRUE(waitUntil([vc] { return !vc->likeFlow()->isInFlight(); }));
    settle();
    EXPECT_EQ(vc->loveNum(), before);
    EXPECT_EQ(vc->loveButton(), liked);
    EXPECT_TRUE(alertShown(liked ? QStringLiteral("取消点赞失败请重试")
                                 : QStringLiteral("点赞失败请重试")));
}

TEST_F(ActivityDetailScreenTest, RefusalsComeBeforeAnyRequest)
{
    struct Case {
        QString user;
        int userType;
        bool demo;
        int state;
        QString like;
        QString comment;
    };
    const QList<Case> cases = {
        {QStringLiteral("9999999"), 1, true, 1, QStringLiteral("体验账号不能进行点赞"),
         QStringLiteral("体验账号不能进行评论")},
        {QStringLiteral("teacher"), 0, false, 0, QStringLiteral("活动未通过审核不能进行点赞"),
         QStringLiteral("活动未通过审核不能进行评论")},
    };
    for (const Case& c : cases) {
        logIn(c.user, c.userType);
        BaseUser::shareInstance().setIsFreeExperience(c.demo);
        ActivityDetailScreen* vc = openDetail({}, ownActivity(0), c.state);
        ASSERT_TRUE(vc);
        server.clearRecords();
        vc->didClickLoveButton();
        EXPECT_TRUE(alertShown(c.like)) << c.user.toStdString();
        vc->openCommentInput();
        EXPECT_TRUE(alertShown(c.comment)) << c.user.toStdString();
        EXPECT_FALSE(vc->barView()->isVisible());
        settle();
        EXPECT_TRUE(sent(9, 10).isEmpty());
        presenter->removeAll();
        nav->popViewController(false);
        settle();
    }
    BaseUser::shareInstance().setIsFreeExperience(false);
}

TEST_F(ActivityDetailScreenTest, PhotoStripOpensEveryPictureFromTheFirst)
{
    logIn(QStringLiteral("parent"), 1);
    ActivityDetailScreen* vc = openDetail({}, 1); // five pictures
    ASSERT_TRUE(vc && vc->photoView());
    EXPECT_EQ(vc->photoView()->photoImageViews().size(), 5);
    EXPECT_EQ(vc->photoView()->thumbPics().size(), 5);
    EXPECT_TRUE(vc->photoView()->showLabel()->isVisibleTo(vc->photoView()));
    PhotoBrowser* browser = vc->photoView()->teat();
    ASSERT_TRUE(browser);
    EXPECT_EQ(nav->topViewController(), browser);
    EXPECT_EQ(vc->photoView()->numberOfPhotosInPhotoBrowser(browser), 5);
    nav->popViewController(false);
    settle();

    // An activity without pictures has no strip.
    ActivityDetailScreen* plain = openDetail({}, 3);
    ASSERT_TRUE(plain);
    EXPECT_FALSE(plain->photoView());
}

TEST_F(ActivityDetailScreenTest, ShareSheetCopiesTheShareText)
{
    logIn(QStringLiteral("parent"), 1);
    ActivityDetailScreen* vc = openDetail({}, 2);
    ASSERT_TRUE(vc);
    QGuiApplication::clipboard()->clear();
    ActionSheet* sheet = vc->didClickShareButton();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->buttonTitleAtIndex(0), QStringLiteral("新浪微博"));
    sheet->dismissWithClickedButtonIndex(3, false);
    QCoreApplication::processEvents();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), ActivityDetailScreen::shareText());
}

} // namespace
