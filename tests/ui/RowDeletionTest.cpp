// A list row's deletion without a window, against a recording presenter and writes the test
// answers: a second press while one deletion is in flight sends nothing, and each outcome
// does what the list needs (the row goes, stays, or the lists are told to load again).
#include "ui/RowDeletion.h"
#include "net/OpenExchange.h"
#include "net/RequestCapture.h"
#include "platform/Dispatch.h"
#include "session/BaseUser.h"
#include "support/RecordingPresenter.h"
#include "support/TestSupport.h"
#include "write/UnsettledWrites.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <utility>

using testsupport::processEventsFor;
using testsupport::RecordingPresenter;

namespace
{

class RowDeletionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        presenter = RecordingPresenter::install();
        BaseUser::shareInstance().setIsFreeExperience(false);
        list = std::make_unique<QObject>();
        deletion = new RowDeletion(
            list.get(), nullptr, QStringLiteral("row"),
            [this](const QString& id, WriteBlock done) {
                // Asked what it would send: this fake sends nothing through the request layer.
                if (RequestCapture::isCapturing()) {
                    return;
                }
                sent << id;
                exchanges << OpenExchange::enlist();
                pending << std::move(done);
            },
            [this](const QString& id) { removed << id; });
        UnsettledWrites::observe(list.get(), [this] { ++refreshes; });
    }

    void TearDown() override
    {
        for (const std::shared_ptr<OpenExchange>& exchange : std::as_const(exchanges)) {
            if (exchange) {
                exchange->markEnded(false);
            }
        }
        list.reset();
        pending.clear(); // writes never answered end here, unheard
        processEventsFor(20);
        RecordingPresenter::uninstall();
    }

    // Answers the oldest deletion still waiting, later as a reply would come, and ends its
    // exchange.
    void answer(const WriteResult& result)
    {
        ASSERT_FALSE(pending.isEmpty());
        WriteBlock done = pending.takeFirst();
        const std::shared_ptr<OpenExchange> exchange = exchanges.takeFirst();
        dispatchMain([done, result] { done(result); });
        if (exchange) {
            exchange->markEnded(result.outcome != WriteOutcome::Uncertain);
        }
        processEventsFor(10);
    }

    // The oldest deletion's answer is lost while its exchange is kept for a late answer: its
    // block and exchange, for the test to answer and end.
    std::pair<WriteBlock, std::shared_ptr<OpenExchange>> keepOpen()
    {
        WriteBlock done = pending.takeFirst();
        const std::shared_ptr<OpenExchange> exchange = exchanges.takeFirst();
        exchange->markKept();
        dispatchMain([done] { done(WriteResult::uncertain()); });
        processEventsFor(10);
        return {done, exchange};
    }

    std::shared_ptr<RecordingPresenter> presenter;
    std::unique_ptr<QObject> list;
    RowDeletion* deletion = nullptr;
    QStringList sent;
    QList<WriteBlock> pending;
    QList<std::shared_ptr<OpenExchange>> exchanges; // each deletion's, as the request layer keeps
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

// A deletion whose answer was lost while the service still holds it: the row pressed again sends
// nothing more and waits under the send's sign for that deletion's end, then tells its outcome;
// another row goes at once; a late answer that comes while nobody waits removes its own row.
TEST_F(RowDeletionTest, ARowPressedAgainWhileItsDeletionIsOpenWaitsForItsOutcome)
{
    struct Case {
        const char* name;
        std::optional<WriteResult> late; // none: the exchange ends without an answer
        bool removed;
        QString told;
    };
    const Case cases[] = {
        {"deleted late", WriteResult::done(QStringLiteral("删除成功")), true, "删除成功"},
        {"refused late", WriteResult::refused(QStringLiteral("删除失败")), false, "删除失败"},
        {"never answered", std::nullopt, false, WriteFlow::unknownOutcomeText()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sent.clear();
        removed.clear();
        exchanges.clear();
        deletion->remove(QStringLiteral("5"));
        ASSERT_EQ(exchanges.size(), 1);
        ASSERT_TRUE(exchanges.first()) << "the deletion's request is followed";
        const auto [first, exchange] = keepOpen();
        presenter->removeAll();

        deletion->remove(QStringLiteral("5"));
        processEventsFor(10);
        EXPECT_EQ(sent.size(), 1) << "nothing more is sent";
        EXPECT_TRUE(deletion->flow().isWaitingForEarlierWrite());
        EXPECT_EQ(presenter->indicatorCount(), 1);
        if (c.late) {
            first(*c.late);
        }
        exchange->markEnded(c.late.has_value());
        ASSERT_TRUE(testsupport::waitUntil([this] { return !deletion->flow().isInFlight(); }));
        EXPECT_TRUE(testsupport::waitUntil([this] { return presenter->indicatorCount() == 0; }));
        EXPECT_EQ(!removed.isEmpty(), c.removed);
        EXPECT_TRUE(presenter->alertTexts().contains(c.told))
            << presenter->alertTexts().join('|').toStdString();
        presenter->removeAll();
    }

    // Another row's deletion does not wait; the first row's late answer removes that row.
    removed.clear();
    sent.clear();
    exchanges.clear();
    deletion->remove(QStringLiteral("1"));
    const auto [first, exchange] = keepOpen();
    deletion->remove(QStringLiteral("2"));
    EXPECT_EQ(sent, (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
    first(WriteResult::done());
    processEventsFor(10);
    EXPECT_EQ(removed, QStringList{QStringLiteral("1")});
    answer(WriteResult::done());
    exchange->markEnded(true);
    EXPECT_EQ(removed, (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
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
