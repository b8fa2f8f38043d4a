#pragma once
// The town around the sandbox school: named straight streets (seed/town.json) laid out in
// metres east and north of the school. It finds routes along the streets, names the street
// nearest a point, and converts between its metres and the two datums: standard WGS-84, which
// the route and place-name services speak, and the service's own (BD-09), in which the school
// and every position the service sends are given. Immutable after construction; thread-safe.
#include <QList>
#include <QPointF>
#include <QString>

namespace sandbox
{

struct SeedSchool;

// A point of the town in metres: x east, y north of the school's centre.
using TownPoint = QPointF;

struct TownAddress {
    QString province;
    QString city;
    QString district;
    QString road;
    QString houseNumber; // "12号"
    TownPoint point;     // the nearest point of the road
};

struct TownRouteStep {
    QString road;
    TownPoint entrance; // where the step begins
    double metres = 0;
};

struct TownRoute {
    double metres = 0;
    QList<TownRouteStep> steps; // the first departs, the last arrives (0 m)
    QList<TownPoint> path;      // every corner, start to end
};

class SandboxTown
{
public:
    struct Street {
        QString name;
        TownPoint from;
        TownPoint to;
    };

    SandboxTown(const SeedSchool& school);

    const QList<Street>& streets() const { return m_streets; }

    // Datums: a position (latitude, longitude) as metres of the town and back.
    TownPoint fromWgs84(double latitude, double longitude) const;
    QPointF toWgs84(const TownPoint& p) const; // (latitude, longitude)
    TownPoint fromService(double latitude, double longitude) const;
    QPointF toService(const TownPoint& p) const; // (latitude, longitude)

    // The nearest street point with its name and house number.
    TownAddress addressAt(const TownPoint& p) const;
    // The shortest way along the streets between the street points nearest a and b.
    TownRoute route(const TownPoint& a, const TownPoint& b) const;

private:
    QList<Street> m_streets;
    QString m_province;
    QString m_city;
    QString m_district;
    double m_metresPerDegree = 111320;
    double m_schoolLatitude = 0;  // service datum
    double m_schoolLongitude = 0; // service datum
    double m_wgsLatitude = 0;     // the school in WGS-84
    double m_wgsLongitude = 0;
};

} // namespace sandbox
