#pragma once
// One unit of work for an OperationQueue, with a cancel flag the work itself reads.
#include <atomic>
#include <functional>
#include <memory>

class Operation : public std::enable_shared_from_this<Operation>
{
public:
    Operation() = default;
    explicit Operation(std::function<void(Operation&)> block) : m_block(std::move(block)) {}
    virtual ~Operation() = default;
    Operation(const Operation&) = delete;
    Operation& operator=(const Operation&) = delete;

    // Sets the cancelled flag, only while the operation is neither finished nor cancelled.
    virtual void cancel();
    bool isCancelled() const { return m_cancelled.load(); }
    bool isExecuting() const { return m_executing.load(); }
    bool isFinished() const { return m_finished.load(); }

    // Called by the queue on a worker thread: runs main() unless already cancelled.
    void start();

protected:
    virtual void main();

private:
    std::function<void(Operation&)> m_block;
    std::atomic<bool> m_cancelled{false};
    std::atomic<bool> m_executing{false};
    std::atomic<bool> m_finished{false};
};

using OperationPtr = std::shared_ptr<Operation>;
