/*
 * Builds the server settings from built-in defaults, which two environment variables may replace.
 */
#include "location/video/VideoPlatformConfig.h"

#include <QtGlobal>

namespace
{
constexpr int kDefaultPort = 9901;
const char kDefaultHost[] = "127.0.0.1";
const char kDefaultLogin[] = "12";
} // namespace

VideoPlatformConfig VideoPlatformConfig::current()
{
    VideoPlatformConfig config{QString::fromLatin1(kDefaultHost), kDefaultPort,
                               QString::fromLatin1(kDefaultLogin)};
    const QString address = qEnvironmentVariable("LUMAPOST_VIDEO");
    const qsizetype colon = address.lastIndexOf(QLatin1Char(':'));
    // Needs at least one character before the last colon. Host and port are taken together or not
    // at all: "cam:9000" replaces both, while "cam:70000" or "cam" keeps both defaults.
    if (colon > 0) {
        bool ok = false;
        const int port = address.mid(colon + 1).toInt(&ok);
        if (ok && port > 0 && port < 65536) {
            config.host = address.left(colon);
            config.port = port;
        }
    }
    const QString login = qEnvironmentVariable("LUMAPOST_VIDEO_LOGIN");
    if (!login.isEmpty()) {
        config.login = login;
    }
    return config;
}
