// Publishing a growth record against the in-process sandbox: a parent's record with two
// pictures about the own child, "发布" ignored while a publish is in flight, the 500-unit cut
// that never splits a pair, and a teacher's record for students chosen from two classes.
#include "growth/record/NewGrowthRecordScreen.h"
#include "GrowthSession.h"
#include "growth/record/GrowthChoiceHolder.h"
#include "growth/record/GrowthClassChooserScreen.h"
#include "growth/record/GrowthClassTileView.h"
#include "growth/record/GrowthTimelineScreen.h"
#include "session/BaseUser.h"
#include "session/UserIdentity.h"
#include "support/Lookup.h"
#include "support/UserTyping.h"
#include "ui/PlaceholderTextView.h"
#include "write/WriteFlow.h"

#include <QImage>
#include <gtest/gtest.h>

using testsupport::waitUntil;

namespace
{

// Runs NewGrowthRecordScreen on the fixture's nav and judges it by the contexts of the 18/4
// requests it sends. The screen tests log in first, because openPublish loads a timeline for the
// current user before it lays the publish screen on top and replaces the uploader with a stub.
// They then type, add pictures or choose students, press publish, and compare the request with the
// shared BaseUser or GrowthChoiceHolder state. The cut test stands apart: it calls a static
// function and needs neither a login nor a screen.
class NewGrowthRecordScreenTest : public growthsession::GrowthScreenTest
{
protected:
    // A failed wait is reported with EXPECT and the helper goes on, since ASSERT cannot be used in
    // a function that returns a value. Waiting for idle requests keeps the timeline's first load
    // apart from what a test sends later.
    NewGrowthRecordScreen* openPublish(GrowthTimelineScreen** timeline = nullptr)
    {
        auto* main = new GrowthTimelineScreen;
        nav->pushViewController(main, false);
        EXPECT_TRUE(waitUntil([main] { return !main->processData().isEmpty() && requestsIdle(); }));
        if (timeline) {
            *timeline = main;
        }
        auto* vc = new NewGrowthRecordScreen;
        nav->pushViewController(vc, false);
        QApplication::processEvents();
        // Uploads answer at once with a name of their own.
        vc->flow()->upload()->setUploader([](const QImage&, std::function<void(QString)> answer) {
            // The counter lives as long as the process, so two pictures get different names, but
            // the numbers depend on which tests ran before. Compare how many pictures arrive, not
            // their names.
            static int n = 0;
            answer(QStringLiteral("http://127.0.0.1/files/up%1.jpg;x").arg(++n));
        });
        return vc;
    }

