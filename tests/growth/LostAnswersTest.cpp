// The growth and activity writes that make a record, when the service takes the request and
// drops the connection before it answers: told as unknown, and the next press asks the
// service first, so that nothing is sent twice; a record found there ends as an answered one,
// with its list shown again. The same record from a new form, with a picture, is made once; and
// a like held over two quits ends as the newest press.
#include "ActivityScreenFixture.h"

#include "growth/activity/ActivityDetailScreen.h"
#include "growth/activity/ActivityInputBarView.h"
#include "growth/activity/ActivityListScreen.h"
#include "growth/activity/ActivityRequests.h"
#include "growth/activity/ActivityTextCell.h"
#include "growth/activity/CommentActivityCellFrame.h"
#include "growth/activity/PublishActivityScreen.h"
#include "growth/record/GrowthRecordRequests.h"
#include "growth/record/GrowthRecordScreen.h"
#include "growth/record/GrowthTimelineScreen.h"
#include "growth/record/NewGrowthRecordScreen.h"
#include "messages/ComposeScreen.h"
#include "net/GateFrames.h"
#include "net/GateTransport.h"
#include "platform/Button.h"
#include "platform/Clock.h"
#include "platform/TableView.h"
#include "session/TeacherSelectionRequests.h"
#include "support/HeldReply.h"
#include "support/LostAnswers.h"
#include "support/RestartedRun.h"
#include "support/UserTyping.h"
#include "ui/PlaceholderTextView.h"
#include "write/PressJournal.h"
#include "write/WriteFlow.h"

#include <QPointer>
#include <algorithm>
#include <gtest/gtest.h>

using testsupport::waitUntil;

namespace
{

class LostAnswersTest : public ActivityScreenFixture
{
protected:
    lostanswers::Fixture fixture()
    {
        return {[this] { settle(); },
                [this] {
                    waitForNotices();
                    presenter->removeAll();
                },
                [this](const QString& message) {
                    return waitUntil([&] { return alertShown(message); });
                }};
    }

    // The teacher's activity list, as the publish screens are opened over it.
    ActivityListScreen* openList()
    {
        nav->popToRootViewController(false);
        logIn(QStringLiteral("teacher"), 0);
        bool loaded = false;
        TeacherSelectionRequests::requestPermissionInAllClassSuccess(
            [&loaded](const TeacherSharedSelections::GradeList&) { loaded = true; }, {});
        EXPECT_TRUE(waitUntil([&loaded] { return loaded; }));
        m_list = open<ActivityListScreen>(QStringLiteral("ActivityCenterViewController"));
        EXPECT_TRUE(waitUntil([this] { return m_list && !m_list->modelFrames().isEmpty(); }));
        return m_list;
    }

    // Whether the list opened last shows an own activity of this title.
    bool listShows(const QString& title) const
    {
        if (!m_list) {
            return false;
        }
        for (const auto& frame : m_list->modelFrames()) {
            if (frame->state().isOwn() && frame->state().title == title) {
                return true;
            }
        }
        return false;
    }

    // A new activity for the teacher's classes and parents, with its own title, over the list,
    // planned an hour from now or at planned.
    WriteFlow* openActivity(const QString& title, const QDateTime& planned = {})
    {
        openList();
        auto* vc = open<PublishActivityScreen>(QStringLiteral("PublishActivityViewController"));
        vc->classesChosen(TeacherSharedSelections::shareInstance().persionInGrade().value_or(
            TeacherSharedSelections::ClassList()));
        vc->tableView()->scrollToRow(IndexPath{1, 0}, TableView::ScrollPosition::Top, false);
        QCoreApplication::processEvents();
        testsupport::child<Button*>(vc->tableView()->cellForRow(IndexPath{1, 0}),
                                    QStringLiteral("genearchIdentityBtn"))
            ->click();
        vc->tableView()->scrollToRow(IndexPath{3, 0}, TableView::ScrollPosition::Top, false);
        QCoreApplication::processEvents();
        auto* texts = testsupport::found(
            dynamic_cast<ActivityTextCell*>(vc->tableView()->cellForRow(IndexPath{3, 0})),
            QStringLiteral("the text cell"));
        testsupport::tapAndType(texts->titleTextField(), title);
        testsupport::tapAndType(texts->contextTextView(), QStringLiteral("周五去植物园。"));
        vc->timePicked(planned.isValid() ? planned : QDateTime::currentDateTime().addSecs(3600));
        return vc->flow();
    }

