#pragma once
// A web host that keeps every upload waiting until the test answers them all with one reply:
// what a service that has gone silent does to an upload under way.
#include <QHash>
#include <QList>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <utility>

namespace testsupport
{

class HeldUploadReply : public QTcpServer
{
public:
    HeldUploadReply()
    {
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    QByteArray& request = m_requests[socket];
                    request += socket->readAll();
                    const qsizetype head = request.indexOf("\r\n\r\n");
                    const QByteArray lengthKey = "Content-Length: ";
                    const qsizetype at = request.indexOf(lengthKey);
                    if (head < 0 || at < 0) {
                        return;
                    }
                    const qsizetype length =
                        request.mid(at + lengthKey.size(), 12).split('\r').first().toLongLong();
                    if (request.size() >= head + 4 + length) {
                        m_waiting.append(socket);
                    }
                });
            }
        });
        listen(QHostAddress::LocalHost);
    }

    QString host() const { return QStringLiteral("http://127.0.0.1:%1").arg(serverPort()); }
    // Uploads received whole and not answered yet.
    int waiting() const { return int(m_waiting.size()); }
    void answer(const QByteArray& json)
    {
        for (const QPointer<QTcpSocket>& socket : std::exchange(m_waiting, {})) {
            if (!socket) {
                continue;
            }
            socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n"
                          "Connection: close\r\nContent-Length: " +
                          QByteArray::number(json.size()) + "\r\n\r\n" + json);
            socket->disconnectFromHost();
        }
    }

private:
    QHash<QTcpSocket*, QByteArray> m_requests;
    QList<QPointer<QTcpSocket>> m_waiting;
};

} // namespace testsupport
