/*
 * Runs operations on threads started on demand up to the limit and joined in the destructor.
 * addOperation() queues and wakes a worker; workerLoop() moves each operation from m_pending to
 * m_running, runs it unlocked, then removes it. One mutex guards both lists, the idle count and
 * the stop flag.
 */
#include "platform/OperationQueue.h"

#include <algorithm>

OperationQueue::OperationQueue(int maxConcurrentOperationCount)
    : m_maxConcurrent(std::max(1, maxConcurrentOperationCount))
{
}

OperationQueue::~OperationQueue()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
        for (auto& op : m_pending) {
            op->cancel();
        }
        m_pending.clear();
    }
    m_wake.notify_all();
    // Joined without the lock, since a worker takes it again after its operation. An operation
    // already running is waited for, not cancelled.
    for (auto& t : m_workers) {
        t.join();
    }
}

void OperationQueue::addOperation(OperationPtr op)
{
    if (!op) {
        return;
    }
    std::lock_guard lock(m_mutex);
    if (m_stopping) {
        return;
    }
    m_pending.push_back(std::move(op));
    // Idle workers only stop counting as idle once they wake, so compare with what waits:
    // a burst of operations must not all fall to the one worker that happens to be idle.
    if (static_cast<int>(m_pending.size()) > m_idleWorkers &&
        static_cast<int>(m_workers.size()) < m_maxConcurrent) {
        // With one idle worker and two operations waiting, 2 > 1 starts a second thread if the
        // limit allows.
        m_workers.emplace_back([this] { workerLoop(); });
    }
    m_wake.notify_one();
}

void OperationQueue::addOperationWithBlock(std::function<void()> block)
{
    addOperation(std::make_shared<Operation>([block = std::move(block)](Operation&) { block(); }));
}

void OperationQueue::cancelAllOperations()
{
    cancelOperations([](const Operation&) { return true; });
}

void OperationQueue::cancelOperations(const std::function<bool(const Operation&)>& which)
{
    std::deque<OperationPtr> dropped;
    {
        std::lock_guard lock(m_mutex);
        std::deque<OperationPtr> kept;
        // The predicate runs under the lock, so it must not call back into this queue.
        for (auto& op : m_pending) {
            (which(*op) ? dropped : kept).push_back(std::move(op));
        }
        m_pending.swap(kept);
        for (auto& op : m_running) {
            if (which(*op)) {
                op->cancel();
            }
        }
    }
    for (auto& op : dropped) {
        op->cancel();
        op->start(); // a cancelled operation only marks itself finished
    }
    // Dropping the last queued operation can empty the queue with no worker left to tell the
    // waiters.
    m_idle.notify_all();
}

int OperationQueue::operationCount() const
{
    std::lock_guard lock(m_mutex);
    return static_cast<int>(m_pending.size() + m_running.size());
}

void OperationQueue::waitUntilAllOperationsAreFinished()
{
    std::unique_lock lock(m_mutex);
    // Called from an operation of this queue, this would never return, as that operation is still
    // in m_running.
    m_idle.wait(lock, [this] { return m_pending.empty() && m_running.empty(); });
}

void OperationQueue::workerLoop()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        ++m_idleWorkers;
        m_wake.wait(lock, [this] { return m_stopping || !m_pending.empty(); });
        --m_idleWorkers;
        if (m_stopping) {
            return;
        }
        OperationPtr op = std::move(m_pending.front());
        m_pending.pop_front();
        // Listed before the lock is released, so operationCount() and the waiters never miss an
        // operation between the two lists.
        m_running.push_back(op);
        lock.unlock();
        op->start();
        lock.lock();
        m_running.erase(std::find(m_running.begin(), m_running.end(), op));
        if (m_pending.empty() && m_running.empty()) {
            m_idle.notify_all();
        }
    }
}
