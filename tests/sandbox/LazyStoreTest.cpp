// A feature's store is made by the first request that reaches it, once, however many handlers
// ask for it at the same moment, and every copy of the handle sees that one store.
#include "sandbox/handlers/LazyStore.h"

#include <atomic>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

using sandbox::LazyStore;

namespace
{

struct Counter {
    int value = 0;
};

TEST(LazyStoreTest, MadeOnceOnFirstUseAndSharedByCopies)
{
    int made = 0;
    const LazyStore<Counter> store([&made] {
        ++made;
        return std::make_shared<Counter>();
    });
    const LazyStore<Counter> copy = store; // as each handler of a table captures it
    EXPECT_EQ(made, 0);

    copy->value = 7;
    EXPECT_EQ(made, 1);
    EXPECT_EQ(store->value, 7);
    EXPECT_EQ(&*store, &copy.get());
    EXPECT_EQ(made, 1);
}

TEST(LazyStoreTest, HandlersAskingAtOnceShareOneStore)
{
    std::atomic<int> made{0};
    const LazyStore<Counter> store([&made] {
        ++made;
        // Slow to make, so that the other threads arrive while it is being made.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        return std::make_shared<Counter>();
    });
    constexpr int kThreads = 8;
    std::atomic<bool> go{false};
    std::vector<Counter*> seen(kThreads, nullptr);
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i) {
        threads.emplace_back([&, i, copy = store] {
            while (!go.load()) {
                std::this_thread::yield();
            }
            seen[i] = &copy.get();
        });
    }
    go.store(true);
    for (std::thread& t : threads) {
        t.join();
    }
    EXPECT_EQ(made.load(), 1);
    for (Counter* s : seen) {
        EXPECT_EQ(s, &store.get());
    }
}

} // namespace
