#pragma once
// Replays a period's footprints without a view of its own: walks a marker from footprint to
// footprint along a straight path cut into equal parts or along a planned route, draws the path
// piece by piece, and reports everything through three blocks that the footprints screen sets.
// Footprints are read one at a time as the walker reaches them, so neither starting nor a step
// costs more on a longer track.
#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>
#include <memory>

// One point of a path: latitude then longitude, in degrees, in single precision.
struct ReplayPoint {
    float latitude = 0;
    float longitude = 0;
    bool operator==(const ReplayPoint&) const = default;
};

// What the engine reads of a footprint.
struct ReplayFootprint {
    float latitude = 0;
    float longitude = 0;
    QString positionTypeText; // holds "卫星" for a satellite fix; empty counts as satellite
    QString reportTimeText;   // "yyyy-MM-dd HH:mm:ss"
    float speed = 0;
};

// The footprints a replay walks, in order, read only as the walker needs them.
class ReplayTrack
{
public:
    virtual ~ReplayTrack() = default;
    // The index of the first footprint at or after `from`, or -1 when the track ends before.
    virtual int next(int from) const = 0;
    // The footprint at an index that next() gave.
    virtual ReplayFootprint at(int index) const = 0;
};

// A track held whole, as a list.
class ReplayList : public ReplayTrack
{
public:
    explicit ReplayList(QList<ReplayFootprint> footPrints) : m_footPrints(std::move(footPrints)) {}
    int next(int from) const override
    {
        return from >= 0 && from < m_footPrints.size() ? from : -1;
    }
    ReplayFootprint at(int index) const override { return m_footPrints.at(index); }

private:
    QList<ReplayFootprint> m_footPrints;
};

class FootprintReplay : public QObject
{
    Q_OBJECT
public:
    enum DrawKind { FootprintReached = 1, DashedPiece = 2, SolidPiece = 3, WalkerMoved = 4 };
    enum Command { Play = 1, Pause = 2, Stop = 3 };
    enum RouteKind { Walking = 1, Driving = 2 };

    // (footprint index in the track or -1, kind, a, b, c, d): see DrawKind.
    using DrawBlock =
        std::function<void(int footprint, int kind, float a, float b, float c, float d)>;
    using ControlBlock = std::function<void(int command)>;
    // (kind, start latitude, start longitude, end latitude, end longitude, reference metres).
    using PathPlanBlock = std::function<void(int kind, float startLat, float startLng, float endLat,
                                             float endLng, float referDistance)>;

    explicit FootprintReplay(QObject* parent = nullptr);

    void footPrintDrawActionWithBlock(DrawBlock block) { m_drawTypeBlock = std::move(block); }
    void footPrintControlTypeWithBlock(ControlBlock block)
    {
        m_controlActionBlock = std::move(block);
    }
    void footPrintPathPlanWihBlock(PathPlanBlock block) { m_pathPlanBlock = std::move(block); }

    // The track the next start walks.
    void setTrack(std::shared_ptr<const ReplayTrack> track) { m_track = std::move(track); }
    void setFootPrints(QList<ReplayFootprint> footPrints)
    {
        setTrack(std::make_shared<ReplayList>(std::move(footPrints)));
    }
    const std::shared_ptr<const ReplayTrack>& track() const { return m_track; }

    void startDraw();
    void stopDraw();
    void pauseDraw();
    void resumeDraw();
    void resetData();