    static QImage picture()
    {
        QImage image(20, 20, QImage::Format_RGB32);
        image.fill(Qt::red);
        return image;
    }
};

TEST_F(NewGrowthRecordScreenTest, ParentPublishesTwoPicturesOnceAndTheTimelineReloads)
{
    logIn(QStringLiteral("parent"), 1);
    GrowthTimelineScreen* timeline = nullptr;
    NewGrowthRecordScreen* vc = openPublish(&timeline);
    // No text has been entered yet, so this press must end in the notice. The count of one request
    // further down covers this press as well.
    vc->pressPublish();
    EXPECT_TRUE(waitUntil([] { return alertShows(QStringLiteral("请输入成长轨迹内容!")); }));

    growthsession::ReplyGate gate;
    // The gate has to be in place before the press: it holds back the answer to 18/4 until
    // gate.open(), which leaves time for a second press while the first publish is still running.
    hold(18, 4, &gate);
    // The notice has gone; the text is typed after a tap, as a parent does.
    AlertPresenter::shareInstance().removeAllObject();
    testsupport::tapAndType(vc->textView(), QStringLiteral("第一次自己系鞋带"));
    vc->setImages({picture(), picture()});
    vc->pressPublish();
    ASSERT_TRUE(waitUntil([this] { return sent(18, 4).size() == 1; }));
    EXPECT_FALSE(vc->rightBtnItem()->isEnabled());
    // This calls the method directly, so the disabled button cannot stop it; the screen itself has
    // to ignore the press.
    vc->pressPublish();
    gate.open();
    ASSERT_TRUE(waitUntil([this, timeline] { return nav->topViewController() == timeline; }));
    // Requests must settle before the count, or a late second publish would go unnoticed.
    waitForRequests();
    EXPECT_EQ(sent(18, 4).size(), 1);
    const QVariantMap context = sent(18, 4).first();
    const auto me = BaseUser::shareInstance().userIdentity();
    // A parent's record names the one child by a number, while the teacher's test below expects
    // strings in the same field.
    EXPECT_EQ(context.value("uid_childs").toList(), QVariantList{me->uid_child().toLongLong()});
    EXPECT_EQ(context.value("view_range").toInt(), 1);
    EXPECT_EQ(context.value("pic").toList().size(), 2);
    EXPECT_EQ(context.value("view_count").toInt(), 2);
    EXPECT_EQ(timeline->processData().first().context(), QStringLiteral("第一次自己系鞋带"));
    EXPECT_EQ(timeline->processData().first().thumbnails().size(), 2);
}

TEST_F(NewGrowthRecordScreenTest, CutAtFiveHundredNeverSplitsAPair)
{
    // This character lies outside the basic plane and takes two UTF-16 units, so the text has 499
    // + 2 + 1 = 502 units. A plain cut at 500 would keep the first half of the pair; the expected
    // result therefore stops at 499.
    const QString face = QString::fromUcs4(U"\U0001F600");
    const QString text = QString(499, QLatin1Char('a')) + face + QStringLiteral("b");
    EXPECT_EQ(NewGrowthRecordScreen::cutToLength(text, 500), QString(499, QLatin1Char('a')));
    EXPECT_EQ(NewGrowthRecordScreen::cutToLength(QString(600, QLatin1Char('x')), 500).size(), 500);
    EXPECT_EQ(NewGrowthRecordScreen::cutToLength(QStringLiteral("short"), 500), "short");
}

TEST_F(NewGrowthRecordScreenTest, TeacherPublishesForStudentsOfTwoClasses)
{
    logIn(QStringLiteral("teacher"), 0);
    NewGrowthRecordScreen* vc = openPublish();
    // The target row is a white bar, as the blocks around it.
    const QImage row = vc->byTeacher()->grab().toImage();
    EXPECT_EQ(row.pixelColor(row.width() / 2, 2), QColor(Qt::white));
    testsupport::tapAndType(vc->textView(), QStringLiteral("班级活动"));
    // Text is already there, so the only thing the screen can object to is the missing target.
    vc->pressPublish();
    EXPECT_TRUE(waitUntil([] { return alertShows(QStringLiteral("请至少选择一个发布对象!")); }));

    vc->byTeacher()->click();
    auto* chooser = qobject_cast<GrowthClassChooserScreen*>(nav->topViewController());
    ASSERT_TRUE(chooser);
    ASSERT_TRUE(waitUntil([chooser] { return chooser->tiles().size() >= 2 && requestsIdle(); }));
    const QList<GrowthClassTileView*> tiles = chooser->tiles();
    tiles.at(0)->press(1);
    tiles.at(1)->press(1);
    chooser->finishSelect();
    ASSERT_TRUE(waitUntil([this, vc] { return nav->topViewController() == vc; }));
    // Read only after the chooser has left the stack, because finishSelect is what brings the
    // publish screen back. Two pressed tiles must give two entries.
    const auto selection = GrowthChoiceHolder::shareInstance().single_allSelectedStudent;
    ASSERT_TRUE(selection);
    EXPECT_EQ(selection->entries.size(), 2);
    const int students = int(selection->students().size());

    vc->pressPublish();
    ASSERT_TRUE(waitUntil([this] { return sent(18, 4).size() == 1 && requestsIdle(); }));
    const QVariantMap context = sent(18, 4).first();
    // Each chosen student's uid, as the text the service names users by.
    QStringList uids;
    for (const QVariant& child : context.value("uid_childs").toList()) {
        // The type is checked before the conversion, because toString would turn a number into the
        // same text and hide the difference.
        EXPECT_EQ(child.typeId(), QMetaType::QString);
        uids << child.toString();
    }
    QStringList chosen;
    for (const ClassStudentModel& s : selection->students()) {
        chosen << s.uid;
    }
    EXPECT_EQ(uids.size(), students);
    // The lists are compared in order, so the request must keep the order in which the selection
    // returns its students.
    EXPECT_EQ(uids, chosen);
    EXPECT_EQ(testsupport::entry(context, "class_id").toInt(), 0);
    EXPECT_EQ(testsupport::entry(context, "pic").toString(), "");
}

} // namespace
