/*
 * Moves a walker along a track of footprints, one step per timer tick, and tells its owner through
 * the blocks what to draw. A command records what is wanted; doTimer turns it into a status (0
 * idle, 1 playing, 2 paused) on a later tick. While playing, doTimer calls doWorkProc, whose
 * return value is the delay before the next tick. doWorkProc takes the next target, puts a
 * straight path to it in m_subdivisionPoints and then walks that path point by point. While
 * m_mapRouteStatus is 1 the walker waits, and applyPlannedRoute may replace the path.
 */
#include "location/footprints/FootprintReplay.h"

#include "location/LocationLog.h"
#include "uicore/AlertPresenter.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace
{
constexpr double kEarthRadiusKm = 6371.004;
// Segments longer than this, or further apart in time, are not route-planned.
constexpr float kPlanMaxMetres = 5000;
constexpr int kPlanMaxMinutes = 30;
// Compared with the speed a footprint reports, while kDrivingAverageKmh is compared with the speed
// worked out from distance and time. Passing either one asks for a driving route.
constexpr float kDrivingSpeed = 15;
constexpr float kDrivingAverageKmh = 50;
// In degrees, about 0.1 m of latitude. It keeps zero-length pieces from being drawn, as when two
// footprints share one position.
constexpr float kMinPiece = 0.000001F;
constexpr int kLegParts = 3;
constexpr int kRouteStepsAsPath = 10;
// How far a route service may move a footprint to put it on a street.
constexpr double kRouteSnapMetres = 500;

qint64 monotonicMs()
{
    // Started once, on the first call, and shared by later ones. An elapsed timer is used because
    // a change of the system's date or time must not shorten or stretch the wait for a route.
    static QElapsedTimer clock = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return clock.elapsed();
}
} // namespace

FootprintReplay::FootprintReplay(QObject* parent) : QObject(parent)
{
    // Each tick has to schedule the next one itself; a tick that does not ends the replay's chain
    // of ticks.
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &FootprintReplay::doTimer);
    m_lastDoWorkTime = now();
}

qint64 FootprintReplay::now() const
{
    return m_clock ? m_clock() : monotonicMs();
}

// The command is stored before the block runs, so the block can already read it. The block is told
// even when the command is unchanged, and m_playingStatus follows only at a later tick.
void FootprintReplay::setPlayingCommand(int command)
{
    m_playingCommand = command;
    if (m_controlActionBlock) {
        m_controlActionBlock(command);
    }
}

// The reset comes first because it sets Stop, so the control block hears Stop and then Play.
// m_playingStatus is not reset: after a stop in mid-play it is still 1, and the next tick simply
// works on.
void FootprintReplay::startDraw()
{
    resetData();
    setPlayingCommand(Play);
    doTaskWithDelayTime(int(m_delayTime));
}

void FootprintReplay::stopDraw()
{
    // Drops the waiting tick, so the status keeps its value. When doWorkProc calls this, doTimer
    // schedules one more tick afterwards, and the Stop command then brings the status down to 0.
    m_timer.stop();
    setPlayingCommand(Stop);
}

void FootprintReplay::pauseDraw()
{
    // The timer goes on ticking while paused, which is why resumeDraw needs to change only the
    // command and start nothing.
    setPlayingCommand(Pause);
}

void FootprintReplay::resumeDraw()
{
    setPlayingCommand(Play);
    // An outstanding route search is given up: the straight path is walked at once.
    m_mapRouteStatus = 0;
}

// m_routeSerial is left out on purpose: if it went back to 0, a late route from an earlier start
// could match a new search.
void FootprintReplay::resetData()
{
    setPlayingCommand(Stop);
    m_mapRouteStatus = 0;
    m_curPlayPos = 0;
    m_replayCounter = 0;
    m_previousIndex = -1;
    m_targetIndex = -1;
    m_afterTargetIndex = -2;
    m_lastDoWorkTime = now();
    // With no points and m_curPlayPos at 0, the path counts as walked to its end, so doWorkProc
    // chooses a segment right after the first footprint.
    m_subdivisionPoints.clear();
}

// A delay of 100 becomes 111 ms and a delay of 1 becomes 1 ms; a negative one counts as 0.
// Starting the timer again replaces a tick still waiting.
void FootprintReplay::doTaskWithDelayTime(int delay)
{
    m_scheduledDelay = delay;
    // The engine's unit is 1/900 s.
    m_timer.start(int(std::lround(std::max(delay, 0) * 1000.0 / 900.0)));
}

