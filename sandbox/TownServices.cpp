/*
 * Answers route and reverse-geocoding requests about the sandbox town with a status and a body of
 * nested maps. respond() picks the service by path and hands over the rest; route() and reverse()
 * parse the coordinates, convert them from WGS-84 to town points, ask SandboxTown and convert the
 * results back. Nothing about a request is kept between calls. Request text has longitude first,
 * while the QPointF values used here hold latitude in x and longitude in y, so mind the order at
 * each crossing.
 */
#include "sandbox/TownServices.h"

#include "sandbox/SandboxTown.h"

#include <QUrlQuery>
#include <cmath>

namespace sandbox
{

namespace
{
constexpr double kWalkingMetresPerSecond = 1.2;
constexpr double kDrivingMetresPerSecond = 8.0;

QVariantList lngLat(const SandboxTown& town, const TownPoint& p)
{
    const QPointF wgs = town.toWgs84(p);
    return {wgs.y(), wgs.x()};
}

TownServices::Answer failure(int status, const QString& code, const QString& message)
{
    return {status, {{QStringLiteral("code"), code}, {QStringLiteral("message"), message}}};
}

std::optional<QPointF> parseLngLat(const QByteArray& text)
{
    const QList<QByteArray> parts = text.split(',');
    if (parts.size() != 2) {
        return std::nullopt;
    }
    bool okLng = false;
    bool okLat = false;
    const double lng = parts.at(0).toDouble(&okLng);
    const double lat = parts.at(1).toDouble(&okLat);
    if (!okLng || !okLat || !std::isfinite(lat) || !std::isfinite(lng) || std::fabs(lat) > 90 ||
        std::fabs(lng) > 180) {
        return std::nullopt;
    }
    return QPointF(lat, lng);
}

TownServices::Answer route(const SandboxTown& town, const QByteArray& profile,
                           const QByteArray& coordinates)
{
    const bool driving = profile == "driving";
    if (!driving && profile != "walking") {
        return failure(400, QStringLiteral("InvalidUrl"), QStringLiteral("unknown profile"));
    }
    const QList<QByteArray> points = coordinates.split(';');
    // The size is checked before at(), which must not be given an index outside the list; too few
    // or too many points end in the same InvalidQuery answer.
    const auto from = points.size() == 2 ? parseLngLat(points.at(0)) : std::nullopt;
    const auto to = points.size() == 2 ? parseLngLat(points.at(1)) : std::nullopt;
    if (!from || !to) {
        return failure(400, QStringLiteral("InvalidQuery"), QStringLiteral("two lng,lat pairs"));
    }
    const TownRoute found =
        town.route(town.fromWgs84(from->x(), from->y()), town.fromWgs84(to->x(), to->y()));
    if (found.steps.isEmpty()) {
        // The request itself was well formed, so the status stays 200 and a client has to look at
        // the code to see that there is no route.
        return failure(200, QStringLiteral("NoRoute"), QStringLiteral("no route"));
    }
    const double speed = driving ? kDrivingMetresPerSecond : kWalkingMetresPerSecond;
    QVariantList steps;
    for (qsizetype i = 0; i < found.steps.size(); ++i) {
        const TownRouteStep& step = found.steps.at(i);
        // The first test wins, so a route of a single step is a "depart".
        const QString type = i == 0                        ? QStringLiteral("depart")
                             : i == found.steps.size() - 1 ? QStringLiteral("arrive")
                                                           : QStringLiteral("turn");
        // The duration is plain distance over speed: 960 m takes 800 s on foot and 120 s by car.
        steps.append(
            QVariantMap{{QStringLiteral("name"), step.road},
                        {QStringLiteral("distance"), step.metres},
                        {QStringLiteral("duration"), step.metres / speed},
                        {QStringLiteral("maneuver"),
                         QVariantMap{{QStringLiteral("type"), type},
                                     {QStringLiteral("location"), lngLat(town, step.entrance)}}}});
    }
    QVariantList waypoints;
    // first() and last() need a non-empty path; the check above looks only at the steps, so
    // town.route() has to give a path whenever it gives steps.
    for (const TownPoint& p : {found.path.first(), found.path.last()}) {
        waypoints.append(QVariantMap{{QStringLiteral("location"), lngLat(town, p)},
                                     {QStringLiteral("name"), town.addressAt(p).road}});
    }
    // Two points make a single leg, so its totals equal those of the route.
    const QVariantMap leg{{QStringLiteral("distance"), found.metres},
                          {QStringLiteral("duration"), found.metres / speed},
                          {QStringLiteral("steps"), steps}};
    return {200,
            {{QStringLiteral("code"), QStringLiteral("Ok")},
             {QStringLiteral("routes"),
              QVariantList{QVariantMap{{QStringLiteral("distance"), found.metres},
                                       {QStringLiteral("duration"), found.metres / speed},
                                       {QStringLiteral("legs"), QVariantList{leg}}}}},
             {QStringLiteral("waypoints"), waypoints}}};
}

TownServices::Answer reverse(const SandboxTown& town, const QByteArray& query)
{
    const QUrlQuery items(QString::fromUtf8(query));
    // Joined into one "lng,lat" text to share the parser's checks; a missing parameter leaves an
    // empty half, which does not parse and leads to the 400 below.
    const auto at = parseLngLat(items.queryItemValue(QStringLiteral("lon")).toUtf8() + ',' +
                                items.queryItemValue(QStringLiteral("lat")).toUtf8());
    if (!at) {
        return {400, {{QStringLiteral("error"), QStringLiteral("Unable to geocode")}}};
    }
    const TownAddress address = town.addressAt(town.fromWgs84(at->x(), at->y()));
    // The answer carries the position of the address found, not the one asked about.
    const QPointF wgs = town.toWgs84(address.point);
    const QString display = QStringList{address.houseNumber, address.road, address.district,
                                        address.city, address.province}
                                .join(QStringLiteral(", "));
    return {200,
            {{QStringLiteral("lat"), QString::number(wgs.x(), 'f', 7)},
             {QStringLiteral("lon"), QString::number(wgs.y(), 'f', 7)},
             {QStringLiteral("display_name"), display},
             {QStringLiteral("address"),
              QVariantMap{{QStringLiteral("house_number"), address.houseNumber},
                          {QStringLiteral("road"), address.road},
                          {QStringLiteral("city_district"), address.district},
                          {QStringLiteral("city"), address.city},
                          {QStringLiteral("state"), address.province},
                          {QStringLiteral("country"), QStringLiteral("中国")},
                          {QStringLiteral("country_code"), QStringLiteral("cn")}}}}};
}
} // namespace

std::optional<TownServices::Answer>
TownServices::respond(const SandboxTown& town, const QByteArray& path, const QByteArray& query)
{
    static const QByteArray kRoute = "/route/v1/";
    if (path.startsWith(kRoute)) {
        // For "/route/v1/walking/116.3,39.9;116.4,39.9" the first slash of the rest parts
        // "walking" from the coordinates.
        const QByteArray rest = path.mid(kRoute.size());
        const qsizetype slash = rest.indexOf('/');
        if (slash < 0) {
            return failure(400, QStringLiteral("InvalidUrl"), QStringLiteral("no coordinates"));
        }
        return route(town, rest.left(slash), rest.mid(slash + 1));
    }
    if (path == "/reverse") {
        return reverse(town, query);
    }
    return std::nullopt;
}

} // namespace sandbox
