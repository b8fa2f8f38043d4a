#include "location/MapServiceAddresses.h"

#include "net/Connector.h"

#include <QByteArray>

namespace
{
// Each variable with the path the web side serves it under.
struct Service {
    const char* variable;
    const char* path;
};
constexpr Service kServices[] = {
    {"LUMAPOST_TILES", "/tiles/{z}/{x}/{y}.png"},
    {"LUMAPOST_GEOCODER", ""}, // the base of "/reverse"
    {"LUMAPOST_ROUTES", ""},   // the base of "/route/v1/..."
    {"LUMAPOST_PLACES", "/places.geojson"},
    {"LUMAPOST_PANORAMA", "/panorama"},
};
} // namespace

void MapServiceAddresses::takeFromWebSide(const QString& webRoot)
{
    QByteArray root = webRoot.trimmed().toUtf8();
    while (root.endsWith('/')) {
        root.chop(1);
    }
    if (root.isEmpty()) {
        return;
    }
    for (const Service& service : kServices) {
        if (qEnvironmentVariableIsEmpty(service.variable)) {
            qputenv(service.variable, root + service.path);
        }
    }
}

void MapServiceAddresses::takeFromConfiguredWebSide()
{
    if (qEnvironmentVariable("LUMAPOST_WEB").trimmed().isEmpty()) {
        return;
    }
    // The web host as every other web request reads it: "http://" added to a bare host:port.
    takeFromWebSide(Connector::webHost());
}
