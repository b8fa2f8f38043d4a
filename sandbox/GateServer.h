#pragma once
// The gate: answers each 7-byte query with the work server's address, gzip'd in a frame, and
// keeps the connection open for further queries until the client closes it.
#include "sandbox/TcpListener.h"

namespace sandbox
{

class SandboxState;

class GateServer
{
public:
    explicit GateServer(SandboxState& state) : state_(state) {}

    bool listen(quint16 port) { return listener_.listen(port); }
    quint16 port() const { return listener_.port(); }
    bool start(int stopFd, quint16 workPort);
    void join() { listener_.join(); }

    // {"ip":"127.0.0.1","port":N}, exactly so: clients search it by substrings.
    static QByteArray replyText(quint16 workPort);

private:
    void serve(int fd);

    SandboxState& state_;
    TcpListener listener_;
    int stopFd_ = -1;
    quint16 workPort_ = 0;
};

} // namespace sandbox
