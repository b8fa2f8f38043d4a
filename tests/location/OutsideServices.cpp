/*
 * Answers the first request on each loopback connection with whatever the rule returns for its
 * path. The head is collected until its blank line, then serve() writes a whole answer and closes,
 * leaves the client waiting, or starts feed(), which runs again each time bytes have gone out.
 * m_sent has one entry per open connection; on disconnection its count passes into m_mostSent. All
 * of this runs from signals, so the test has to keep the event loop going while it waits.
 */
#include "OutsideServices.h"

#include <QTcpSocket>

namespace
{
constexpr qint64 kChunk = 64 * 1024;
}

OutsideServices::OutsideServices(Rule rule) : m_rule(std::move(rule))
{
    listen(QHostAddress::LocalHost);
    connect(this, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* socket = nextPendingConnection()) {
            m_sent.insert(socket, 0);
            struct Request {
                QByteArray head;
                bool served = false;
            };
            // Shared with the handler below because a head may arrive in several pieces and has to
            // outlast each call.
            auto request = std::make_shared<Request>();
            connect(socket, &QTcpSocket::readyRead, socket, [this, socket, request] {
                request->head.append(socket->readAll());
                if (request->served || !request->head.contains("\r\n\r\n")) {
                    return;
                }
                request->served = true;
                const QByteArray line = request->head.left(request->head.indexOf("\r\n"));
                // "GET /a?b HTTP/1.1" gives "/a?b"; a line without a second word gives an empty
                // path.
                serve(socket, line.split(' ').value(1));
            });
            connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
                m_mostSent = std::max(m_mostSent, m_sent.take(socket));
                socket->deleteLater();
            });
        }
    });
}

QByteArray OutsideServices::base() const
{
    return "http://127.0.0.1:" + QByteArray::number(serverPort());
}

int OutsideServices::asked(const QByteArray& prefix) const
{
    return int(std::count_if(m_paths.cbegin(), m_paths.cend(), [&prefix](const QByteArray& path) {
        return path.startsWith(prefix);
    }));
}

void OutsideServices::serve(QTcpSocket* socket, const QByteArray& path)
{
    m_paths.append(path);
    const Answer answer = m_rule(path);
    if (answer.kind == Kind::Hang) {
        return;
    }
    QByteArray head = "HTTP/1.1 " + QByteArray::number(answer.status) + " X\r\n";
    if (!answer.type.isEmpty()) {
        head += "Content-Type: " + answer.type + "\r\n";
    }
    if (answer.kind == Kind::Whole) {
        head += "Content-Length: " + QByteArray::number(answer.body.size()) + "\r\n";
    } else if (answer.announced > 0) {
        head += "Content-Length: " + QByteArray::number(answer.announced) + "\r\n";
    }
    head += "Connection: close\r\n\r\n";
    socket->write(head);
    if (answer.kind == Kind::Whole) {
        socket->write(answer.body);
        m_sent[socket] += answer.body.size();
        // Closes only after the pending bytes have been written, so the body is not cut short.
        socket->disconnectFromHost();
        return;
    }
    // Without end: a chunk whenever the last ones have gone out, until the client closes.
    connect(socket, &QTcpSocket::bytesWritten, socket, [this, socket] { feed(socket); });
    feed(socket);
}

void OutsideServices::feed(QTcpSocket* socket)
{
    // Stops filling while more than 256 KiB wait to go out; otherwise a slow client would make the
    // buffer grow without limit.
    if (socket->state() != QAbstractSocket::ConnectedState || socket->bytesToWrite() > 4 * kChunk) {
        return;
    }
    static const QByteArray chunk(kChunk, ' ');
    socket->write(chunk);
    m_sent[socket] += kChunk;
}