void FootprintReplay::doTimer()
{
    const int delay = int(m_delayTime);
    switch (m_playingStatus) {
    case 0:
        if (m_playingCommand == Play) {
            m_playingStatus = 1;
            doTaskWithDelayTime(1);
        } else {
            m_timer.stop();
            LPLOG(lcLocation) << "路径回放结束";
        }
        return;
    case 1:
        if (m_playingCommand == Stop) {
            m_playingStatus = 0;
            doTaskWithDelayTime(delay);
        } else if (m_playingCommand == Pause) {
            m_playingStatus = 2;
            doTaskWithDelayTime(delay);
        } else {
            // The wait is measured from the end of the tick that asked for the route. With
            // m_timeOut at 1000, the first tick more than 1000 ms later gives up and walks the
            // straight path in the same tick.
            if (m_mapRouteStatus == 1 && now() - m_lastDoWorkTime > m_timeOut) {
                m_mapRouteStatus = 0;
            }
            if (m_mapRouteStatus == 0) {
                LPLOG(lcLocation) << "路径回放中";
                const int next = doWorkProc();
                m_lastDoWorkTime = now();
                doTaskWithDelayTime(next);
            } else {
                LPLOG(lcLocation) << "路径规划中";
                doTaskWithDelayTime(delay);
            }
        }
        return;
    case 2:
        if (m_playingCommand == Play) {
            m_playingStatus = 1;
        } else if (m_playingCommand == Stop) {
            m_playingStatus = 0;
        } else {
            LPLOG(lcLocation) << "路径回放暂停";
        }
        doTaskWithDelayTime(delay);
        return;
    default:
        m_timer.stop();
        LPLOG(lcLocation) << "路径回放状态错误";
        return;
    }
}

void FootprintReplay::draw(int footprint, int kind, float a, float b, float c, float d)
{
    if (m_drawTypeBlock) {
        m_drawTypeBlock(footprint, kind, a, b, c, d);
    }
}

bool FootprintReplay::isSatellite(const ReplayFootprint& footprint)
{
    return footprint.positionTypeText.isEmpty() ||
           footprint.positionTypeText.contains(QStringLiteral("卫星"));
}

// Asked at the end of a segment and again on the next tick, and a lookup may have to read through
// many rows, so the answer is kept. -1 is a kept answer too; m_afterTargetIndex must go back to -2
// whenever the target changes.
int FootprintReplay::afterTarget()
{
    if (m_afterTargetIndex == -2) {
        m_afterTargetIndex = m_track ? m_track->next(m_targetIndex + 1) : -1;
    }
    return m_afterTargetIndex;
}

