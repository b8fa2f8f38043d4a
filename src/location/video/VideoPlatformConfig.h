#pragma once
// Where the video platform server is and the login text it knows: LUMAPOST_VIDEO ("host:port")
// and LUMAPOST_VIDEO_LOGIN, else the deployment's defaults. The sandbox points both at its own
// server.
#include <QString>

struct VideoPlatformConfig {
    QString host;
    int port = 0;
    // The one text the player sends as user name and as password.
    QString login;

    static VideoPlatformConfig current();
};
