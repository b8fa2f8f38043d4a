#pragma once
// What the sandbox's threads share: the handlers per command pair, the scripted replies
// waiting to be used, and the records of what clients sent. Every member is thread-safe.
#include "sandbox/SandboxServer.h"

#include <QHash>
#include <QPair>
#include <deque>
#include <mutex>
#include <optional>

namespace sandbox
{

// One scripted answer of the work server: a reply text, or a misbehaviour.
struct ScriptedReply {
    bool misbehaves = false;
    QByteArray text;                                      // when it does not misbehave
    Misbehaviour misbehaviour = Misbehaviour::CloseEarly; // when it does
};

struct ScriptedGateReply {
    QByteArray text;
    bool wrongMarkers = false;
};

class SandboxState
{
public:
    void setHandler(int command, int command2, SandboxServer::Handler handler);
    SandboxServer::Handler handler(int command, int command2) const; // empty when none

    void setReplyObserver(SandboxServer::ReplyObserver observer);
    // Tells the observer, if any, that the reply to request is about to be written.
    void replyWriting(const QVariantMap& request) const;

    void queueReply(ScriptedReply reply);
    std::optional<ScriptedReply> takeReply();
    void queueGateReply(ScriptedGateReply reply);
    std::optional<ScriptedGateReply> takeGateReply();

    // "http://host:port" of the running HTTP side, for handlers whose replies name pictures.
    void setWebBase(const QString& base);
    QString webBase() const;

    void recordRequest(RecordedRequest request);
    void recordGateQuery(const QByteArray& query);
    void recordKeyTypeFaults(const QStringList& faults);
    QList<RecordedRequest> requests() const;
    QList<QByteArray> gateQueries() const;
    QStringList keyTypeFaults() const;
    void clearRecords();

private:
    mutable std::mutex mutex_;
    QHash<QPair<int, int>, SandboxServer::Handler> handlers_;
    SandboxServer::ReplyObserver replyObserver_;
    std::deque<ScriptedReply> replies_;
    std::deque<ScriptedGateReply> gateReplies_;
    QList<RecordedRequest> requests_;
    QList<QByteArray> gateQueries_;
    QStringList keyTypeFaults_;
    QString webBase_;
};

} // namespace sandbox