int FootprintReplay::doWorkProc()
{
    if (m_replayCounter == 0) {
        const int first = m_track ? m_track->next(0) : -1;
        if (first < 0) {
            stopDraw();
            return 0;
        }
        // Start and target are both the first footprint here, so the next segment, which turns the
        // target into its start, begins from it.
        m_previousIndex = first;
        m_previous = m_track->at(first);
        m_targetIndex = first;
        m_target = m_previous;
        m_afterTargetIndex = -2;
        draw(first, FootprintReached, 0, 0, 0, 0);
        m_replayCounter = 1;
        return 1;
    }
    if (m_curPlayPos >= m_subdivisionPoints.size()) {
        const int next = afterTarget();
        if (next < 0) {
            stopDraw();
            AlertPresenter::shareInstance().showMessage(QStringLiteral("足迹回放结束！"),
                                                        QStringLiteral("确定"));
            setPlayingCommand(Stop);
            return 1;
        }
        // The target reached becomes the start, where the walker stands.
        m_previousIndex = m_targetIndex;
        m_previous = m_target;
        m_targetIndex = next;
        m_target = m_track->at(next);
        m_afterTargetIndex = -2;
        const ReplayFootprint& previous = m_previous;
        const ReplayFootprint& target = m_target;
        const ReplayPoint from{previous.latitude, previous.longitude};
        const ReplayPoint to{target.latitude, target.longitude};
        LPLOG(lcLocation) << QStringLiteral("当前点:[%1, %2], 下一个点:[%3, %4]")
                                 .arg(from.latitude)
                                 .arg(from.longitude)
                                 .arg(to.latitude)
                                 .arg(to.longitude);
        m_subdivisionPoints = productRouteWithCoordinate({from, to}, m_divisionPart);
        m_curPlayPos = 0;
        m_useDottedLine = false;
        if (!isSatellite(previous) || !isSatellite(target)) {
            m_useDottedLine = true;
            return 1;
        }
        // Both values are minutes of the day, so 23:50 to 00:10 gives 10 - 1430 = -1420. A
        // negative gap is drawn dotted, without a route search.
        const int gap =
            minitesFromNum(target.reportTimeText) - minitesFromNum(previous.reportTimeText);
        if (gap < 0 || gap > kPlanMaxMinutes) {
            m_useDottedLine = true;
        }
        const float distance = pointsDistance(from, to);
        if (distance > kPlanMaxMetres) {
            m_useDottedLine = true;
        }
        if (m_useDottedLine) {
            return 1;
        }
        // For example, 5000 m in 5 minutes is 60 km/h and asks for driving even when both reported
        // speeds are low. A gap of 0 gives an average of 0, which leaves the choice to the
        // reported speeds.
        const bool driving = previous.speed > kDrivingSpeed || target.speed > kDrivingSpeed ||
                             averageSpeedWithDistance(distance, gap) > kDrivingAverageKmh;
        // Status and number are set before the block runs, so it can read awaitedRoute() and may
        // even deliver a route at once. With no block set, the wait ends by time-out.
        m_mapRouteStatus = 1;
        ++m_routeSerial;
        m_lastDoWorkTime = now();
        if (m_pathPlanBlock) {
            m_pathPlanBlock(driving ? Driving : Walking, from.latitude, from.longitude, to.latitude,
                            to.longitude, distance);
        }
        return 1;
    }
    if (m_curPlayPos == 0) {
        // The walker already stands on the path's first point.
        m_curPlayPos = 1;
        return 1;
    }
    const ReplayPoint p0 = m_subdivisionPoints.at(m_curPlayPos - 1);
    const ReplayPoint p1 = m_subdivisionPoints.at(m_curPlayPos);
    // A dotted path draws its odd pieces only: of 30 pieces, 1, 3, up to 29 are drawn. The walker
    // still moves over the others.
    if (!m_useDottedLine || (m_curPlayPos % 2) == 1) {
        const float dLat = p1.latitude - p0.latitude;
        const float dLng = p1.longitude - p0.longitude;
        if (std::sqrt(dLat * dLat + dLng * dLng) > kMinPiece) {
            draw(-1, m_useDottedLine ? DashedPiece : SolidPiece, p0.latitude, p0.longitude,
                 p1.latitude, p1.longitude);
        }
    }
    // The target footprint carries the walker's last position, so the next segment starts
    // where the walker stands.
    m_target.latitude = p1.latitude;
    m_target.longitude = p1.longitude;
    // The new position goes first and the one just left second, the reverse of the order used for
    // a piece.
    draw(m_targetIndex, WalkerMoved, p1.latitude, p1.longitude, p0.latitude, p0.longitude);
    if (m_curPlayPos >= m_subdivisionPoints.size() - 1) {
        // The last footprint is marked by the walker standing on it.
        if (afterTarget() >= 0) {
            draw(m_targetIndex, FootprintReached, p1.latitude, p1.longitude, p0.latitude,
                 p0.longitude);
        }
        ++m_replayCounter;
    }
    // Going past the last point is what makes the next tick choose a new segment.
    ++m_curPlayPos;
    return int(m_delayTime);
}

bool FootprintReplay::applyPlannedRoute(int route, double distanceMetres,
                                        const QList<ReplayPoint>& stepEntrances,
                                        float referDistance)
{
    // A late result (of an earlier segment, or of one the engine gave up on) would move the
    // walker onto another pair's streets.
    if (route == 0 || route != awaitedRoute()) {
        return false;
    }
    // The floor forgives a fraction of a metre: with a reference of 1000, a route of 2000.9 m
    // passes and one of 2001 m does not.
    if (std::floor(distanceMetres) > 2.0 * referDistance || stepEntrances.isEmpty() ||
        stepEntrances.size() > kMaxRouteSteps || m_subdivisionPoints.isEmpty()) {
        return false;
    }
    // A route that really joins the two ends, and is no longer than it says, starts near the
    // first and never strays further from both ends together than its length.
    const ReplayPoint start = m_subdivisionPoints.first();
    const ReplayPoint end = m_subdivisionPoints.last();
    if (pointsDistance(start, stepEntrances.first()) > kRouteSnapMetres) {
        return false;
    }
    // With a reference of 1000 m and a route of 1800 m, a step's distances to both ends may add up
    // to 2800 m.
    const double reach = std::max(distanceMetres, double(referDistance)) + 2.0 * kRouteSnapMetres;
    for (const ReplayPoint& p : stepEntrances) {
        // The finite test is needed because a comparison with NaN is false, so such a step would
        // pass the distance limit.
        if (!std::isfinite(p.latitude) || !std::isfinite(p.longitude) ||
            double(pointsDistance(start, p)) + double(pointsDistance(p, end)) > reach) {
            return false;
        }
    }
    QList<ReplayPoint> path;
    if (stepEntrances.size() < kRouteStepsAsPath) {
        const ReplayPoint first = m_subdivisionPoints.first();
        const ReplayPoint last = m_subdivisionPoints.last();
        QList<ReplayPoint> corners{first};
        corners.append(stepEntrances);
        corners.append(last);
        path.append(first);
        // Each leg adds its parts without its starting point, so corners are not repeated. Two
        // steps give four corners, three legs and 1 + 9 = 10 points.
        for (qsizetype leg = 1; leg < corners.size(); ++leg) {
            const ReplayPoint p = corners.at(leg - 1);
            const ReplayPoint q = corners.at(leg);
            for (int i = 1; i <= kLegParts; ++i) {
                path.append({p.latitude + (q.latitude - p.latitude) / kLegParts * float(i),
                             p.longitude + (q.longitude - p.longitude) / kLegParts * float(i)});
            }
        }
    } else {
        path = stepEntrances;
    }
    m_subdivisionPoints = path;
    m_curPlayPos = 0;
    m_mapRouteStatus = 0;
    return true;
}

