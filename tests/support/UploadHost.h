#pragma once
// A web host that reads each upload whole (its head and the body its Content-Length names)
// before a test host decides what to do with it.
#include <QByteArray>
#include <QHostAddress>
#include <QString>
#include <QTcpServer>
#include <QTcpSocket>
#include <memory>

namespace testsupport
{

class UploadHost : public QTcpServer
{
public:
    UploadHost()
    {
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = nextPendingConnection()) {
                // Each connection reads into its own buffer: uploads under way at once do not mix.
                auto request = std::make_shared<QByteArray>();
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket, request] {
                    *request += socket->readAll();
                    if (isWhole(*request)) {
                        request->clear();
                        received(socket);
                    }
                });
            }
        });
        listen(QHostAddress::LocalHost);
    }

    QString host() const { return QStringLiteral("http://127.0.0.1:%1").arg(serverPort()); }

protected:
    // An upload has come whole on socket.
    virtual void received(QTcpSocket* socket) = 0;

    static void reply(QTcpSocket* socket, const QByteArray& json)
    {
        socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n"
                      "Connection: close\r\nContent-Length: " +
                      QByteArray::number(json.size()) + "\r\n\r\n" + json);
        socket->disconnectFromHost();
    }

private:
    static bool isWhole(const QByteArray& request)
    {
        const qsizetype head = request.indexOf("\r\n\r\n");
        const QByteArray lengthKey = "Content-Length: ";
        const qsizetype at = request.indexOf(lengthKey);
        if (head < 0 || at < 0) {
            return false;
        }
        const qsizetype length =
            request.mid(at + lengthKey.size(), 12).split('\r').first().toLongLong();
        return request.size() >= head + 4 + length;
    }
};

} // namespace testsupport
