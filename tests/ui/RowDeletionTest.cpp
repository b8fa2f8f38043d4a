// A list row's deletion without a window, against a recording presenter and writes the test
// answers: a second press while one deletion is in flight sends nothing, and each outcome
// does what the list needs (the row goes, stays, or the lists are told to load again).
#include "ui/RowDeletion.h"
#include "platform/Dispatch.h"
#include "session/BaseUser.h"
#include "support/RecordingPresenter.h"
#include "support/TestSupport.h"
#include "write/UnsettledWrites.h"

#include <gtest/gtest.h>

#include <memory>

using testsupport::processEventsFor;
using testsupport::RecordingPresenter;

namespace
{

class RowDeletionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RecordingPresenter::install();
        BaseUser::shareInstance().setIsFreeExperience(false);
        list = std::make_unique<QObject>();
        deletion = new RowDeletion(
            list.get(), nullptr,
            [this](const QString& id, WriteBlock done) {
                sent << id;
                pending << std::move(done);
            },
            [this](const QString& id) { removed << id; });
        UnsettledWrites::observe(list.get(), [this] { ++refreshes; });
    }

    void TearDown() override
    {
        list.reset();
        pending.clear(); // writes never answered end here, unheard
        processEventsFor(20);
        RecordingPresenter::uninstall();
    }

    // Answers the oldest deletion still waiting, later as a reply would come.
    void answer(const WriteResult& result)
    {
        ASSERT_FALSE(pending.isEmpty());
        WriteBlock done = pending.takeFirst();
        dispatchMain([done, result] { done(result); });
        processEventsFor(10);
    }

    std::unique_ptr<QObject> list;
    RowDeletion* deletion = nullptr;
    QStringList sent;
    QList<WriteBlock> pending;
    QStringList removed;
    int refreshes = 0; // announced ends of writes of unknown outcome
};

TEST_F(RowDeletionTest, ASecondPressWhileOneIsInFlightSendsNothing)
{
    deletion->remove(QStringLiteral("7"));
    deletion->remove(QStringLiteral("7"));
    deletion->remove(QStringLiteral("8"));
    EXPECT_EQ(sent, QStringList{QStringLiteral("7")});
    answer(WriteResult::done());
    EXPECT_EQ(removed, QStringList{QStringLiteral("7")});
    deletion->remove(QStringLiteral("8"));
    EXPECT_EQ(sent, QStringList({QStringLiteral("7"), QStringLiteral("8")}));
}

TEST_F(RowDeletionTest, TheRowGoesOnlyWhenDoneAndTheListRefreshesWhenUncertain)
{
    struct Case {
        WriteResult result;
        bool removed;
        int refreshes;
    };
    const QList<Case> cases = {
        {WriteResult::done(), true, 0},
        {WriteResult::refused(QStringLiteral("删除失败")), false, 0},
        {WriteResult::uncertain(), false, 1},
    };
    for (const Case& c : cases) {
        removed.clear();
        refreshes = 0;
        deletion->remove(QStringLiteral("3"));
        answer(c.result);
        EXPECT_EQ(!removed.isEmpty(), c.removed);
        EXPECT_EQ(refreshes, c.refreshes);
    }
}

TEST_F(RowDeletionTest, TheDemoAccountIsRefusedBeforeAnythingIsSent)
{
    deletion->flow().refuseDemo(QStringLiteral("体验账号不支持删除"));
    BaseUser::shareInstance().setIsFreeExperience(true);
    deletion->remove(QStringLiteral("3"));
    BaseUser::shareInstance().setIsFreeExperience(false);
    EXPECT_TRUE(sent.isEmpty());
}

} // namespace