// Each pair of points gives parts + 1 points, both ends included, so 30 parts give 31. With three
// or more points the inner ones appear twice; an empty list gives an empty path.
QList<ReplayPoint> FootprintReplay::productRouteWithCoordinate(const QList<ReplayPoint>& points,
                                                               int parts)
{
    QList<ReplayPoint> path;
    if (points.size() == 1) {
        path.append(points.first());
        return path;
    }
    // A path is never cut into fewer than one part.
    const int n = std::max(parts, 1);
    for (qsizetype k = 1; k < points.size(); ++k) {
        const ReplayPoint p = points.at(k - 1);
        const ReplayPoint q = points.at(k);
        const float stepLat = (q.latitude - p.latitude) / float(n);
        const float stepLng = (q.longitude - p.longitude) / float(n);
        for (int i = 0; i <= n; ++i) {
            path.append({p.latitude + stepLat * float(i), p.longitude + stepLng * float(i)});
        }
    }
    return path;
}

// Great-circle distance in metres by the spherical law of cosines; one degree of latitude comes to
// about 111,195 m.
float FootprintReplay::pointsDistance(ReplayPoint a, ReplayPoint b)
{
    constexpr double toRad = std::numbers::pi / 180.0;
    const double phi1 = a.latitude * toRad;
    const double phi2 = b.latitude * toRad;
    const double dLambda = (b.longitude - a.longitude) * toRad;
    // Rounding can carry the cosine of a zero angle past 1, where acos has no value.
    const double cosine = std::clamp(std::sin(phi1) * std::sin(phi2) +
                                         std::cos(phi1) * std::cos(phi2) * std::cos(dLambda),
                                     -1.0, 1.0);
    return float(std::acos(cosine) * kEarthRadiusKm * 1000.0);
}

// 08:30:15 gives 510: the date and the seconds are dropped. Text that does not parse gives 0, the
// same as midnight.
int FootprintReplay::minitesFromNum(const QString& reportTime)
{
    const QDateTime time =
        QDateTime::fromString(reportTime.trimmed(), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!time.isValid()) {
        return 0;
    }
    return time.time().hour() * 60 + time.time().minute();
}

float FootprintReplay::averageSpeedWithDistance(float metres, int minutes)
{
    if (minutes < 1) {
        return 0;
    }
    return metres / (float(minutes) / 60.0F) / 1000.0F;
}

// The angle is first taken from north within a quarter circle, then moved to its own quarter. With
// equal offsets, north-east gives 45, south-east 180 - 45 = 135, south-west 225 and north-west
// 315; equal points give 0.
double FootprintReplay::getAngle(ReplayPoint from, ReplayPoint to)
{
    const double dLng = std::fabs(double(to.longitude) - double(from.longitude));
    const double dLat = std::fabs(double(to.latitude) - double(from.latitude));
    double angle = std::atan2(dLng, dLat);
    const bool west = to.longitude < from.longitude;
    const bool south = to.latitude < from.latitude;
    if (!west) {
        angle = south ? std::numbers::pi - angle : angle;
    } else {
        angle = south ? angle + std::numbers::pi : 2 * std::numbers::pi - angle;
    }
    const double degrees = angle * 180.0 / std::numbers::pi;
    LPLOG(lcLocation) << "dRotateAngle:" << degrees;
    return degrees;
}