    // A picture of its own content: the same colour is the same picture, whichever form holds
    // it.
    static QImage picture(const QColor& colour)
    {
        QImage image(40, 30, QImage::Format_RGB32);
        image.fill(colour);
        return image;
    }

    // Each upload answers an address of its own, as the service makes one anew at each send.
    static void uploadAnew(WriteFlow* flow)
    {
        flow->upload()->setUploader([](const QImage&, std::function<void(QString)> answer) {
            static int n = 0;
            answer(QStringLiteral("http://127.0.0.1/files/pic%1.jpg;x").arg(++n));
        });
    }

    // The same in the compose screen the list's "发布活动" opens.
    WriteFlow* composeActivity(const QString& title)
    {
        ActivityListScreen* list = openList();
        list->navBarButtonItemAction(list->rightBtnItem());
        auto* vc = topAs<ComposeScreen>();
        vc->takeActivityClasses(TeacherSharedSelections::shareInstance().persionInGrade().value_or(
                                    TeacherSharedSelections::ClassList()),
                                1);
        vc->takeRecipients(QString(), QString(), true);
        QCoreApplication::processEvents();
        testsupport::tapAndType(vc->titleField(), title);
        testsupport::tapAndType(vc->contextView(), QStringLiteral("周五去植物园。"));
        return vc->writeFlow();
    }

    template <class Screen> Screen* topAs() const
    {
        return testsupport::found(qobject_cast<Screen*>(nav->topViewController()),
                                  QString::fromLatin1(Screen::staticMetaObject.className()));
    }

    GrowthTimelineScreen* openTimeline()
    {
        nav->popToRootViewController(false);
        logIn(QStringLiteral("parent"), 1);
        auto* timeline = new GrowthTimelineScreen;
        nav->pushViewController(timeline, false);
        EXPECT_TRUE(
            waitUntil([timeline] { return !timeline->processData().isEmpty() && requestsIdle(); }));
        return timeline;
    }

    // The comment input of activity 1's detail, as the teacher, with text typed.
    ActivityDetailScreen* openActivityComment(const QString& text)
    {
        ActivityDetailScreen* vc = openActivityDetail();
        vc->openCommentInput();
        testsupport::tapAndRetype(vc->barView()->textView(), text);
        return vc;
    }

    // Activity 1's detail, as the teacher, loaded.
    ActivityDetailScreen* openActivityDetail()
    {
        nav->popToRootViewController(false);
        logIn(QStringLiteral("teacher"), 0);
        auto* vc = dynamic_cast<ActivityDetailScreen*>(Storyboard::instantiate(
            QStringLiteral("ActivityCenterSB"), QStringLiteral("ActivityDetailViewController")));
        vc->setIs_send(1);
        vc->setMes_id(1);
        vc->setState(1);
        nav->pushViewController(vc, false);
        EXPECT_TRUE(waitUntil([vc] { return vc->succeedBlock() == 4; }));
        settle();
        return vc;
    }

    // A new growth record of the parent's over the timeline, with text typed.
    NewGrowthRecordScreen* openGrowthRecord(const QString& text)
    {
        openTimeline();
        auto* vc = new NewGrowthRecordScreen;
        nav->pushViewController(vc, false);
        QCoreApplication::processEvents();
        testsupport::tapAndType(vc->textView(), text);
        return vc;
    }

