#pragma once
// The sandbox's video platform server: answers "UserLoginReq" with a domain and an area id (or a
// refusal code), answers "Heart" with the request's Seq unless told to stay silent, and notes
// "UserLogoutReq". Its log shows each login, heartbeat and logout.
#include "sandbox/StopSignal.h"
#include "sandbox/TcpListener.h"

#include <QByteArray>
#include <atomic>
#include <mutex>
#include <string>

namespace sandbox
{

class VideoPlatformServer
{
public:
    VideoPlatformServer() = default;
    ~VideoPlatformServer();
    VideoPlatformServer(const VideoPlatformServer&) = delete;
    VideoPlatformServer& operator=(const VideoPlatformServer&) = delete;

    // Listens on 127.0.0.1:port (0 = a free port); false when it cannot.
    bool start(quint16 port = 0);
    void stop();
    quint16 port() const { return listener_.port(); }

    // The one account the server knows (the user name as GB2312 bytes on the wire).
    void setAccount(const QByteArray& user, const QByteArray& password);
    // The login answer's code for every login from now on; "0" accepts.
    void setLoginCode(const std::string& code);
    // With false, heartbeats get no answer: the client then gives the connection up and
    // reconnects.
    void setAnswerHeartbeats(bool answer) { answerHeartbeats_ = answer; }
    // Closes every open connection (as a server restart would).
    void dropConnections();

    int logins() const { return logins_; }
    int heartbeats() const { return heartbeats_; }
    int logouts() const { return logouts_; }

private:
    void serve(int fd);
    bool answer(int fd, const QByteArray& command, int seq, const QByteArray& xml);

    StopSignal stop_;
    TcpListener listener_;
    bool started_ = false;
    std::mutex accountMutex_;
    QByteArray user_ = "12";
    QByteArray password_ = "12";
    std::string loginCode_ = "0";
    std::atomic<bool> answerHeartbeats_{true};
    std::atomic<int> generation_{0};
    std::atomic<int> logins_{0};
    std::atomic<int> heartbeats_{0};
    std::atomic<int> logouts_{0};
};

} // namespace sandbox
