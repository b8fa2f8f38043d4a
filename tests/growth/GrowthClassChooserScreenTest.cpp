// The class and student choosers against the in-process sandbox: a class whose student list
// fails is unticked and left out, "完成" waits for student lists still on their way, and
// students without a student number keep their tick when their class opens again.
#include "growth/record/GrowthClassChooserScreen.h"
#include "GrowthSession.h"
#include "growth/record/GrowthChoiceHolder.h"
#include "growth/record/GrowthClassTileView.h"
#include "growth/record/GrowthStudentChooserScreen.h"
#include "messages/CheckItemButton.h"
#include "net/GateFrames.h"
#include "net/GateTransport.h"

#include <gtest/gtest.h>

using testsupport::waitUntil;

namespace
{

class GrowthClassChooserScreenTest : public growthsession::GrowthScreenTest
{
protected:
    // Pushes a class chooser whose delegate records the confirmed ids, and returns once at least
    // two tiles are there and no request is under way. A handler set after this call therefore
    // meets only the requests the test itself sets off.
    GrowthClassChooserScreen* openChooser(int canUnStudent = 0)
    {
        // The choice lives in a holder shared across the process, so it is cleared before the
        // screen is built; ticks left by an earlier test could otherwise show up here.
        GrowthChoiceHolder::deleDatasource();
        auto* vc = new GrowthClassChooserScreen;
        vc->setIsCanUnStudent(canUnStudent);
        vc->setDelegate(
            [this](const QList<ClassStudentModel>&, const QString& ids) { confirmed = ids; });
        nav->pushViewController(vc, false);
        EXPECT_TRUE(waitUntil([vc] { return vc->tiles().size() >= 2 && requestsIdle(); }));
        return vc;
    }

    // "none" means the delegate has not run, which keeps a confirmation with empty ids
    // distinguishable from no confirmation.
    QString confirmed = QStringLiteral("none");
};

TEST_F(GrowthClassChooserScreenTest, FailedStudentListUnticksItsClass)
{
    logIn(QStringLiteral("teacher"), 0);
    GrowthClassChooserScreen* vc = openChooser();
    // A reply that never comes ends with the request layer's own wait: a short one here (the
    // fixture restores the usual wait for the next test).
    GateTransport::setTimeoutsForTesting(gateframes::kDefaultConnectTimeoutMs, 1500);
    // Set only after the chooser has loaded, so that just the student list asked for by the press
    // below stays unanswered.
    server.setHandler(16, 5, [](const QVariantMap&) { return sandbox::SandboxServer::noReply(); });
    GrowthClassTileView* tile = vc->tiles().first();
    tile->press(1);
    // The class counts as chosen from the press on, before its student list is answered; the
    // failure has to take that back.
    EXPECT_TRUE(vc->selectClass().contains(tile->classModel().class_id));
    // The limit must stay well above the 1500 ms reply wait set above, or this gives up before the
    // fetch has failed.
    ASSERT_TRUE(waitUntil([vc] { return vc->pendingFetches() == 0; }, 10000));
    EXPECT_FALSE(tile->isSelected());
    EXPECT_TRUE(vc->selectClass().isEmpty());
    EXPECT_TRUE(vc->selectStudents().entries.isEmpty());
    // Clears any notice the failed fetch may have left, so that the one looked for below comes
    // from finishSelect().
    AlertPresenter::shareInstance().removeAllObject();
    // The notice closes by itself; on a slow run a few milliseconds' stay could end unseen.
    AlertPresenter::setAutoDismissDelayForTesting(5000);
    vc->finishSelect();
    EXPECT_TRUE(waitUntil([] { return alertShows(QStringLiteral("请至少选择一个学生")); }));
}

TEST_F(GrowthClassChooserScreenTest, DoneWaitsForStudentListsOnTheirWay)
{
    logIn(QStringLiteral("teacher"), 0);
    GrowthClassChooserScreen* vc = openChooser();
    growthsession::ReplyGate gate;
    // The reply is held until gate.open(), which makes "still on its way" a fixed state and not a
    // matter of timing. The rows are the seed's students of the class named in the request.
    server.setHandler(16, 5, [this, &gate](const QVariantMap& r) {
        gate.wait();
        const QList<sandbox::SeedStudent> students =
            seed.studentsOfClass(r.value("context").toMap().value("class_id").toLongLong());
        QVariantList rows;
        for (const auto& s : students) {
            rows << QVariantMap{
                {"uid", s.uid}, {"real_name", s.realName}, {"study_num", s.studyNum}};
        }
        return sandbox::SandboxServer::listContext(rows);
    });
    vc->tiles().first()->press(1);
    vc->finishSelect();
    // finishSelect() has returned without calling the delegate; the confirmation follows by itself
    // when the list arrives.
    EXPECT_TRUE(vc->isWaitingForStudents());
    EXPECT_EQ(confirmed, "none");
    gate.open();
    ASSERT_TRUE(waitUntil([this] { return confirmed != "none"; }));
    EXPECT_FALSE(confirmed.isEmpty());
    EXPECT_EQ(GrowthChoiceHolder::shareInstance().single_allSelectedStudent->entries.size(), 1);
}

TEST_F(GrowthClassChooserScreenTest, StudentsWithoutNumbersKeepTheirTick)
{
    logIn(QStringLiteral("teacher"), 0);
    // Both forms of a missing number are covered: 甲 has an empty one, 乙 has no such field. 丙 has a
    // number and stays unticked.
    server.setHandler(16, 5, [](const QVariantMap&) {
        return sandbox::SandboxServer::listContext(
            {QVariantMap{{"uid", 501}, {"real_name", "甲"}, {"study_num", ""}},
             QVariantMap{{"uid", 502}, {"real_name", "乙"}},
             QVariantMap{{"uid", 503}, {"real_name", "丙"}, {"study_num", "S3"}}});
    });
    GrowthClassChooserScreen* vc = openChooser();
    GrowthClassTileView* tile = vc->tiles().first();
    // Opens the tile's student list and waits for its three buttons. It gives null when another
    // screen is on top, so callers assert the result before using it.
    auto openStudents = [this, vc, tile] {
        vc->process_classView(tile, 0);
        auto* students = qobject_cast<GrowthStudentChooserScreen*>(nav->topViewController());
        EXPECT_TRUE(students && waitUntil([students] {
                        return students->studentButtons().size() == 3 && requestsIdle();
                    }));
        return students;
    };
    GrowthStudentChooserScreen* first = openStudents();
    ASSERT_TRUE(first);
    for (CheckItemButton* b : first->studentButtons()) {
        if (b->name() != QStringLiteral("丙")) {
            first->selectedStudent(b);
        }
    }
    first->didFinish();
    ASSERT_TRUE(waitUntil([this, vc] { return nav->topViewController() == vc; }));
    ASSERT_TRUE(tile->numberLabel());
    // Two ticked of three listed: 甲 and 乙.
    EXPECT_EQ(tile->numberLabel()->text(), "2/3");

    GrowthStudentChooserScreen* again = openStudents();
    ASSERT_TRUE(again);
    // The number alone could not tell 甲 from 乙, so the ticks must come back by something else.
    EXPECT_EQ(again->selectedStudentArray().size(), 2);
    again->didFinish();
    ASSERT_TRUE(waitUntil([this, vc] { return nav->topViewController() == vc; }));
    // Finishing again without a change must neither drop nor double the two students.
    EXPECT_EQ(vc->selectStudents().entries.first().selectStudents.size(), 2);
}

} // namespace
