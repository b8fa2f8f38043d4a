#pragma once
// Walking and driving routes between two positions from an OSRM-style route service
// (LUMAPOST_ROUTES: "/route/v1/{walking|driving}/lng,lat;lng,lat"), the stand-in for the map
// kit's route search. Positions go in and come back in the service's datum.
#include "geo/MapCoordinate.h"

#include <QList>
#include <QObject>
#include <functional>
#include <optional>

class MapRouteSearch : public QObject
{
    Q_OBJECT
public:
    enum class Kind { Walking, Driving };
    // Error codes of a result: 0 a route came, else none did.
    static constexpr int kNoError = 0;
    static constexpr int kNotFound = 4;

    struct Step {
        MapCoordinate entrance; // where the step begins
        double distance = 0;    // metres
        QString road;
    };
    struct Route {
        double distance = 0;                  // metres
        QList<Step> steps;                    // the arrival is not a step
        std::optional<MapCoordinate> arrival; // none when the answer names none
    };
    // More steps than a street route between two places has: such an answer is no route.
    static constexpr qsizetype kMaxSteps = 500;
    using Block = std::function<void(int errorCode, const std::optional<Route>& route)>;

    explicit MapRouteSearch(QObject* parent = nullptr) : QObject(parent) {}

    // False when the search cannot start (no service configured, a position out of range);
    // otherwise the block runs once, later, while this object lives, unless `deadlineMs`
    // (when above 0) passes first: then the search is given up and the block never runs. A
    // route that does not join the two positions counts as none.
    bool search(Kind kind, const MapCoordinate& from, const MapCoordinate& to, Block block,
                int deadlineMs = 0);

    // The first route of a service's answer; none when it holds no usable route or more than
    // kMaxSteps steps.
    static std::optional<Route> routeOf(const QVariantMap& answer);
    // Whether the route starts near `from`, arrives near `to`, and never strays from either
    // further than its own distance: the one check a route's claimed distance alone misses.
    static bool joins(const Route& route, const MapCoordinate& from, const MapCoordinate& to);
};
