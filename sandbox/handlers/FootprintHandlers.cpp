/*
 * Computes a terminal's movements from its imei and the clock instead of storing them, so repeated
 * requests agree on the fixes. footprints clips the asked period and steps through it minute by
 * minute; fixAt places the child on that terminal's Day, some fixes are shifted to look like
 * base-station ones, and row turns each into a reply entry. dayOf derives home, park and routes
 * from a hash of the imei and caches them. Points are metres from the school, which lies at the
 * origin, until row converts them.
 */
#include "sandbox/handlers/FootprintHandlers.h"

#include "sandbox/SandboxTown.h"
#include "sandbox/SeedData.h"
#include "sandbox/SeedFiles.h"
#include "sandbox/handlers/LazyStore.h"
#include "sandbox/handlers/RequestHelpers.h"

#include <QDateTime>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QMutex>
#include <QMutexLocker>
#include <cmath>
#include <numbers>

namespace sandbox
{

namespace
{
constexpr int kDayMinutes = 24 * 60;
constexpr int kKeptDays = 3;
// 70 metres a minute is 4.2 km/h on foot, 450 is 27 km/h by car.
constexpr double kWalkMetresPerMinute = 70;
constexpr double kDriveMetresPerMinute = 450;
// Times of day are minutes since midnight: 07:10 is 430 and 16:30 is 990.
constexpr int kLeaveHome = 7 * 60 + 10;
constexpr int kLeaveSchool = 16 * 60 + 30;
constexpr int kParkMinutes = 25;
const QString kSatellite = QStringLiteral("卫星定位");
const QString kBaseStation = QStringLiteral("基站定位");
const char kReportTimeFormat[] = "yyyy-MM-dd HH:mm:ss";

// Scatters the bits so that neighbouring inputs, such as successive minutes, give unlike results.
// It keeps no state, and the same input gives the same output, which the repeatable footprints
// rely on.
quint32 mix(quint32 x)
{
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}

// Where a terminal is at one minute, and how fast it goes there.
struct Fix {
    TownPoint point;
    double kmh = 0;
    // Raises the share of base-station fixes in footprints.
    bool indoors = false;
};

// A walk along a path at a steady pace.
struct Leg {
    QList<TownPoint> path;
    double metres = 0;

    // Uses up the distance segment by segment, then interpolates in the one where it ends. On a
    // path (0,0), (100,0), (100,50) a distance of 120 leaves 20 for the second segment and gives
    // (100,20). Beyond the end it stays on the last point. The test on len avoids dividing by zero
    // where two points coincide.
    TownPoint at(double done) const
    {
        for (qsizetype i = 1; i < path.size(); ++i) {
            const TownPoint d = path.at(i) - path.at(i - 1);
            const double len = std::hypot(d.x(), d.y());
            if (done <= len) {
                return len > 0 ? path.at(i - 1) + d * (done / len) : path.at(i);
            }
            done -= len;
        }
        return path.isEmpty() ? TownPoint() : path.last();
    }
};

// One terminal's day: home, the way to school, school, the park after school, home again.
struct Day {
    TownPoint home;
    TownPoint school;
    TownPoint park;
    Leg toSchool;
    Leg toPark;
    Leg parkToHome;
};

class FootprintStore
{
public:
    FootprintStore(std::shared_ptr<SeedData> seed, const QJsonObject& terminals)
        : m_seed(std::move(seed)), m_town(m_seed->school())
    {
        m_schoolRadius = m_seed->school().radius;
        // A footprint names the pupil its terminal is bound to, as the terminal's position on
        // the map does: a pupil's own card, and a spare terminal bound to a pupil since.
        for (const SeedStudent& student : m_seed->students()) {
            if (!student.imei.isEmpty()) {
                m_names.insert(student.imei, student.realName);
            }
        }
        // Spare terminals come after the pupils' own cards, so for an imei found in both the bound
        // pupil's name replaces the earlier one.
        for (const QJsonValue& v : terminals.value(QLatin1String("spare")).toArray()) {
            const QJsonObject o = v.toObject();
            const auto student = m_seed->student(o.value(QLatin1String("boundTo")).toInteger());
            if (student) {
                m_names.insert(o.value(QLatin1String("imei")).toString(), student->realName);
            }
        }
    }

