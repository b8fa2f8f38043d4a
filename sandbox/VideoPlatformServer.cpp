/*
 * Plays the server side of a video platform's HTTP-style protocol: login, heartbeat and logout
 * requests arrive one after another on a connection that stays open. start() has the listener run
 * serve() on a thread for each connection; serve() takes headers from readHeader(), picks the
 * command and replies through answer(). Account data is shared under accountMutex_. stop_ ends the
 * whole server, while a change of generation_ ends just the connections open at the time.
 */
#include "sandbox/VideoPlatformServer.h"

#include "sandbox/SandboxLog.h"
#include "sandbox/SocketIo.h"

#include <QList>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace sandbox
{

namespace
{

constexpr int kVideoIdleMs = 60000;
constexpr int kPollMs = 200;
constexpr int kHeaderLimit = 4096;

// Reads one request header (up to the blank line). False when the peer closed, the server
// stopped, or the connection was dropped.
bool readHeader(int fd, int stopFd, QByteArray& header, const std::atomic<int>& generation,
                int mine)
{
    header.clear();
    while (!header.endsWith("\r\n\r\n")) {
        // The poll below waits at most kPollMs, so a changed generation is noticed within about
        // 200 ms even on a silent connection.
        if (header.size() > kHeaderLimit || generation != mine) {
            return false;
        }
        pollfd fds[2] = {{fd, POLLIN, 0}, {stopFd, POLLIN, 0}};
        const int ready = ::poll(fds, 2, kPollMs);
        if (ready < 0 || (fds[1].revents & POLLIN)) {
            return false;
        }
        if (ready == 0) {
            continue;
        }
        // One byte at a time, so that nothing after the blank line is taken: a following request
        // stays in the socket for the next call.
        char byte = 0;
        const ssize_t n = ::recv(fd, &byte, 1, 0);
        if (n <= 0) {
            return false;
        }
        header.append(byte);
    }
    return true;
}

// Returns the first match as raw bytes, without percent-decoding. The value may itself hold an
// equals sign: "a=b=c" gives "b=c" for "a".
QByteArray queryValue(const QByteArray& query, const QByteArray& name)
{
    for (const QByteArray& pair : query.split('&')) {
        const qsizetype eq = pair.indexOf('=');
        if (eq > 0 && pair.left(eq) == name) {
            return pair.mid(eq + 1);
        }
    }
    return {};
}

} // namespace

VideoPlatformServer::~VideoPlatformServer()
{
    stop();
}

bool VideoPlatformServer::start(quint16 port)
{
    if (started_ || !stop_.isValid() || !listener_.listen(port)) {
        return false;
    }
    started_ = listener_.start(stop_.fd(), [this](int fd) { serve(fd); });
    return started_;
}

void VideoPlatformServer::stop()
{
    if (!started_) {
        return;
    }
    // Fired before join(), which would otherwise wait for threads that nothing has told to end.
    stop_.fire();
    listener_.join();
    started_ = false;
}

void VideoPlatformServer::setAccount(const QByteArray& user, const QByteArray& password)
{
    std::lock_guard<std::mutex> lock(accountMutex_);
    user_ = user;
    password_ = password;
}

void VideoPlatformServer::setLoginCode(const std::string& code)
{
    std::lock_guard<std::mutex> lock(accountMutex_);
    loginCode_ = code;
}

void VideoPlatformServer::dropConnections()
{
    // Each serve() compares this with the number it saw at its start, so open connections end and
    // later ones carry on with the new number.
    ++generation_;
}

bool VideoPlatformServer::answer(int fd, const QByteArray& command, int seq, const QByteArray& xml)
{
    const QByteArray frame = "HTTP/1.1 200 OK\r\nCommand:" + command +
                             "\r\nContent-Type:text/xml;Charset=UTF-8\r\nContent-Length:" +
                             QByteArray::number(xml.size()) + "\r\nSeq:" + QByteArray::number(seq) +
                             "\r\n\r\n" + xml;
    return SocketIo::writeAll(fd, frame.constData(), std::size_t(frame.size()), stop_.fd(),
                              kVideoIdleMs) == IoResult::Ok;
}

void VideoPlatformServer::serve(int fd)
{
    const int mine = generation_;
    QByteArray header;
    while (readHeader(fd, stop_.fd(), header, generation_, mine)) {
        // "GET /Command?query HTTP/1.0"
        const qsizetype lineEnd = header.indexOf("\r\n");
        const QByteArray line = header.left(lineEnd);
        if (!line.startsWith("GET /")) {
            continue;
        }
        // For "GET /Heart?User=a HTTP/1.0" the search starts after the slash, the target is
        // "Heart?User=a" and the command "Heart".
        const qsizetype space = line.indexOf(' ', 5);
        const QByteArray target = line.mid(5, space < 0 ? -1 : space - 5);
        const qsizetype question = target.indexOf('?');
        const QByteArray command = question < 0 ? target : target.left(question);
        const QByteArray query = question < 0 ? QByteArray() : target.mid(question + 1);
        int seq = 0;
        const qsizetype seqAt = header.indexOf("\r\nSeq:");
        if (seqAt >= 0) {
            const qsizetype end = header.indexOf("\r\n", seqAt + 6);
            // Six is the length of the searched text with its line break, which ties the match to
            // the start of a line. A number that does not parse becomes 0.
            seq = header.mid(seqAt + 6, end - seqAt - 6).trimmed().toInt();
        }
        const QByteArray user = queryValue(query, "User");
        if (command == "UserLoginReq") {
            QByteArray xml;
            {
                // Held only while the reply is built; sending comes after the release, so that a
                // slow client cannot hold up setAccount() or other logins.
                std::lock_guard<std::mutex> lock(accountMutex_);
                const bool known = user == user_ && queryValue(query, "Password") == password_;
                const std::string code = known ? loginCode_ : std::string("401");
                xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Message><result code=\"" +
                      QByteArray::fromStdString(code) + "\"/>";
                if (code == "0") {
                    xml += "<DomainID>1001</DomainID><AreaID>3205</AreaID>";
                }
                xml += "</Message>";
            }
            ++logins_;
            qCInfo(lcSandbox).noquote() << "video: login of" << user.toHex() << "seq" << seq;
            answer(fd, command, seq, xml);
        } else if (command == "Heart") {
            ++heartbeats_;
            // Read once, so that the log line and the behaviour agree even if the flag changes
            // meanwhile.
            const bool answering = answerHeartbeats_;
            qCInfo(lcSandbox).noquote()
                << "video: heartbeat seq" << seq << (answering ? "answered" : "not answered");
            if (answering) {
                answer(fd, command, seq, QByteArray());
            }
        } else if (command == "UserLogoutReq") {
            ++logouts_;
            qCInfo(lcSandbox).noquote() << "video: logout of" << user.toHex();
        }
    }
}

} // namespace sandbox
