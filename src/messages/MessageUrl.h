#pragma once
// Addresses in messages: a full URL stands as it is; a path from the service ("/files/...")
// is on its web host.
#include <QString>
#include <QUrl>

class MessageUrl
{
public:
    MessageUrl() = delete;
    static QUrl resolve(const QString& address);
};