    // 15/2: one fix a minute over the period, within the last three days.
    QVariantMap footprints(const QVariantMap& request)
    {
        const QVariantMap context = contextOf(request);
        const QString imei = context.value(QStringLiteral("imei")).toString();
        const QDateTime now = m_seed->now();
        QDateTime from =
            QDateTime::fromString(context.value(QStringLiteral("time_begin")).toString(),
                                  QLatin1String(kReportTimeFormat));
        QDateTime to = QDateTime::fromString(context.value(QStringLiteral("time_end")).toString(),
                                             QLatin1String(kReportTimeFormat));
        const bool satelliteOnly = context.value(QStringLiteral("position_type")).toInt() == 1;
        QVariantList rows;
        if (imei.isEmpty() || !from.isValid() || !to.isValid()) {
            return {{QStringLiteral("mTPositionRepotLogRouteEntityResult"), rows}};
        }
        // A period wholly outside the kept days or in the future ends up with from after to, and
        // the loop below then yields no rows.
        from = std::max(from, now.addDays(-kKeptDays));
        to = std::min(to, now);
        // Fixes fall on whole minutes.
        QDateTime t = from;
        // Cutting the seconds can land before the period, so the minute is then rounded up:
        // 10:15:30 becomes 10:15:00 and then 10:16:00, while 10:15:00 stays.
        t.setTime(QTime(from.time().hour(), from.time().minute()));
        if (t < from) {
            t = t.addSecs(60);
        }
        const Day day = dayOf(imei);
        const quint32 seed = quint32(qHash(imei));
        for (; t <= to; t = t.addSecs(60)) {
            const qint64 minuteNumber = t.toSecsSinceEpoch() / 60;
            // The roll depends only on the imei and the minute counted from the epoch, not on
            // where the period starts, so overlapping requests show the same fixes.
            const quint32 roll = mix(seed ^ quint32(minuteNumber));
            const int dayNumber = int(minuteNumber / kDayMinutes);
            Fix fix = fixAt(day, t.time().hour() * 60 + t.time().minute(), dayNumber);
            // Indoors the card often falls back to the base station, elsewhere now and then;
            // such a fix lands a few hundred metres off.
            const bool base = fix.indoors ? roll % 2 == 0 : roll % 7 == 0;
            if (base) {
                // The roll also picks the direction, in whole degrees, and a distance of 80 to 249
                // metres.
                const double angle = double(roll % 360) * std::numbers::pi / 180.0;
                const double off = 80.0 + double((roll >> 9) % 170);
                fix.point += TownPoint(std::cos(angle) * off, std::sin(angle) * off);
            }
            // Dropping the row only here leaves the satellite fixes the same as in an unfiltered
            // request.
            if (satelliteOnly && base) {
                continue;
            }
            rows.append(row(imei, t, fix, base, minuteNumber));
        }
        return {{QStringLiteral("mTPositionRepotLogRouteEntityResult"), rows}};
    }

private:
    // Returns a copy, so that the caller can go on using it after the lock is released, while
    // other requests add days to the hash.
    Day dayOf(const QString& imei)
    {
        QMutexLocker lock(&m_mutex);
        auto it = m_days.find(imei);
        if (it != m_days.end()) {
            return *it;
        }
        const quint32 h = mix(quint32(qHash(imei)));
        // Home is somewhere in the inner town; the park lies south-east of the school.
        auto around = [](quint32 pick) {
            // Both coordinates run from -1200 to 1199. A pick of 2500 gives 100 - 1200 = -1100 for
            // x and, as 2500 >> 12 is 0, -1200 for y.
            return TownPoint(double(int(pick % 2400)) - 1200,
                             double(int((pick >> 12) % 2400)) - 1200);
        };
        Day day;
        day.home = m_town.addressAt(around(h)).point;
        day.school = m_town.addressAt(TownPoint(0, 0)).point;
        // Dividing by 8 narrows the spread to about 150 metres either way around (900, -900).
        // Hashing h + 1 makes the park's pick independent of the home's.
        day.park = m_town.addressAt(TownPoint(900, -900) + around(mix(h + 1)) / 8).point;
        auto leg = [this](const TownPoint& a, const TownPoint& b) {
            const TownRoute r = m_town.route(a, b);
            return Leg{r.path, r.metres};
        };
        day.toSchool = leg(day.home, day.school);
        day.toPark = leg(day.school, day.park);
        day.parkToHome = leg(day.park, day.home);
        m_days.insert(imei, day);
        return day;
    }

