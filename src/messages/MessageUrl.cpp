/*
 * Prefixes single-slash paths with the connector's web host; "//host/..." and other addresses are
 * parsed unchanged.
 */
#include "messages/MessageUrl.h"

#include "net/Connector.h"

QUrl MessageUrl::resolve(const QString& address)
{
    if (address.startsWith(QLatin1Char('/')) && !address.startsWith(QStringLiteral("//"))) {
        return QUrl(Connector::webHost() + address);
    }
    return QUrl(address);
}
