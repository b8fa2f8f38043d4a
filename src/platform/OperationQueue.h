#pragma once
// A concurrent queue of operations on worker threads of its own; a cancelled operation that
// has not started never runs.
#include "platform/Operation.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

class OperationQueue
{
public:
    explicit OperationQueue(int maxConcurrentOperationCount = 1);
    ~OperationQueue();
    OperationQueue(const OperationQueue&) = delete;
    OperationQueue& operator=(const OperationQueue&) = delete;

    int maxConcurrentOperationCount() const { return m_maxConcurrent; }
    void addOperation(OperationPtr op);
    void addOperationWithBlock(std::function<void()> block);
    // Cancels every queued and running operation; queued ones are dropped unrun.
    void cancelAllOperations();
    // The same for the operations `which` picks; the others stay queued or running.
    void cancelOperations(const std::function<bool(const Operation&)>& which);
    // Operations added and not yet finished.
    int operationCount() const;
    void waitUntilAllOperationsAreFinished();

private:
    void workerLoop();

    const int m_maxConcurrent;
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    std::deque<OperationPtr> m_pending;
    std::vector<OperationPtr> m_running;
    std::vector<std::thread> m_workers;
    int m_idleWorkers = 0;
    bool m_stopping = false;
};
