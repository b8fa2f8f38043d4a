#pragma once
// The work server: one type-1 request frame per connection, answered from the scripted queue,
// else the handler of its command pair, else a "no handler" reply; then the connection closes.
#include "sandbox/SandboxServer.h"
#include "sandbox/TcpListener.h"

namespace sandbox
{

class SandboxState;

class WorkServer
{
public:
    // The largest reply body or text the service's clients accept: misbehaviours that test it
    // go just beyond.
    static constexpr int kClientReplyBound = 16 * 1024 * 1024;
    // Requests are refused above this, announced or inflated, so a bad client cannot make us
    // allocate without bound.
    static constexpr quint32 kMaxRequestSize = 16 * 1024 * 1024;

    explicit WorkServer(SandboxState& state) : state_(state) {}

    bool listen(quint16 port) { return listener_.listen(port); }
    quint16 port() const { return listener_.port(); }
    bool start(int stopFd);
    void join() { listener_.join(); }

    // The reply text the handlers give for a request (no scripting involved); empty when the
    // handler drops the request.
    QByteArray normalReplyText(const QVariantMap& request) const;

private:
    void serve(int fd);
    void answer(int fd, const QVariantMap& request);
    void misbehave(int fd, Misbehaviour m, const QByteArray& normalText);
    bool send(int fd, const QByteArray& bytes);
    bool sendInPieces(int fd, const QByteArray& bytes, int pieceSize, int gapMs);

    SandboxState& state_;
    TcpListener listener_;
    int stopFd_ = -1;
};

} // namespace sandbox
