#pragma once
// A web host that keeps every upload waiting until the test answers them all with one reply:
// what a service that has gone silent does to an upload under way.
#include "support/UploadHost.h"

#include <QList>
#include <QPointer>
#include <utility>

namespace testsupport
{

class HeldUploadReply : public UploadHost
{
public:
    // Uploads received whole and not answered yet.
    int waiting() const { return int(m_waiting.size()); }
    void answer(const QByteArray& json)
    {
        for (const QPointer<QTcpSocket>& socket : std::exchange(m_waiting, {})) {
            if (socket) {
                reply(socket, json);
            }
        }
    }

protected:
    void received(QTcpSocket* socket) override { m_waiting.append(socket); }

private:
    QList<QPointer<QTcpSocket>> m_waiting;
};

} // namespace testsupport
