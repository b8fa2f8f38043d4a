/*
 * Checks that an operation queue keeps to its limit of parallel operations and also reaches it,
 * and what cancelling does to running, queued and finished operations. Counters shared with the
 * blocks are atomic, because the blocks run on the queue's threads while the test thread watches.
 * Final values are read only after waitUntilAllOperationsAreFinished returns.
 */
#include "platform/OperationQueue.h"
#include "support/TestSupport.h"

#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <latch>
#include <thread>

TEST(OperationQueue, RunsUpToMaxConcurrentAndCancelledQueuedOnesNeverRun)
{
    OperationQueue queue(2);
    std::atomic<int> running{0};
    std::atomic<int> peak{0};
    std::atomic<int> ran{0};
    std::latch release(1);
    std::vector<OperationPtr> ops;
    for (int i = 0; i < 6; ++i) {
        auto op = std::make_shared<Operation>([&](Operation&) {
            const int now = ++running;
            int seen = peak.load();
            // A failed exchange reloads seen, so the loop ends once another thread has stored a
            // peak of at least now: with now 1 and a stored 2, nothing is written.
            while (now > seen && !peak.compare_exchange_weak(seen, now)) {
            }
            release.wait();
            ++ran;
            --running;
        });
        ops.push_back(op);
        queue.addOperation(op);
    }
    ASSERT_TRUE(testsupport::waitUntil([&] { return running.load() == 2; }));
    // The latch is still closed here, so both places in the queue are taken and four operations
    // wait. Released before the cancel, a finishing block could let a queued one start, and ran
    // could pass 2.
    queue.cancelAllOperations();
    release.count_down();
    queue.waitUntilAllOperationsAreFinished();
    EXPECT_EQ(peak.load(), 2);
    EXPECT_EQ(ran.load(), 2); // the two already running finish; the four queued never start
    for (const auto& op : ops) {
        EXPECT_TRUE(op->isFinished());
        EXPECT_TRUE(op->isCancelled());
    }
    EXPECT_EQ(queue.operationCount(), 0);
}

TEST(OperationQueue, CancelAfterFinishLeavesFlagClear)
{
    OperationQueue queue(1);
    auto op = std::make_shared<Operation>([](Operation&) {});
    queue.addOperation(op);
    queue.waitUntilAllOperationsAreFinished();
    op->cancel();
    EXPECT_FALSE(op->isCancelled());
}

TEST(OperationQueue, ABurstAfterAnEarlierOperationStillRunsInParallel)
{
    OperationQueue queue(4);
    queue.addOperationWithBlock([] {});
    queue.waitUntilAllOperationsAreFinished(); // leaves one idle worker behind

    std::atomic<int> running{0};
    std::atomic<int> peak{0};
    for (int i = 0; i < 4; ++i) {
        queue.addOperationWithBlock([&] {
            const int now = ++running;
            int seen = peak.load();
            while (now > seen && !peak.compare_exchange_weak(seen, now)) {
            }
            // Stay busy until all four run together, or give up after a while.
            for (int spins = 0; spins < 3000 && peak.load() < 4; ++spins) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            --running;
        });
    }
    queue.waitUntilAllOperationsAreFinished();
    EXPECT_EQ(peak.load(), 4);
}
