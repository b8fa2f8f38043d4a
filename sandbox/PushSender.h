#pragma once
// Delivers a push payload to a running client: one JSON object per line over the client's
// local socket (PushClient::socketName() of its profile).
#include <QString>
#include <QVariantMap>

namespace sandbox
{

// True when the whole line was written to a listening client.
bool sendPush(const QString& socketName, const QVariantMap& payload);

} // namespace sandbox