    int playingCommand() const { return m_playingCommand; }
    void setPlayingCommand(int command);
    int playingStatus() const { return m_playingStatus; }
    int mapRouteStatus() const { return m_mapRouteStatus; }
    // How many footprints the walker has reached or is walking to (0 before the first).
    int replayCounter() const { return m_replayCounter; }
    // The track index of the footprint the walker walks to, -1 before the first segment.
    int targetIndex() const { return m_targetIndex; }
    int curPlayPos() const { return m_curPlayPos; }
    bool useDottedLine() const { return m_useDottedLine; }
    const QList<ReplayPoint>& subdivisionPoints() const { return m_subdivisionPoints; }
    float delayTime() const { return m_delayTime; }
    void setDelayTime(float delay) { m_delayTime = delay; }
    int divisionPart() const { return m_divisionPart; }
    void setDivisionPart(int parts) { m_divisionPart = parts; }
    // How long a route search is waited for, in milliseconds.
    double timeOut() const { return m_timeOut; }
    void setTimeOut(double ms) { m_timeOut = ms; }

    // The most steps a planned route may have; a longer one is not walked.
    static constexpr int kMaxRouteSteps = 300;
    // The route search the engine waits for now, 0 when it waits for none. Every search it asks
    // for (through the route-plan block, which runs with this already set) gets a number of its
    // own, never used again by a later segment or a later start.
    int awaitedRoute() const { return m_mapRouteStatus == 1 ? m_routeSerial : 0; }
    // A route the route search found for the search `route`: taken only while the engine still
    // waits for that search, and only when it is at most twice the reference distance long,
    // has steps but no more than kMaxRouteSteps, starts near the segment's start and keeps
    // every step within the reach of both ends that its length allows. It becomes the walker's
    // path (legs cut in three when it has fewer than ten steps, else its step entrances) and
    // the next tick walks it. False when refused, which leaves the straight path in place.
    bool applyPlannedRoute(int route, double distanceMetres,
                           const QList<ReplayPoint>& stepEntrances, float referDistance);

    // One tick of the timer, run by the timer; public so that tests step the engine by hand.
    void doTimer();
    // The delay of the tick now scheduled, in the engine's units, or -1 when none is.
    int scheduledDelay() const { return m_timer.isActive() ? m_scheduledDelay : -1; }
    // Replaces the clock that times route searches (milliseconds, only differences count).
    void setClockForTesting(std::function<qint64()> clock) { m_clock = std::move(clock); }

    // Path and distance helpers the replay is made of.
    static QList<ReplayPoint> productRouteWithCoordinate(const QList<ReplayPoint>& points,
                                                         int parts);
    static float pointsDistance(ReplayPoint a, ReplayPoint b);
    static int minitesFromNum(const QString& reportTime);
    static float averageSpeedWithDistance(float metres, int minutes);
    // Bearing in degrees, 0 to 360 clockwise from north, from one point to another.
    static double getAngle(ReplayPoint from, ReplayPoint to);

private:
    void doTaskWithDelayTime(int delay);
    int doWorkProc();
    void draw(int footprint, int kind, float a, float b, float c, float d);
    static bool isSatellite(const ReplayFootprint& footprint);
    qint64 now() const;
    // The index after the target, looked up once per segment.
    int afterTarget();

    std::shared_ptr<const ReplayTrack> m_track;
    // The segment walked: from the footprint last reached to its target, which carries the
    // walker's position so that the next segment starts where the walker stands.
    int m_previousIndex = -1;
    ReplayFootprint m_previous;
    int m_targetIndex = -1;
    ReplayFootprint m_target;
    int m_afterTargetIndex = -2; // -2: not looked up yet
    QList<ReplayPoint> m_subdivisionPoints;
    int m_divisionPart = 30;
    float m_delayTime = 100;
    int m_playingCommand = Stop;
    int m_playingStatus = 0;
    int m_mapRouteStatus = 0;
    int m_routeSerial = 0;
    int m_replayCounter = 0;
    int m_curPlayPos = 0;
    bool m_useDottedLine = false;
    double m_timeOut = 1000;
    qint64 m_lastDoWorkTime = 0;
    QTimer m_timer;
    int m_scheduledDelay = -1;
    std::function<qint64()> m_clock;
    DrawBlock m_drawTypeBlock;
    ControlBlock m_controlActionBlock;
    PathPlanBlock m_pathPlanBlock;
};
