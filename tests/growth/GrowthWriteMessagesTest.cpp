// What the growth-record write screens say: the sensitive-word question of a comment from the
// timeline, a comment on the detail screen and a new record ("警告" with "取消"/"处理", nothing
// sent), and the publish screen's checks, which close by themselves and take blanks for no
// text.
#include "GrowthSession.h"
#include "growth/record/GrowthRecordScreen.h"
#include "growth/record/GrowthTimelineScreen.h"
#include "growth/record/NewGrowthRecordScreen.h"
#include "support/RecordingPresenter.h"
#include "ui/PlaceholderTextView.h"

#include <QApplication>
#include <functional>
#include <gtest/gtest.h>

using testsupport::waitUntil;

namespace
{

// Drives the growth screens with text they must refuse and reads the outcome from two places: the
// alerts held by the recording presenter and the requests the sandbox server received. The
// presenter is installed before any screen opens, so an alert raised by a press can be read back
// by its message. The tests then wait for requests to finish before they check that no comment
// (18, 1) or record (18, 4) went out.
class GrowthWriteMessagesTest : public growthsession::GrowthScreenTest
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(GrowthScreenTest::SetUp());
        presenter = testsupport::RecordingPresenter::install();
        // A short delay lets alerts that close by themselves be gone well within a wait.
        presenter->setAutoDismissDelay(5);
        logIn(QStringLiteral("parent"), 1);
    }

    // Undoes SetUp in reverse: the presenter goes before the base fixture it was installed on top
    // of.
    void TearDown() override
    {
        testsupport::RecordingPresenter::uninstall();
        GrowthScreenTest::TearDown();
    }

    // A failed load is recorded with EXPECT, so the timeline is returned either way; callers that
    // take the first record depend on the load having filled the list.
    GrowthTimelineScreen* openTimeline()
    {
        auto* timeline = new GrowthTimelineScreen;
        nav->pushViewController(timeline, false);
        EXPECT_TRUE(
            waitUntil([timeline] { return !timeline->processData().isEmpty() && requestsIdle(); }));
        return timeline;
    }

    // The last alert shown with this message.
    std::optional<testsupport::RecordingPresenter::Alert> shown(const QString& message) const
    {
        // The loop runs on after a match, so a later alert replaces an earlier one; with no match
        // the result stays empty.
        std::optional<testsupport::RecordingPresenter::Alert> found;
        for (const auto& alert : presenter->alerts()) {
            if (alert.message == message) {
                found = alert;
            }
        }
        return found;
    }

    std::shared_ptr<testsupport::RecordingPresenter> presenter;
};

TEST_F(GrowthWriteMessagesTest, ListedWordsAskTheSameQuestionOnEveryGrowthScreen)
{
    // "傻逼" is on the shipped list.
    const QString listed = QStringLiteral("今天有人骂他傻逼");
    struct Case {
        const char* screen;
        std::function<void()> write;
    };
    const QList<Case> cases = {
        {"timeline comment",
         [this, &listed] {
             GrowthTimelineScreen* timeline = openTimeline();
             timeline->openComment(timeline->processData().first());
             timeline->sendComment(listed);
         }},
        {"detail comment",
         [this, &listed] {
             GrowthTimelineScreen* timeline = openTimeline();
             timeline->openDetails(timeline->processData().first().details_id());
             auto* detail = qobject_cast<GrowthRecordScreen*>(nav->topViewController());
             // A fatal failure here leaves only this lambda; the ASSERT_NO_FATAL_FAILURE around
             // c.write() is what ends the test.
             ASSERT_TRUE(detail && waitUntil([detail] {
                             return detail->detailsMode().has_value() && requestsIdle();
                         }));
             detail->sendComment(listed);
         }},
        {"new record",
         [this, &listed] {
             openTimeline();
             auto* publish = new NewGrowthRecordScreen;
             nav->pushViewController(publish, false);
             QApplication::processEvents();
             publish->textView()->setPlainText(listed);
             publish->pressPublish();
         }},
    };
    for (const Case& c : cases) {
        // Alerts and requests left from the previous case would otherwise satisfy or spoil the
        // checks of this one.
        presenter->removeAll();
        server.clearRecords();
        ASSERT_NO_FATAL_FAILURE(c.write()) << c.screen;
        const auto question = shown(QStringLiteral("您输入的内容中存在敏感字，是否处理？"));
        ASSERT_TRUE(question) << c.screen;
        EXPECT_EQ(question->title, QStringLiteral("警告")) << c.screen;
        EXPECT_EQ(question->buttons(),
                  (QStringList{QStringLiteral("取消"), QStringLiteral("处理")}))
            << c.screen;
        // Checking at once could miss a request still under way, and the emptiness check would
        // pass wrongly.
        waitForRequests();
        EXPECT_TRUE(sent(18, 1).isEmpty() && sent(18, 4).isEmpty()) << c.screen;
        // Each case opens its own timeline, so the stack goes back to the root first.
        nav->popToRootViewController(false);
    }
}

TEST_F(GrowthWriteMessagesTest, PublishChecksCloseByThemselvesAndBlanksAreNoText)
{
    openTimeline();
    auto* publish = new NewGrowthRecordScreen;
    nav->pushViewController(publish, false);
    QApplication::processEvents();
    // A null string and one of only spaces and a line break must both count as no text.
    for (const QString& blank : {QString(), QStringLiteral("  \n ")}) {
        presenter->removeAll();
        publish->textView()->setPlainText(blank);
        publish->pressPublish();
        EXPECT_TRUE(presenter->shownTexts().contains(QStringLiteral("请输入成长轨迹内容!")));
        // Closed by itself: no button to wait for.
        EXPECT_TRUE(waitUntil([this] { return presenter->alerts().isEmpty(); }));
    }
    // One check after both rounds covers both presses, since the recorded requests are not cleared
    // in between.
    waitForRequests();
    EXPECT_TRUE(sent(18, 4).isEmpty());
}

} // namespace