    // Takes the stages of the day in order and returns at the first that covers the minute. A way
    // to school of 1000 metres takes ceil(1000 / 70) = 15 minutes, so the child walks from 07:10
    // until 07:25, and at 07:20 has done 10 * 70 = 700 metres.
    static Fix fixAt(const Day& day, int minute, int dayNumber)
    {
        // Every third day the child is driven home from the park.
        const bool driven = dayNumber % 3 == 1;
        const double toSchool = std::ceil(day.toSchool.metres / kWalkMetresPerMinute);
        const double toPark = std::ceil(day.toPark.metres / kWalkMetresPerMinute);
        const double pace = driven ? kDriveMetresPerMinute : kWalkMetresPerMinute;
        const double home = std::ceil(day.parkToHome.metres / pace);
        const double walkKmh = kWalkMetresPerMinute * 60 / 1000;
        double m = minute;
        if (m < kLeaveHome) {
            return {day.home, 0, true};
        }
        m -= kLeaveHome;
        if (m < toSchool) {
            return {day.toSchool.at(m * kWalkMetresPerMinute), walkKmh, false};
        }
        // Compares the untouched minute, as m has already been shifted to count from leaving home.
        if (minute < kLeaveSchool) {
            return {day.school, 0, true};
        }
        m = minute - kLeaveSchool;
        if (m < toPark) {
            return {day.toPark.at(m * kWalkMetresPerMinute), walkKmh, false};
        }
        // From here m is cut down stage by stage: with 20 minutes to the park, the stay there
        // lasts from 16:50 until 17:15 and the way home starts after it.
        m -= toPark;
        if (m < kParkMinutes) {
            return {day.park, 0, false};
        }
        m -= kParkMinutes;
        if (m < home) {
            return {day.parkToHome.at(m * pace), pace * 60 / 1000, false};
        }
        return {day.home, 0, true};
    }

    QVariantMap row(const QString& imei, const QDateTime& t, const Fix& fix, bool base,
                    qint64 minuteNumber) const
    {
        // Address, distance and the flag for being outside the school all follow the shifted point
        // of a base-station fix, so they agree with the position shown. The service point carries
        // latitude in x and longitude in y.
        const QPointF position = m_town.toService(fix.point);
        const double fromSchool = std::hypot(fix.point.x(), fix.point.y());
        const TownAddress address = m_town.addressAt(fix.point);
        const int minuteOfDay = int(minuteNumber % kDayMinutes);
        return {
            {QStringLiteral("imei"), imei},
            {QStringLiteral("real_name"), m_names.value(imei)},
            {QStringLiteral("io"), fromSchool > m_schoolRadius},
            {QStringLiteral("distance"), std::round(fromSchool)},
            {QStringLiteral("spd"), fix.kmh},
            {QStringLiteral("bat"), 100 - minuteOfDay * 70 / kDayMinutes},
            {QStringLiteral("status"), 1},
            {QStringLiteral("addr"), address.province + address.city + address.district +
                                         address.road + address.houseNumber},
            {QStringLiteral("position_type"), base ? kBaseStation : kSatellite},
            {QStringLiteral("type"), 1},
            {QStringLiteral("lat_baidu"), position.x()},
            {QStringLiteral("lng_baidu"), position.y()},
            {QStringLiteral("report_time"), t.toString(QLatin1String(kReportTimeFormat))},
        };
    }

    // Must stay declared before m_town: members are initialised in this order, and the town is
    // built from m_seed.
    std::shared_ptr<SeedData> m_seed;
    SandboxTown m_town;
    double m_schoolRadius = 500;
    QHash<QString, QString> m_names;
    // Guards m_days only; the names and the town are set up in the constructor.
    QMutex m_mutex;
    QHash<QString, Day> m_days;
};

} // namespace

HandlerTable footprintHandlers(const std::shared_ptr<SeedData>& seed)
{
    const LazyStore<FootprintStore> store([seed] {
        return std::make_shared<FootprintStore>(seed, SeedFiles::load(QStringLiteral("terminals")));
    });
    return {{15, 2, [store](const QVariantMap& r) { return store->footprints(r); }}};
}

} // namespace sandbox