    // The detail of the parent's newest growth record, loaded.
    GrowthRecordScreen* openGrowthDetail()
    {
        GrowthTimelineScreen* timeline = openTimeline();
        timeline->openDetails(timeline->processData().first().details_id());
        auto* detail = topAs<GrowthRecordScreen>();
        EXPECT_TRUE(
            waitUntil([detail] { return detail->detailsMode().has_value() && requestsIdle(); }));
        return detail;
    }

    QPointer<ActivityListScreen> m_list;
};

TEST_F(LostAnswersTest, ARecordWhoseAnswerWasLostIsLookedForBeforeItGoesAgain)
{
    int made = 0;
    const auto unique = [&made](const char* text) {
        return QString::fromUtf8(text) + QString::number(++made);
    };
    QString title;
    QString activityComment;
    QString growthComment;
    QString growthRecord;
    QPointer<ActivityDetailScreen> activity;
    QPointer<GrowthTimelineScreen> timeline;
    QPointer<GrowthRecordScreen> record;
    QString timelineRecord;
    QString timelineComment;
    int timelineCount = 0;
    lostanswers::expectLookedUpBeforeSentAgain(
        server,
        {
            {"activity", 9, 6, 9, 1,
             [&] {
                 title = unique("春游");
                 return openActivity(title);
             },
             [&] { topAs<PublishActivityScreen>()->publish(); }, [&] { return listShows(title); }},
            {"compose (activity)", 9, 6, 9, 1,
             [&] {
                 title = unique("秋游");
                 return composeActivity(title);
             },
             [&] {
                 auto* vc = topAs<ComposeScreen>();
                 vc->navBarButtonItemAction(vc->rightBtnItem());
             },
             [&] { return listShows(title); }},
            {"activity comment", 9, 8, 9, 9,
             [&] {
                 activityComment = unique("拍得真好");
                 activity = openActivityComment(activityComment);
                 return activity->commentFlow();
             },
             [&] { topAs<ActivityDetailScreen>()->barView()->sendButtonText(); },
             [&] {
                 if (!activity) {
                     return false;
                 }
                 for (const auto& frame : activity->commentFrameArrays()) {
                     if (frame->GrowthCommentModel().comment == activityComment) {
                         return true;
                     }
                 }
                 return false;
             }},
            {"growth record", 18, 4, 18, 5,
             [&] {
                 growthRecord = unique("第一次自己系鞋带");
                 NewGrowthRecordScreen* vc = openGrowthRecord(growthRecord);
                 timeline = qobject_cast<GrowthTimelineScreen*>(
                     nav->viewControllers().value(nav->viewControllers().size() - 2));
                 return vc->flow();
             },
             [&] { topAs<NewGrowthRecordScreen>()->pressPublish(); },
             [&] {
                 return timeline && std::any_of(timeline->processData().cbegin(),
                                                timeline->processData().cend(),
                                                [&](const GrowthRecordModel& r) {
                                                    return r.context() == growthRecord;
                                                });
             }},
            {"growth comment", 18, 1, 18, 2,
             [&]() -> WriteFlow* {
                 growthComment = unique("真棒");
                 record = openGrowthDetail();
                 return record->commentFlow();
             },
             [&] { topAs<GrowthRecordScreen>()->sendComment(growthComment); },
             [&] {
                 // Listed, and counted once: the record's count is the comments it lists.
                 return record &&
                        std::any_of(record->commentArray().cbegin(), record->commentArray().cend(),
                                    [&](const GrowthCommentModel& c) {
                                        return c.comment() == growthComment;
                                    }) &&
                        record->detailsMode() &&
                        record->detailsMode()->commentCount().toInt() ==
                            int(record->commentArray().size());
             }},
            {"growth comment on the timeline", 18, 1, 18, 2,
             [&]() -> WriteFlow* {
                 timeline = openTimeline();
                 const GrowthRecordModel first = timeline->processData().first();
                 timelineRecord = first.details_id();
                 timelineCount = first.commentCount().toInt();
                 timelineComment = unique("好样的");
                 timeline->openComment(first);
                 return timeline->commentFlow();
             },
             [&] {
                 nav->popToViewController(timeline, false);
                 timeline->sendComment(timelineComment);
             },
             [&] {
                 // The comment counted once, also when a look-up found it after a load that
                 // followed its lost answer had counted it already.
                 if (!timeline) {
                     return false;
                 }
                 for (const auto& r : timeline->processData()) {
                     if (r.details_id() == timelineRecord) {
                         return r.commentCount().toInt() == timelineCount + 1;
                     }
                 }
                 return false;
             }},
        },
        fixture());
}

// The same record pressed again from a form opened anew a minute later, after a quit while the
// service held the first press: the last run's write may still land, so the press is looked up
// from that write's send on (remembered over the restart), waits while it misses, finds the
// record once the first lands, and makes it once.
TEST_F(LostAnswersTest, ARecordPressedAgainAfterARestartIsMadeOnce)
{
    struct Row {
        const char* name;
        int command;
        int command2;
        // Opens the form with the record written, the same each time; answers its flow.
        std::function<WriteFlow*()> open;
        std::function<void()> press;
    };
    const Row rows[] = {
        {"compose (activity, published now)", 9, 6,
         [&] { return composeActivity(QStringLiteral("重启后的秋游")); },
         [&] {
             auto* vc = topAs<ComposeScreen>();
             vc->navBarButtonItemAction(vc->rightBtnItem());
         }},
        {"activity comment", 9, 8,
         [&] { return openActivityComment(QStringLiteral("重启后再评"))->commentFlow(); },
         [&] { topAs<ActivityDetailScreen>()->barView()->sendButtonText(); }},
        {"growth record", 18, 4,
         [&] { return openGrowthRecord(QStringLiteral("重启后的成长记录"))->flow(); },
         [&] { topAs<NewGrowthRecordScreen>()->pressPublish(); }},
        {"growth comment", 18, 1, [&] { return openGrowthDetail()->commentFlow(); },
         [&] { topAs<GrowthRecordScreen>()->sendComment(QStringLiteral("重启后再说一声")); }},
    };
    WriteFlow::setLastRunLookUpIntervalForTesting(200);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        testsupport::HeldReply held(server, row.command, row.command2);
        {
            QPointer<WriteFlow> flow = row.open();
            ASSERT_TRUE(flow);
            GateTransport::setTimeoutsForTesting(gateframes::kDefaultConnectTimeoutMs, 1500);
            row.press();
            ASSERT_TRUE(waitUntil([&] { return held.arrived() && flow->isLastOutcomeUnknown(); }));
            GateTransport::setTimeoutsForTesting(gateframes::kDefaultConnectTimeoutMs,
                                                 gateframes::kDefaultReplyTimeoutMs);
            presenter->removeAll();
            nav->popToRootViewController(false); // the program quits
            ASSERT_TRUE(waitUntil([&] {
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                return !flow;
            }));
        }
        testsupport::restartWithOpenWrites(4000);
        Clock::setOffsetForTesting(61000);
        QPointer<WriteFlow> again = row.open();
        ASSERT_TRUE(again);
        row.press();
        testsupport::processEventsFor(600);
        EXPECT_EQ(held.count(), 1) << "nothing more goes while the first may still land";
        EXPECT_TRUE(presenter->indicatorTitles().contains(WriteFlow::lastRunLookUpText()))
            << "the press says why it waits";
        held.release();
        ASSERT_TRUE(waitUntil([&] { return !again || !again->isInFlight(); }, 15000));
        settle();
        Clock::setOffsetForTesting(0);
        EXPECT_EQ(held.count(), 1) << "made once";
        presenter->removeAll();
    }
    WriteFlow::setLastRunLookUpIntervalForTesting(0);
}

