/*
 * Requests a driving or walking route, reads the first one offered into steps and checks that it
 * belongs to the asked ends. Positions are BD-09 outside and WGS84 on the wire, converted on the
 * way out and back. Each search has its own owner object, so several can run side by side without
 * cancelling one another. The answer passes through routeOf() for its form and joins() for its
 * place, and failing either gives kNotFound.
 */
#include "location/search/MapRouteSearch.h"

#include "geo/CoordinateConverter.h"
#include "location/search/MapWebService.h"

#include <QTimer>

#include <algorithm>
#include <cmath>

namespace
{
// How far a route service may move a position onto its nearest road.
constexpr double kSnapMetres = 2000.0;

// The service wants longitude first, the reverse of MapCoordinate's order.
QString lngLat(const MapCoordinate& serviceDatum)
{
    const MapCoordinate wgs = CoordinateConverter::bd09ToWgs84(serviceDatum);
    return QStringLiteral("%1,%2").arg(wgs.longitude, 0, 'f', 7).arg(wgs.latitude, 0, 'f', 7);
}
} // namespace

// False means that the block will not run: an end was invalid or the request did not start.
bool MapRouteSearch::search(Kind kind, const MapCoordinate& from, const MapCoordinate& to,
                            Block block, int deadlineMs)
{
    if (!from.isValid() || !to.isValid()) {
        return false;
    }
    // The search answers through an owner of its own, which its deadline takes away: a search
    // given up answers nothing.
    auto* search = new QObject(this);
    if (deadlineMs > 0) {
        // With the owner as context, the timer does nothing if the answer came first and the owner
        // is already gone.
        QTimer::singleShot(deadlineMs, search, [search] { search->deleteLater(); });
    }
    const QString path =
        QStringLiteral("/route/v1/%1/%2;%3")
            .arg(kind == Kind::Driving ? QStringLiteral("driving") : QStringLiteral("walking"),
                 lngLat(from), lngLat(to));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("steps"), QStringLiteral("true"));
    // Leaves out the route's overall line; routeOf() takes its points from the steps.
    query.addQueryItem(QStringLiteral("overview"), QStringLiteral("false"));
    const bool started = MapWebService::get(
        search, MapWebService::base("LUMAPOST_ROUTES"), path, query,
        [search, from, to, block = std::move(block)](const std::optional<QVariantMap>& answer) {
            // Deleted later, not at once, because this callback belongs to a request that the
            // object owns.
            search->deleteLater();
            auto route = answer ? routeOf(*answer) : std::optional<Route>();
            if (route && !joins(*route, from, to)) {
                route.reset();
            }
            block(route ? kNoError : kNotFound, route);
        });
    if (!started) {
        delete search;
    }
    return started;
}

std::optional<MapRouteSearch::Route> MapRouteSearch::routeOf(const QVariantMap& answer)
{
    if (answer.value(QStringLiteral("code")).toString() != QLatin1String("Ok")) {
        return std::nullopt;
    }
    const QVariantList routes = answer.value(QStringLiteral("routes")).toList();
    if (routes.isEmpty()) {
        return std::nullopt;
    }
    const QVariantMap first = routes.first().toMap();
    bool ok = false;
    Route route;
    route.distance = first.value(QStringLiteral("distance")).toDouble(&ok);
    // An infinite length would also make the reach in joins() infinite and let distant steps
    // through.
    if (!ok || !std::isfinite(route.distance) || route.distance < 0) {
        return std::nullopt;
    }
    for (const QVariant& legValue : first.value(QStringLiteral("legs")).toList()) {
        for (const QVariant& stepValue : legValue.toMap().value(QStringLiteral("steps")).toList()) {
            const QVariantMap step = stepValue.toMap();
            const QVariantMap maneuver = step.value(QStringLiteral("maneuver")).toMap();
            const QVariantList location = maneuver.value(QStringLiteral("location")).toList();
            if (location.size() != 2) {
                continue;
            }
            // Locations come as longitude, latitude: [116.4, 39.9] becomes latitude 39.9,
            // longitude 116.4.
            const MapCoordinate wgs{location.at(1).toDouble(), location.at(0).toDouble()};
            if (!wgs.isValid()) {
                continue;
            }
            // The arrival is a point, not a stretch to travel, so it is kept apart and doesn't
            // count towards kMaxSteps. With several legs the last one stays.
            if (maneuver.value(QStringLiteral("type")).toString() == QLatin1String("arrive")) {
                route.arrival = CoordinateConverter::wgs84ToBd09(wgs);
                continue;
            }
            // A route with too many steps is refused whole, since a cut list would look like a
            // complete route.
            if (route.steps.size() == kMaxSteps) {
                return std::nullopt;
            }
            route.steps.append(
                {CoordinateConverter::wgs84ToBd09(wgs),
                 step.value(QStringLiteral("distance")).toDouble(),
                 MapWebService::cappedName(step.value(QStringLiteral("name")).toString())});
        }
    }
    return route;
}

// Tells whether the route fits the asked ends. A check whose data is absent is passed over, so a
// route with neither steps nor arrival counts as joining.
bool MapRouteSearch::joins(const Route& route, const MapCoordinate& from, const MapCoordinate& to)
{
    const auto near = [](const MapCoordinate& a, const MapCoordinate& b, double metres) {
        return CoordinateConverter::distanceMetres(a, b) <= metres;
    };
    if (!route.steps.isEmpty() && !near(route.steps.first().entrance, from, kSnapMetres)) {
        return false;
    }
    if (route.arrival && !near(*route.arrival, to, kSnapMetres)) {
        return false;
    }
    // No point of a route lies further from either end than the route is long.
    const double reach = route.distance + kSnapMetres;
    // The allowance covers ends moved onto a road: a route of 5000 m lets steps lie up to 7000 m
    // from either end, and one at 8000 m rejects the whole route.
    return std::all_of(route.steps.cbegin(), route.steps.cend(), [&](const Step& step) {
        return near(step.entrance, from, reach) && near(step.entrance, to, reach);
    });
}
