#pragma once
// The sandbox town's route and place-name services on the HTTP side, in the formats open map
// services use: "/route/v1/{walking|driving}/lng,lat;lng,lat" answers routes along the
// streets with distance and steps; "/reverse?lat=&lon=&format=json" answers the nearest
// street's address. Both speak WGS-84.
#include <QByteArray>
#include <QVariantMap>
#include <optional>

namespace sandbox
{

class SandboxTown;

class TownServices
{
public:
    TownServices() = delete;

    struct Answer {
        int status = 200;
        QVariantMap body;
    };

    // None when the path is neither service's.
    static std::optional<Answer> respond(const SandboxTown& town, const QByteArray& path,
                                         const QByteArray& query);
};

} // namespace sandbox