// A record with a picture pressed again from a new form while the first is held, in the same run
// or after a restart: the same content is the same record, though the picture is uploaded anew
// to another address at each send, and the new form holds its own copy of the picture. The
// press waits for the first (or looks it up), and the record is made once.
TEST_F(LostAnswersTest, ARecordWithAPicturePressedAgainFromANewFormIsMadeOnce)
{
    const QDateTime planned = QDateTime::currentDateTime().addSecs(7200);
    struct Row {
        const char* name;
        int command;
        int command2;
        // Opens a new form with the record written and its picture chosen; answers its flow.
        std::function<WriteFlow*()> open;
        std::function<void()> press;
        // The record as the service holds it, as often as it holds it.
        std::function<int()> made;
    };
    const auto ownActivities = [this](const QString& title) {
        int count = 0;
        for (const sandbox::RecordedRequest& r : server.receivedRequests()) {
            const QVariantMap context = r.json.value("context").toMap();
            if (r.json.value("command").toInt() == 9 && r.json.value("command2").toInt() == 6 &&
                context.value("title").toString() == title &&
                !context.value("original_pic_str").toString().isEmpty()) {
                ++count;
            }
        }
        return count;
    };
    const auto ownRecords = [this](const QString& text) {
        int count = 0;
        for (const sandbox::RecordedRequest& r : server.receivedRequests()) {
            const QVariantMap context = r.json.value("context").toMap();
            if (r.json.value("command").toInt() == 18 && r.json.value("command2").toInt() == 4 &&
                context.value("context").toString() == text &&
                context.value("pic").toList().size() == 1) {
                ++count;
            }
        }
        return count;
    };
    QString title;
    QString text;
    const Row rows[] = {
        {"activity", 9, 6,
         [&] {
             WriteFlow* flow = openActivity(title, planned);
             auto* vc = topAs<PublishActivityScreen>();
             vc->tableView()->scrollToRow(IndexPath{4, 0}, TableView::ScrollPosition::Top, false);
             QCoreApplication::processEvents();
             vc->addimage()->setImageData({picture(Qt::darkGreen)});
             uploadAnew(flow);
             return flow;
         },
         [&] { topAs<PublishActivityScreen>()->publish(); }, [&] { return ownActivities(title); }},
        {"growth record", 18, 4,
         [&] {
             NewGrowthRecordScreen* vc = openGrowthRecord(text);
             vc->setImages({picture(Qt::darkGreen)});
             uploadAnew(vc->flow());
             return vc->flow();
         },
         [&] { topAs<NewGrowthRecordScreen>()->pressPublish(); }, [&] { return ownRecords(text); }},
    };
    WriteFlow::setLastRunLookUpIntervalForTesting(200);
    int n = 0;
    for (const bool restarted : {false, true}) {
        for (const Row& row : rows) {
            SCOPED_TRACE(std::string(row.name) + (restarted ? ", after a restart" : ""));
            ++n;
            title = QStringLiteral("带图的春游%1").arg(n);
            text = QStringLiteral("带图的成长记录%1").arg(n);
            server.clearRecords();
            testsupport::HeldReply held(server, row.command, row.command2);
            {
                QPointer<WriteFlow> flow = row.open();
                ASSERT_TRUE(flow);
                GateTransport::setTimeoutsForTesting(gateframes::kDefaultConnectTimeoutMs, 1500);
                row.press();
                ASSERT_TRUE(
                    waitUntil([&] { return held.arrived() && flow->isLastOutcomeUnknown(); }));
                GateTransport::setTimeoutsForTesting(gateframes::kDefaultConnectTimeoutMs,
                                                     gateframes::kDefaultReplyTimeoutMs);
                presenter->removeAll();
                // The form is left (or the program quits) while the service holds the first.
                nav->popToRootViewController(false);
                ASSERT_TRUE(waitUntil([&] {
                    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                    return !flow;
                }));
            }
            if (restarted) {
                testsupport::restartWithOpenWrites(4000);
            }
            QPointer<WriteFlow> again = row.open();
            ASSERT_TRUE(again);
            row.press();
            testsupport::processEventsFor(600);
            EXPECT_EQ(held.count(), 1) << "nothing more goes while the first may still land";
            EXPECT_TRUE(again->isInFlight()) << "the press waits for the first";
            held.release();
            ASSERT_TRUE(waitUntil([&] { return !again || !again->isInFlight(); }, 15000));
            settle();
            EXPECT_EQ(held.count(), 1) << "made once";
            EXPECT_EQ(row.made(), 1);
            presenter->removeAll();
        }
    }
    WriteFlow::setLastRunLookUpIntervalForTesting(0);
}

