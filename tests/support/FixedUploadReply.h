#pragma once
// A web host that answers every upload with the same reply, whatever it should have said.
#include "support/UploadHost.h"

#include <utility>

namespace testsupport
{

class FixedUploadReply : public UploadHost
{
public:
    explicit FixedUploadReply(QByteArray json) : m_json(std::move(json)) {}

protected:
    void received(QTcpSocket* socket) override { reply(socket, m_json); }

private:
    QByteArray m_json;
};

} // namespace testsupport
