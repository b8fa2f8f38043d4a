#pragma once
// The local service: a gate server that names the work server, and a work server that
// answers one type-1 request per connection from handlers registered per command pair.
// Runs on its own threads, so a test's main thread may block or spin its event loop freely.
// A scripted mode queues replies and misbehaviours that are used, in order, before handlers.
#include "sandbox/HttpServer.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariantMap>
#include <functional>
#include <memory>

namespace sandbox
{

class SandboxClock;

// What the work server does with the next request instead of answering it normally.
enum class Misbehaviour {
    CloseEarly,      // accept, read the request, close without a reply
    Stall,           // accept, read the request, never answer (until stop())
    WrongMarkers,    // a reply frame starting with other bytes than 0x55 0xAA
    ZeroLength,      // a header announcing a body of 0 bytes
    OversizedLength, // a header announcing a body beyond the client's 16 MiB reply bound
    SplitReply,      // a normal reply sent in many small pieces with pauses between them
    TruncatedGzip,   // a gzip body cut short
    CorruptGzip,     // a body that is not gzip at all
    OverlongGzip,    // a body that inflates to more than the client's 16 MiB bound
    Drip,            // a normal reply one byte at a time, 20 ms apart: never silent for long
};

struct RecordedRequest {
    QByteArray frame; // the whole frame as received (header + gzip body)
    QByteArray text;  // the decompressed request text
    QVariantMap json; // its parse (empty when it is not a JSON object)
};

class SandboxServer
{
public:
    // Returns the reply "context" for a request; the server sends
    // {"command": c, "command2": c2, "context": <context as JSON text>}. Handlers run on the
    // server's connection threads, possibly several at once.
    using Handler = std::function<QVariantMap(const QVariantMap& request)>;
    // Hears each reply of the work server once its frame is built and compressed, just before
    // the frame is written, with the request it answers; on the connection thread. Benches
    // start the client's clock there, so that the service's own encoding is not counted.
    using ReplyObserver = std::function<void(const QVariantMap& request)>;

    SandboxServer();
    ~SandboxServer();
    SandboxServer(const SandboxServer&) = delete;
    SandboxServer& operator=(const SandboxServer&) = delete;

    // Listens on 127.0.0.1 (ports 0 = free ports); false when a port cannot be bound.
    bool start(quint16 gatePort = 0, quint16 workPort = 0, quint16 httpPort = 0);
    void stop();
    quint16 gatePort() const;
    quint16 workPort() const;
    // The web host and version-check host (uploads, stored files, version reply).
    quint16 httpPort() const;

    // Installs or replaces the handler of one pair. The service's own pairs come from the
    // feature tables (HandlerRegistry), which refuse a pair registered twice; tests use this to
    // script one pair over them.
    void setHandler(int command, int command2, Handler handler);
    // The handler a pair has now (empty when none), so that a test can wrap it.
    Handler handler(int command, int command2) const;

    // The configuration is broken (e.g. two handler tables claim one pair): start() fails from
    // now on, logging the reason, and a running server stops.
    void refuseToStart(const QString& reason);

    // Some replies carry a list as their context; a handler answers with one by returning
    // listContext(list).
    static QVariantMap listContext(const QVariantList& list)
    {
        return {{QString::fromLatin1(kListContextKey), list}};
    }
    static constexpr const char* kListContextKey = "sandbox.listContext";
    // Others carry a bare text (a count, say) that is no JSON object: textContext(text).
    static QVariantMap textContext(const QString& text)
    {
        return {{QString::fromLatin1(kTextContextKey), text}};
    }
    static constexpr const char* kTextContextKey = "sandbox.textContext";
    // A handler's request carries the HTTP side's "http://host:port" under this key, so that
    // replies can name pictures the sandbox serves.
    static constexpr const char* kWebBaseKey = "sandbox.webBase";
    // A handler that answers {kNoReplyKey: true} makes the work server close the connection
    // without a reply, so the client sees the request fail (a service that drops a request).
    static QVariantMap noReply() { return {{QString::fromLatin1(kNoReplyKey), true}}; }
    static constexpr const char* kNoReplyKey = "sandbox.noReply";

    // Replaces the observer (empty: none).
    void setReplyObserver(ReplyObserver observer);

    // Scripted mode: each queued item answers exactly one request, in queue order.
    void queueReplyText(const QByteArray& replyText); // sent as the gzip body of a normal frame
    void queueMisbehaviour(Misbehaviour m);
    // Gate misbehaviour: the next gate query is answered with this raw text (gzip'd) instead
    // of {"ip":"127.0.0.1","port":N}; with wrongMarkers the frame starts with bad marker bytes.
    void queueGateReplyText(const QByteArray& text, bool wrongMarkers = false);

    QList<RecordedRequest> receivedRequests() const;
    QList<QByteArray> receivedGateQueries() const; // raw bytes of each gate query
    // The keys of received requests that had the wrong type for their pair (see KeyTypes.h);
    // each such request was refused.
    QStringList keyTypeFaults() const;
    void clearRecords();

    // The clock of the seed handlers installed into this server (registerSeedHandlers): a
    // test pins it where what it checks depends on the time of day.
    std::shared_ptr<SandboxClock> clock() const;

    // Where the avatar uploaded last for the user lies on the HTTP side ("/files/avatar/..."),
    // empty when none was.
    QByteArray avatarPath(qint64 uid) const;
    // Whether the user has granted the account authorization on the HTTP side's page.
    bool isAuthorized(qint64 uid) const;

    // The version-check reply; an empty map restores the default ("version" "1.0.0.0").
    void setVersionReply(const QVariantMap& reply);
    QList<RecordedHttpRequest> receivedHttpRequests() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace sandbox