// A like held by the service over a quit: after the restart the page still shows the thing as
// before, the user likes it and takes the like back (each told done at once), and the program
// quits again before the held like lands. Started once more, the held like lands, and the
// service ends holding the newest press, not the like: the thing is read now and then while the
// older press may still land, and the newest goes again as soon as a read shows the older one.
TEST_F(LostAnswersTest, ALikeHeldOverTwoQuitsEndsAsTheNewestPress)
{
    struct Screen {
        QPointer<BaseScreen> screen;
        std::function<bool()> shownLiked;
        std::function<void()> press;
        std::function<WriteFlow*()> flow;
    };
    struct Row {
        const char* name;
        int command;
        int likeCommand2;
        int unlikeCommand2;
        std::function<Screen()> open;
        // What the service says of the user's like now; none when it could not be read.
        std::function<std::optional<bool>()> liked;
    };
    QString recordId;
    const Row rows[] = {
        {"growth record", 18, 7, 9,
         [&] {
             GrowthRecordScreen* detail = openGrowthDetail();
             recordId = detail->detailsMode()->details_id();
             return Screen{detail, [detail] { return detail->detailsMode()->isLiked(); },
                           [detail] { detail->pressLike(detail->detailsMode()->isLiked()); },
                           [detail] { return detail->likeFlow(); }};
         },
         [&]() -> std::optional<bool> {
             std::optional<std::optional<bool>> liked;
             GrowthRecordRequests::record(
                 nullptr, recordId, [&](const Result<GrowthRecordModel>& record) {
                     liked =
                         record.value ? std::optional<bool>(record.value->isLiked()) : std::nullopt;
                 });
             waitUntil([&] { return liked.has_value(); });
             return liked.value_or(std::nullopt);
         }},
        {"activity", 9, 10, 13,
         [&] {
             ActivityDetailScreen* detail = openActivityDetail();
             return Screen{detail, [detail] { return detail->loveButton(); },
                           [detail] { detail->didClickLoveButton(); },
                           [detail] { return detail->likeFlow(); }};
         },
         [&]() -> std::optional<bool> {
             std::optional<std::optional<bool>> liked;
             ActivityRequests::requestLiked(
                 nullptr, 1, [&](const Result<bool>& result) { liked = result.value; });
             waitUntil([&] { return liked.has_value(); });
             return liked.value_or(std::nullopt);
         }},
    };
    PressJournal::setReadIntervalForTesting(200);
    // Long enough that only a read can send the newest press again in time.
    constexpr qint64 kBoundMs = 30000;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The service holds the first like (or unlike) it is sent, and only that one.
        auto release = std::make_shared<std::atomic<bool>>(false);
        auto arrived = std::make_shared<std::atomic<int>>(0);
        bool before = false;
        int heldPair = 0;
        sandbox::SandboxServer::Handler own;
        {
            Screen first = row.open();
            ASSERT_TRUE(first.screen);
            before = first.shownLiked();
            heldPair = before ? row.unlikeCommand2 : row.likeCommand2;
            own = server.handler(row.command, heldPair);
            server.setHandler(row.command, heldPair, [own, release, arrived](const QVariantMap& r) {
                if (arrived->fetch_add(1) == 0) {
                    testsupport::holdUntil(*release, 60000);
                }
                return own(r);
            });
            GateTransport::setTimeoutsForTesting(gateframes::kDefaultConnectTimeoutMs, 1500);
            first.press();
            ASSERT_TRUE(
                waitUntil([&] { return *arrived > 0 && first.flow()->isLastOutcomeUnknown(); }));
            GateTransport::setTimeoutsForTesting(gateframes::kDefaultConnectTimeoutMs,
                                                 gateframes::kDefaultReplyTimeoutMs);
            presenter->removeAll();
        }
        nav->popToRootViewController(false); // the program quits
        testsupport::restartWithOpenWrites(kBoundMs);

        {
            Screen again = row.open();
            ASSERT_TRUE(again.screen);
            ASSERT_EQ(again.shownLiked(), before) << "the held press has not landed";
            // The press the last run held, then its opposite: each goes at once.
            for (const bool shown : {before, !before}) {
                again.press();
                ASSERT_TRUE(waitUntil(
                    [&] { return again.shownLiked() != shown && !again.flow()->isInFlight(); },
                    5000))
                    << "told done at once";
            }
        }
        settle();
        nav->popToRootViewController(false); // the program quits again
        testsupport::restartWithOpenWrites(kBoundMs);

        release->store(true);
        const int opposite = before ? row.likeCommand2 : row.unlikeCommand2;
        EXPECT_TRUE(waitUntil(
            [&] { return sent(row.command, opposite).size() == 2 && row.liked() == before; }, 5000))
            << "the newest press went again once the held one landed, and is what the service "
               "keeps";
        testsupport::processEventsFor(600);
        EXPECT_EQ(row.liked(), before) << "and keeps it";
        EXPECT_EQ(sent(row.command, opposite).size(), 2) << "nothing more goes";
        EXPECT_EQ(*arrived, 2) << "the held press and its repeat of the second run";
        server.setHandler(row.command, heldPair, own);
        PressJournal::shared().endLastRunForTesting();
        presenter->removeAll();
    }
    PressJournal::setReadIntervalForTesting(0);
}

