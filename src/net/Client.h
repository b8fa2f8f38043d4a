#pragma once
// The request layer's shared state: one operation queue for every request and the list of
// request operations added to it and not yet finished.
#include "net/ClientOperation.h"
#include "net/LateReplyListener.h"
#include "net/OpenExchange.h"
#include "platform/OperationQueue.h"

#include <QList>
#include <QObject>
#include <memory>
#include <mutex>

class RequestCapture;

class Client
{
public:
    // Created on first use (thread-safe) and kept for the process.
    static Client& shareInstance();
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;

    // As many operations run at once as the machine has processors, and never fewer than 8.
    OperationQueue& operationQueue() { return m_queue; }

    // A copy of the list of request operations added and not yet finished.
    QList<ClientOperationPtr> usedOperations() const;

    // The layer's one lock: held while listing an operation and queueing it, while unlisting
    // it, while cancelling all, and while a memory warning empties the list.
    std::recursive_mutex& layerLock() const { return m_lock; }

    // Callers hold layerLock().
    void appendUsedOperation(const ClientOperationPtr& op);
    void removeUsedOperation(const Operation* op);
    QList<ClientOperationPtr> takeUsedOperations();

    // Where the exchanges of writes go on waiting once their reply wait ran out.
    LateReplyListener& lateReplies() { return m_lateReplies; }

    // The innermost scope of writes being sent (main thread only; see OpenExchange::Scope).
    OpenExchange::Scope* writeScope() const { return m_writeScope; }
    void setWriteScope(OpenExchange::Scope* scope) { m_writeScope = scope; }

    // The capture standing (main thread only; see RequestCapture).
    RequestCapture* requestCapture() const { return m_requestCapture; }
    void setRequestCapture(RequestCapture* capture) { m_requestCapture = capture; }

    // What a layer above keeps for the process beside the request layer's own state, made by
    // that layer on first use: the journal of presses (write/PressJournal). Main thread only.
    class Extension
    {
    public:
        virtual ~Extension() = default;
    };
    template <class T> class ExtensionOf : public Extension
    {
    public:
        T value;
    };
    std::unique_ptr<Extension>& pressJournalSlot() { return m_pressJournal; }

private:
    Client();
    mutable std::recursive_mutex m_lock;
    QList<ClientOperationPtr> m_usedOperations;
    OperationQueue m_queue;
    LateReplyListener m_lateReplies;
    OpenExchange::Scope* m_writeScope = nullptr;
    RequestCapture* m_requestCapture = nullptr;
    std::unique_ptr<Extension> m_pressJournal;
    QObject m_observerAnchor;
};
