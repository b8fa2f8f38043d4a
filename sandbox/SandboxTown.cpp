/*
 * Models a small town as straight streets on a flat plane and answers address and routing
 * questions about it. The constructor loads the streets and fixes the school's WGS-84 position,
 * the origin of that plane; later calls only read these members. Both addressAt() and route()
 * first move a point onto its nearest street with snapTo(). Routing then builds a graph of street
 * crossings and runs Dijkstra's algorithm on it. Service positions pass through WGS-84 on their
 * way to and from metres.
 */
#include "sandbox/SandboxTown.h"

#include "geo/CoordinateConverter.h"

#include "sandbox/SeedData.h"
#include "sandbox/SeedFiles.h"

#include <QJsonArray>
#include <QJsonObject>
#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <queue>

namespace sandbox
{

namespace
{
constexpr double kPi = std::numbers::pi;
// A street of -1 means there were no streets to snap to; the huge starting distance lets the first
// street win.
struct Snap {
    int street = -1;
    double along = 0; // metres from the street's start
    TownPoint point;
    double distance = std::numeric_limits<double>::max();
};

double length(const TownPoint& v)
{
    return std::hypot(v.x(), v.y());
}

// Projects p onto each street and keeps the closest result; on a tie the earlier street stays. For
// a street from (0,0) to (100,0) and p at (130,40), t is 1.3, clamped to 1, so the nearest point
// is the end (100,0), 50 m away.
Snap snapTo(const QList<SandboxTown::Street>& streets, const TownPoint& p)
{
    Snap best;
    for (int i = 0; i < streets.size(); ++i) {
        const TownPoint d = streets.at(i).to - streets.at(i).from;
        const double len = length(d);
        // t is the fraction of the street's length. A street of zero length would divide by zero,
        // so its start is used.
        const double t =
            len > 0
                ? std::clamp(QPointF::dotProduct(p - streets.at(i).from, d) / (len * len), 0.0, 1.0)
                : 0.0;
        const TownPoint q = streets.at(i).from + d * t;
        const double dist = length(p - q);
        if (dist < best.distance) {
            best = Snap{i, t * len, q, dist};
        }
    }
    return best;
}
} // namespace

SandboxTown::SandboxTown(const SeedSchool& school)
    : m_schoolLatitude(school.latitude), m_schoolLongitude(school.longitude)
{
    const QJsonObject file = SeedFiles::load(QStringLiteral("town"));
    m_province = file.value(QLatin1String("province")).toString();
    m_city = file.value(QLatin1String("city")).toString();
    m_district = file.value(QLatin1String("district")).toString();
    m_metresPerDegree = file.value(QLatin1String("metresPerDegree")).toDouble(111320);
    for (const QJsonValue& v : file.value(QLatin1String("streets")).toArray()) {
        const QJsonObject s = v.toObject();
        const QJsonArray from = s.value(QLatin1String("from")).toArray();
        const QJsonArray to = s.value(QLatin1String("to")).toArray();
        m_streets.append({s.value(QLatin1String("name")).toString(),
                          TownPoint(from.at(0).toDouble(), from.at(1).toDouble()),
                          TownPoint(to.at(0).toDouble(), to.at(1).toDouble())});
    }
    // Converted once here, because fromWgs84() and toWgs84() both measure from this point.
    const MapCoordinate wgs =
        CoordinateConverter::bd09ToWgs84({m_schoolLatitude, m_schoolLongitude});
    m_wgsLatitude = wgs.latitude;
    m_wgsLongitude = wgs.longitude;
}

TownPoint SandboxTown::fromWgs84(double latitude, double longitude) const
{
    // A degree of longitude shrinks with the cosine of the latitude: with 111320 m per degree, it
    // is 55660 m at 60 degrees. The school's latitude serves for every point, so that toWgs84()
    // exactly reverses this.
    const double perEast = m_metresPerDegree * std::cos(m_wgsLatitude * kPi / 180.0);
    return {(longitude - m_wgsLongitude) * perEast, (latitude - m_wgsLatitude) * m_metresPerDegree};
}

QPointF SandboxTown::toWgs84(const TownPoint& p) const
{
    const double perEast = m_metresPerDegree * std::cos(m_wgsLatitude * kPi / 180.0);
    // Here x carries the latitude and y the longitude, whereas a TownPoint has east in x.
    return {m_wgsLatitude + p.y() / m_metresPerDegree, m_wgsLongitude + p.x() / perEast};
}

TownPoint SandboxTown::fromService(double latitude, double longitude) const
{
    const MapCoordinate wgs = CoordinateConverter::bd09ToWgs84({latitude, longitude});
    return fromWgs84(wgs.latitude, wgs.longitude);
}

QPointF SandboxTown::toService(const TownPoint& p) const
{
    const QPointF wgs = toWgs84(p);
    const MapCoordinate service = CoordinateConverter::wgs84ToBd09({wgs.x(), wgs.y()});
    return {service.latitude, service.longitude};
}

TownAddress SandboxTown::addressAt(const TownPoint& p) const
{
    // The point stays p itself when there is no street to snap to.
    TownAddress address{m_province, m_city, m_district, QString(), QString(), p};
    const Snap snap = snapTo(m_streets, p);
    if (snap.street < 0) {
        return address;
    }
    const Street& street = m_streets.at(snap.street);
    address.road = street.name;
    // Numbers run out from the school's axis, odd on one side, even on the other, as the
    // town's map labels them.
    const bool eastWest = street.from.y() == street.to.y();
    // The axis is the zero line of x for a street running east-west, and of y for any other.
    const double along = eastWest ? snap.point.x() : snap.point.y();
    // Each 12 m takes the next number on its side: 30 m gives 2 * 2 + 2 = 6, and -30 m gives 2 * 2
    // + 1 = 5. Exactly 0 gives 2.
    address.houseNumber =
        QStringLiteral("%1号").arg(int(std::fabs(along) / 12.0) * 2 + (along < 0 ? 1 : 2));
    address.point = snap.point;
    return address;
}

TownRoute SandboxTown::route(const TownPoint& a, const TownPoint& b) const
{
    const Snap start = snapTo(m_streets, a);
    const Snap end = snapTo(m_streets, b);
    TownRoute route;
    if (start.street < 0 || end.street < 0) {
        return route;
    }
    // Nodes: the two snapped points and every crossing; each street links its nodes in order.
    struct Node {
        TownPoint p;
        QList<int> streets;
    };
    // The start must stay node 0 and the end node 1; the search and the walk back below use these
    // indexes directly.
    QList<Node> nodes{{start.point, {start.street}}, {end.point, {end.street}}};
    for (int i = 0; i < m_streets.size(); ++i) {
        for (int j = i + 1; j < m_streets.size(); ++j) {
            const TownPoint p = m_streets.at(i).from;
            const TownPoint r = m_streets.at(i).to - p;
            const TownPoint q = m_streets.at(j).from;
            const TownPoint s = m_streets.at(j).to - q;
            // Solves p + r * t = q + s * u, where a cross product near zero means parallel streets
            // with no single crossing. With p (0,0), r (100,0), q (50,-40) and s (0,80), cross is
            // 8000 and t and u are both 0.5, so the node lies at (50,0).
            const double cross = r.x() * s.y() - r.y() * s.x();
            if (std::fabs(cross) < 1e-9) {
                continue;
            }
            const TownPoint qp = q - p;
            const double t = (qp.x() * s.y() - qp.y() * s.x()) / cross;
            const double u = (qp.x() * r.y() - qp.y() * r.x()) / cross;
            // The small tolerance keeps junctions where one street ends on another, which rounding
            // could put just outside the range.
            if (t >= -1e-9 && t <= 1 + 1e-9 && u >= -1e-9 && u <= 1 + 1e-9) {
                nodes.append({p + r * t, {i, j}});
            }
        }
    }
    struct Edge {
        int to;
        int street;
        double metres;
    };
    QList<QList<Edge>> edges(nodes.size());
    for (int s = 0; s < m_streets.size(); ++s) {
        QList<std::pair<double, int>> onStreet;
        const TownPoint from = m_streets.at(s).from;
        for (int n = 0; n < nodes.size(); ++n) {
            if (nodes.at(n).streets.contains(s)) {
                onStreet.append({length(nodes.at(n).p - from), n});
            }
        }
        // Sorted by distance from the street's start, neighbours are linked both ways: nodes at 0,
        // 50 and 120 m give edges of 50 and 70 m. Several nodes at one place are joined by edges
        // of 0 m, so a walker can change street there.
        std::sort(onStreet.begin(), onStreet.end());
        for (qsizetype k = 1; k < onStreet.size(); ++k) {
            const double metres = onStreet.at(k).first - onStreet.at(k - 1).first;
            edges[onStreet.at(k - 1).second].append({onStreet.at(k).second, s, metres});
            edges[onStreet.at(k).second].append({onStreet.at(k - 1).second, s, metres});
        }
    }
    QList<double> best(nodes.size(), std::numeric_limits<double>::max());
    QList<int> previous(nodes.size(), -1);
    QList<int> viaStreet(nodes.size(), -1);
    using Item = std::pair<double, int>;
    std::priority_queue<Item, std::vector<Item>, std::greater<>> queue;
    best[0] = 0;
    queue.push({0, 0});
    while (!queue.empty()) {
        const auto [d, n] = queue.top();
        queue.pop();
        // A node is queued again whenever a shorter way to it is found; this skips the outdated
        // entries.
        if (d > best.at(n)) {
            continue;
        }
        for (const Edge& e : edges.at(n)) {
            // Strictly shorter only: with edges of 0 m, accepting equal distances could make
            // previous run in a circle, and the walk back would not end.
            if (d + e.metres < best.at(e.to)) {
                best[e.to] = d + e.metres;
                previous[e.to] = n;
                viaStreet[e.to] = e.street;
                queue.push({best.at(e.to), e.to});
            }
        }
    }
    // The end cannot be reached from the start, so the route stays empty, as it does when there
    // are no streets.
    if (best.at(1) == std::numeric_limits<double>::max()) {
        return route;
    }
    QList<int> order;
    // Follows previous from the end to the start, whose entry is still -1; prepending turns the
    // order round.
    for (int n = 1; n != -1; n = previous.at(n)) {
        order.prepend(n);
    }
    route.metres = best.at(1);
    for (int n : order) {
        route.path.append(nodes.at(n).p);
    }
    // A step per street followed: it begins where the walker turns into the street.
    for (qsizetype k = 1; k < order.size(); ++k) {
        const int street = viaStreet.at(order.at(k));
        const double metres = length(nodes.at(order.at(k)).p - nodes.at(order.at(k - 1)).p);
        // Stretches are joined by road name, so passing a crossing without turning adds no step.
        if (route.steps.isEmpty() || route.steps.last().road != m_streets.at(street).name) {
            route.steps.append({m_streets.at(street).name, nodes.at(order.at(k - 1)).p, 0});
        }
        route.steps.last().metres += metres;
    }
    if (route.steps.isEmpty()) {
        route.steps.append({m_streets.at(start.street).name, start.point, 0});
    }
    // The arrival is a step of its own: 50 m along A and then 70 m along B gives A 50, B 70, B 0.
    route.steps.append({m_streets.at(end.street).name, end.point, 0});
    return route;
}

} // namespace sandbox