// A new activity written on after its answer was lost: when the first lands, the teacher is told
// the earlier content was published, not "发送成功" over other text, and the form is that
// activity's editor: its next press changes it, and the service holds one activity with the newer
// text. The compose screen and the activity publish screen alike.
TEST_F(LostAnswersTest, AnActivityWrittenOnBeforeItsLostAnswerLandsBecomesItsEditor)
{
    struct Row {
        const char* name;
        std::function<WriteFlow*(const QString& title)> open;
        // The form's content box, as it is now.
        std::function<QWidget*()> text;
        std::function<void()> press;
    };
    const auto activityText = [this]() -> QWidget* {
        auto* vc = topAs<PublishActivityScreen>();
        vc->tableView()->scrollToRow(IndexPath{3, 0}, TableView::ScrollPosition::Top, false);
        QCoreApplication::processEvents();
        auto* cell = dynamic_cast<ActivityTextCell*>(vc->tableView()->cellForRow(IndexPath{3, 0}));
        return cell ? cell->contextTextView() : nullptr;
    };
    const Row rows[] = {
        {"compose screen", [&](const QString& title) { return composeActivity(title); },
         [&]() -> QWidget* { return topAs<ComposeScreen>()->contextView(); },
         [&] {
             auto* vc = topAs<ComposeScreen>();
             vc->navBarButtonItemAction(vc->rightBtnItem());
         }},
        {"activity publish screen", [&](const QString& title) { return openActivity(title); },
         activityText, [&] { topAs<PublishActivityScreen>()->publish(); }},
    };
    int n = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const QString title = QStringLiteral("落地后再改的活动%1").arg(++n);
        QPointer<WriteFlow> flow = row.open(title);
        ASSERT_TRUE(flow);
        QPointer<ViewController> form = nav->topViewController();
        settle();
        server.clearRecords();
        testsupport::HeldReply held(server, 9, 6);
        GateTransport::setTimeoutsForTesting(gateframes::kDefaultConnectTimeoutMs, 1500);
        row.press();
        ASSERT_TRUE(waitUntil([&] { return held.arrived() && flow->isLastOutcomeUnknown(); }));
        GateTransport::setTimeoutsForTesting(gateframes::kDefaultConnectTimeoutMs,
                                             gateframes::kDefaultReplyTimeoutMs);
        presenter->removeAll();
        testsupport::tapAndRetype(row.text(), QStringLiteral("改成周六去植物园。"));
        held.release();
        ASSERT_TRUE(waitUntil([&] { return alertShown(WriteFlow::earlierPublishedText()); }));
        settle();
        EXPECT_FALSE(alertShown(QStringLiteral("发送成功")));
        ASSERT_EQ(nav->topViewController(), form.data()) << "the form keeps what was written";
        row.press();
        ASSERT_TRUE(waitUntil([&] { return !form || nav->topViewController() != form; }))
            << "the change went";
        settle();
        EXPECT_EQ(held.count(), 1) << "one activity made";
        const QList<QVariantMap> changes = sent(9, 7);
        ASSERT_EQ(changes.size(), 1) << "and changed";
        std::optional<ActivityDetail> stored;
        ActivityRequests::requestDetail(nullptr, changes.first().value("id").toInt(), 1,
                                        [&](const Result<ActivityDetail>& detail) {
                                            stored = detail.value.value_or(ActivityDetail());
                                        });
        ASSERT_TRUE(waitUntil([&] { return stored.has_value(); }));
        ASSERT_TRUE(stored->model);
        EXPECT_EQ(stored->model->title(), title);
        EXPECT_EQ(stored->model->context(), QStringLiteral("改成周六去植物园。"));
        presenter->removeAll();
    }
}

