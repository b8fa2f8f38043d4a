/*
 * Holds the data shared by the server threads and the test thread behind a single mutex. Values
 * are moved or copied in and handed out as copies, so callers work on their own snapshot once the
 * lock is released. The mutex is not recursive: no method here calls another one, or any handler
 * or observer, while holding it.
 */
#include "sandbox/SandboxState.h"

#include "sandbox/RecordWindow.h"

namespace sandbox
{

void SandboxState::setHandler(int command, int command2, SandboxServer::Handler handler)
{
    std::lock_guard lock(mutex_);
    // An empty handler removes the pair, so handler() gives the same empty result as for a pair
    // never set.
    if (handler) {
        handlers_.insert({command, command2}, std::move(handler));
    } else {
        handlers_.remove({command, command2});
    }
}

SandboxServer::Handler SandboxState::handler(int command, int command2) const
{
    std::lock_guard lock(mutex_);
    // The copy lets the caller run the handler without the lock, so a slow handler blocks nobody
    // and may itself call setHandler().
    return handlers_.value({command, command2});
}

void SandboxState::setReplyObserver(SandboxServer::ReplyObserver observer)
{
    std::lock_guard lock(mutex_);
    replyObserver_ = std::move(observer);
}

void SandboxState::replyWriting(const QVariantMap& request) const
{
    SandboxServer::ReplyObserver observer;
    {
        std::lock_guard lock(mutex_);
        observer = replyObserver_;
    }
    // Called outside the lock: an observer may ask the server for its records.
    if (observer) {
        observer(request);
    }
}

void SandboxState::queueReply(ScriptedReply reply)
{
    std::lock_guard lock(mutex_);
    replies_.push_back(std::move(reply));
}

std::optional<ScriptedReply> SandboxState::takeReply()
{
    std::lock_guard lock(mutex_);
    // nullopt means nothing is scripted. Taking and removing happen under one lock, so two
    // connections cannot get the same item.
    if (replies_.empty()) {
        return std::nullopt;
    }
    ScriptedReply r = std::move(replies_.front());
    replies_.pop_front();
    return r;
}

void SandboxState::queueGateReply(ScriptedGateReply reply)
{
    std::lock_guard lock(mutex_);
    gateReplies_.push_back(std::move(reply));
}

std::optional<ScriptedGateReply> SandboxState::takeGateReply()
{
    std::lock_guard lock(mutex_);
    if (gateReplies_.empty()) {
        return std::nullopt;
    }
    ScriptedGateReply r = std::move(gateReplies_.front());
    gateReplies_.pop_front();
    return r;
}

void SandboxState::recordRequest(RecordedRequest request)
{
    std::lock_guard lock(mutex_);
    appendToWindow(requests_, std::move(request));
}

void SandboxState::recordGateQuery(const QByteArray& query)
{
    std::lock_guard lock(mutex_);
    appendToWindow(gateQueries_, query);
}

void SandboxState::recordKeyTypeFaults(const QStringList& faults)
{
    // One lock spans the whole list, so faults reported together stay together in the record.
    std::lock_guard lock(mutex_);
    for (const QString& fault : faults) {
        appendToWindow(keyTypeFaults_, fault);
    }
}

QStringList SandboxState::keyTypeFaults() const
{
    std::lock_guard lock(mutex_);
    return keyTypeFaults_;
}

QList<RecordedRequest> SandboxState::requests() const
{
    std::lock_guard lock(mutex_);
    return requests_;
}

QList<QByteArray> SandboxState::gateQueries() const
{
    std::lock_guard lock(mutex_);
    return gateQueries_;
}

void SandboxState::clearRecords()
{
    // Only the three records go, in one step; handlers, observer, queued replies and web base
    // stay.
    std::lock_guard lock(mutex_);
    requests_.clear();
    gateQueries_.clear();
    keyTypeFaults_.clear();
}

} // namespace sandbox

namespace sandbox
{

void SandboxState::setWebBase(const QString& base)
{
    std::lock_guard lock(mutex_);
    webBase_ = base;
}

QString SandboxState::webBase() const
{
    std::lock_guard lock(mutex_);
    return webBase_;
}

} // namespace sandbox
