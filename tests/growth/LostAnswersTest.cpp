// The growth and activity writes that make a record, when the service takes the request and
// drops the connection before it answers: told as unknown, and the next press asks the
// service first, so that nothing is sent twice.
#include "ActivityScreenFixture.h"

#include "growth/activity/ActivityDetailScreen.h"
#include "growth/activity/ActivityInputBarView.h"
#include "growth/activity/ActivityTextCell.h"
#include "growth/activity/PublishActivityScreen.h"
#include "growth/record/GrowthRecordScreen.h"
#include "growth/record/GrowthTimelineScreen.h"
#include "growth/record/NewGrowthRecordScreen.h"
#include "platform/Button.h"
#include "platform/TableView.h"
#include "session/TeacherSelectionRequests.h"
#include "support/LostAnswers.h"
#include "support/UserTyping.h"
#include "ui/PlaceholderTextView.h"
#include "write/WriteFlow.h"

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

    // A new activity for the teacher's classes and parents, with its own title.
    WriteFlow* openActivity(const QString& title)
    {
        nav->popToRootViewController(false);
        logIn(QStringLiteral("teacher"), 0);
        bool loaded = false;
        TeacherSelectionRequests::requestPermissionInAllClassSuccess(
            [&loaded](const TeacherSharedSelections::GradeList&) { loaded = true; }, {});
        EXPECT_TRUE(waitUntil([&loaded] { return loaded; }));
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
        vc->timePicked(QDateTime::currentDateTime().addSecs(3600));
        return vc->flow();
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
};

TEST_F(LostAnswersTest, ARecordWhoseAnswerWasLostIsLookedForBeforeItGoesAgain)
{
    int made = 0;
    const auto unique = [&made](const char* text) {
        return QString::fromUtf8(text) + QString::number(++made);
    };
    QString growthComment;
    lostanswers::expectLookedUpBeforeSentAgain(
        server,
        {
            {"activity", 9, 6, 9, 1, [&] { return openActivity(unique("春游")); },
             [&] { topAs<PublishActivityScreen>()->publish(); }},
            {"activity comment", 9, 8, 9, 9,
             [&] {
                 nav->popToRootViewController(false);
                 logIn(QStringLiteral("teacher"), 0);
                 auto* vc = dynamic_cast<ActivityDetailScreen*>(
                     Storyboard::instantiate(QStringLiteral("ActivityCenterSB"),
                                             QStringLiteral("ActivityDetailViewController")));
                 vc->setIs_send(1);
                 vc->setMes_id(1);
                 vc->setState(1);
                 nav->pushViewController(vc, false);
                 EXPECT_TRUE(waitUntil([vc] { return vc->succeedBlock() == 4; }));
                 settle();
                 vc->openCommentInput();
                 testsupport::tapAndRetype(vc->barView()->textView(), unique("拍得真好"));
                 return vc->commentFlow();
             },
             [&] { topAs<ActivityDetailScreen>()->barView()->sendButtonText(); }},
            {"growth record", 18, 4, 18, 5,
             [&] {
                 openTimeline();
                 auto* vc = new NewGrowthRecordScreen;
                 nav->pushViewController(vc, false);
                 QCoreApplication::processEvents();
                 testsupport::tapAndType(vc->textView(), unique("第一次自己系鞋带"));
                 return vc->flow();
             },
             [&] { topAs<NewGrowthRecordScreen>()->pressPublish(); }},
            {"growth comment", 18, 1, 18, 2,
             [&]() -> WriteFlow* {
                 GrowthTimelineScreen* timeline = openTimeline();
                 timeline->openDetails(timeline->processData().first().details_id());
                 auto* detail = topAs<GrowthRecordScreen>();
                 growthComment = unique("真棒");
                 EXPECT_TRUE(waitUntil(
                     [detail] { return detail->detailsMode().has_value() && requestsIdle(); }));
                 return detail->commentFlow();
             },
             [&] { topAs<GrowthRecordScreen>()->sendComment(growthComment); }},
        },
        fixture());
}

} // namespace