// A growth record written on after its answer was lost, and pressed again while the first is
// held: the service has no change of a record, so when the first lands the press asks whether
// to publish the newer text as another record; "取消" sends nothing and keeps the text.
TEST_F(LostAnswersTest, AGrowthRecordWrittenOnBeforeItsLostAnswerLandsAsksBeforeASecond)
{
    NewGrowthRecordScreen* vc = openGrowthRecord(QStringLiteral("第一次自己穿衣服"));
    QPointer<WriteFlow> flow = vc->flow();
    settle();
    server.clearRecords();
    testsupport::HeldReply held(server, 18, 4);
    GateTransport::setTimeoutsForTesting(gateframes::kDefaultConnectTimeoutMs, 1500);
    vc->pressPublish();
    ASSERT_TRUE(waitUntil([&] { return held.arrived() && flow->isLastOutcomeUnknown(); }));
    GateTransport::setTimeoutsForTesting(gateframes::kDefaultConnectTimeoutMs,
                                         gateframes::kDefaultReplyTimeoutMs);
    presenter->removeAll();
    testsupport::tapAndRetype(vc->textView(), QStringLiteral("第一次自己穿衣服和鞋子"));
    vc->pressPublish();
    testsupport::processEventsFor(300);
    EXPECT_EQ(held.count(), 1) << "the press waits for the first";
    held.release();
    const QString question = QStringLiteral("之前提交的内容已发布，是否再发布当前内容？");
    ASSERT_TRUE(waitUntil([&] { return presenter->alertTexts().contains(question); }));
    EXPECT_FALSE(alertShown(QStringLiteral("发布成功")));
    ASSERT_TRUE(presenter->tap(0)); // 取消
    settle();
    EXPECT_EQ(held.count(), 1) << "nothing more goes";
    EXPECT_EQ(nav->topViewController(), vc);
    EXPECT_EQ(vc->textView()->toPlainText(), QStringLiteral("第一次自己穿衣服和鞋子"));
}

} // namespace
