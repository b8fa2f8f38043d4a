/*
 * Gives each terminal a place worked out from a hash of its IMEI, unless the location seed fixes
 * one, so a terminal that does not move lies at the same spot in every run. The LocationStore
 * constructor builds the terminals once from the students and the spare list; afterwards the
 * handlers change nothing but the chosen defaults. A request picks terminals by IMEI, child or
 * pupil, then positionRow() takes metres from fixOf(), turns them to the present moment with
 * whereNow() and writes the reply map. locationHandlers() ties the command pairs to the store's
 * methods.
 */
#include "sandbox/handlers/LocationHandlers.h"

#include "geo/CoordinateConverter.h"
#include "sandbox/SeedData.h"
#include "sandbox/SeedFiles.h"
#include "sandbox/TownMap.h"
#include "sandbox/handlers/LazyStore.h"
#include "sandbox/handlers/RequestHelpers.h"

#include <QDateTime>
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

// The defaults are what a spare terminal keeps where its seed entry names no value. Type 2 is the
// one listen() accepts as a watch, and child is the uid under which add() files the terminal.
struct Terminal {
    QString imei;
    QString tel;
    QString name;
    int type = 0;
    int productTypeId = 1;
    int bat = 100;
    qint64 child = 0;
};

// Metres from the school's centre, which is why their hypot can be compared with the school's
// radius. positionRow() searches positionType for the base station word, so a new wording has to
// keep it.
struct Fix {
    double east = 0;
    double north = 0;
    QString positionType;
    bool moving = false;
};

// FNV-1a taken over UTF-16 units rather than bytes, wrapping modulo 2^32. Nothing but the text
// goes in, so changing this function moves every terminal without a fixed entry and shifts the
// report times as well.
quint32 hashOf(const QString& imei)
{
    quint32 h = 2166136261u;
    for (QChar c : imei) {
        h = (h ^ c.unicode()) * 16777619u;
    }
    return h;
}

class LocationStore
{
public:
    LocationStore(std::shared_ptr<SeedData> seed, const QJsonObject& file,
                  const QJsonObject& terminals)
        : m_seed(std::move(seed))
    {
        m_inSchoolPerMille = file.value(QLatin1String("inSchoolPerMille")).toInt(850);
        // Both "every" values become divisors of a modulus in fixOf(), so a 0 from the file would
        // divide by zero; 1 is the least allowed and means every candidate.
        m_baseStationEvery = std::max(1, file.value(QLatin1String("baseStationEvery")).toInt(4));
        m_movingEvery = std::max(1, file.value(QLatin1String("movingEvery")).toInt(5));
        // Of two entries with the same IMEI the later one wins, and a missing east or north reads
        // as 0, the school's centre.
        for (const QJsonValue& v : file.value(QLatin1String("fixed")).toArray()) {
            const QJsonObject o = v.toObject();
            m_fixed.insert(o.value(QLatin1String("imei")).toString(),
                           Fix{o.value(QLatin1String("east")).toDouble(),
                               o.value(QLatin1String("north")).toDouble(),
                               o.value(QLatin1String("positionType")).toString(),
                               o.value(QLatin1String("moving")).toBool()});
        }
        // The same terminals as the terminal pairs list: one per student (kind, battery and
        // number by the student's id unless overridden), and the spare ones bound to a child.
        QMap<qint64, QJsonObject> overrides;
        for (const QJsonValue& v : terminals.value(QLatin1String("overrides")).toArray()) {
            overrides.insert(v.toObject().value(QLatin1String("uid")).toInteger(), v.toObject());
        }
        for (const SeedStudent& s : m_seed->students()) {
            if (s.imei.isEmpty()) {
                continue;
            }
            // For uid 1234: number 13900001234, type 1234 % 3 = 1, product type 1234 % 4 + 1 = 3,
            // battery 45658 % 100 + 1 = 59. The + 1 keeps the battery within 1 to 100 and the
            // product type within 1 to 4.
            Terminal t{s.imei,
                       QStringLiteral("139%1").arg(s.uid % 100000000, 8, 10, QLatin1Char('0')),
                       s.realName + QStringLiteral("的终端"),
                       int(s.uid % 3),
                       int(s.uid % 4) + 1,
                       int((s.uid * 37) % 100) + 1,
                       s.uid};
            // Overrides have to be applied before add(), which stores a copy; a later change to t
            // would not reach the map.
            if (overrides.contains(s.uid)) {
                apply(t, overrides.value(s.uid));
            }
            add(t);
        }
        // The spare ones come after the students' own, because defaultOf() falls back on the first
        // terminal filed for a child: a child's own terminal thus stays the default until another
        // is chosen.
        for (const QJsonValue& v : terminals.value(QLatin1String("spare")).toArray()) {
            const QJsonObject o = v.toObject();
            const qint64 child = o.value(QLatin1String("boundTo")).toInteger();
            // Missing or 0 means bound to nobody, so there is no child to file it under.
            if (child == 0) {
                continue;
            }
            Terminal t;
            t.imei = o.value(QLatin1String("imei")).toString();
            t.name = QStringLiteral("终端") + t.imei.right(4);
            t.child = child;
            apply(t, o);
            add(t);
        }
    }

    // 7/36.
    QVariantMap school(const QVariantMap&)
    {
        // No lock here: the reply comes from the seed and the town map, not from the store's own
        // fields.
        const SeedSchool s = m_seed->school();
        return {
            {QStringLiteral("lat"), s.latitude},
            {QStringLiteral("lng"), s.longitude},
            {QStringLiteral("radius"), s.radius},
            {QStringLiteral("address"), TownMap::shared().addressOf({s.latitude, s.longitude})}};
    }

    // 15/1: one terminal by IMEI, else the child's default terminal. Asked for satellite fixes
    // only, a terminal whose last fix came from a base station answers its last satellite fix,
    // two hours older and a street away.
    QVariantMap current(const QVariantMap& request)
    {
        const QVariantMap context = contextOf(request);
        const QString imei = context.value(QStringLiteral("imei")).toString();
        const bool gpsOnly = context.value(QStringLiteral("position_type")).toInt() == 1;
        QMutexLocker lock(&m_mutex);
        QVariantList rows;
        QString chosen = imei;
        // Only an empty IMEI falls back on the child's default. One that is given but unknown
        // yields no row and "terminal_type" 0.
        if (chosen.isEmpty()) {
            chosen = defaultOf(idOf(context, "uid_child"));
        }
        if (m_terminals.contains(chosen)) {
            rows.append(positionRow(m_terminals.value(chosen), gpsOnly));
        }
        return {{QStringLiteral("position"), rows},
                {QStringLiteral("terminal_type"), rows.isEmpty() ? 0 : 1}};
    }

    // 15/8: the default terminal of each of the parent's children, with how many it has.
    QVariantMap defaults(const QVariantMap& request)
    {
        const auto parent = m_seed->parent(idOf(contextOf(request), "uid"));
        QMutexLocker lock(&m_mutex);
        QVariantList rows;
        if (parent) {
            for (qint64 child : parent->childUids) {
                const QString imei = defaultOf(child);
                if (imei.isEmpty()) {
                    continue;
                }
                QVariantMap row = positionRow(m_terminals.value(imei));
                // Spare terminals count too: a child with its own terminal and one spare gets 2,
                // though only the default has a row.
                row.insert(QStringLiteral("count"), m_ofChild.value(child).size());
                rows.append(row);
            }
        }
        return {{QStringLiteral("mapGetChildIMEIByUidResult"), rows}};
    }

    // 15/4: the school's pupils in (io 0) or out of (io 1) school, a page of "size".
    QVariantMap schoolList(const QVariantMap& request)
    {
        const QVariantMap context = contextOf(request);
        const int io = context.value(QStringLiteral("io")).toInt();
        // A missing or zero size becomes 1 and a missing index becomes page 1, so the arithmetic
        // below never starts at a negative position.
        const int size = std::clamp(context.value(QStringLiteral("size")).toInt(), 1, 100);
        const int index = std::max(1, context.value(QStringLiteral("index")).toInt());
        QMutexLocker lock(&m_mutex);
        QVariantList all;
        for (const SeedStudent& s : m_seed->students()) {
            if (s.imei.isEmpty() || !m_terminals.contains(s.imei)) {
                continue;
            }
            // operator[] on a non-const QMap inserts a missing key, so the contains() test above
            // has to come first.
            const Terminal& t = m_terminals[s.imei];
            // This goes by the pupil's own IMEI, whatever default 7/64 has chosen for the child.
            if (int(isOutOfSchool(t)) == io) {
                all.append(s.uid);
            }
        }
        QVariantList rows;
        // With 25 pupils, index 3 and size 10, i runs from 20 to 24. A page past the end gives no
        // rows, while "count" still tells the whole number.
        for (int i = (index - 1) * size; i < std::min<int>(int(all.size()), index * size); ++i) {
            // The result is used unchecked, which relies on student() finding each uid that
            // students() listed.
            const auto s = m_seed->student(all.at(i).toLongLong());
            QVariantMap row = positionRow(m_terminals.value(s->imei));
            // The list gives the terminal's form as it is, not a watch's profile.
            rows.append(row);
        }
        return {{QStringLiteral("mapCommandEntityResult"), rows},
                {QStringLiteral("count"), all.size()}};
    }

    // 15/5: pupils of the school whose name contains the text. Every other record carries
    // the satellite's own coordinates with "changed" false, as the service sends them.
    QVariantMap search(const QVariantMap& request)
    {
        const QString name = contextOf(request).value(QStringLiteral("student_name")).toString();
        QMutexLocker lock(&m_mutex);
        QVariantList rows;
        // Every name contains the empty text, so a blank search would otherwise return the whole
        // school.
        if (!name.trimmed().isEmpty()) {
            for (const SeedStudent& s : m_seed->students()) {
                if (!s.realName.contains(name.trimmed()) || !m_terminals.contains(s.imei)) {
                    continue;
                }
                const QVariantMap p = positionRow(m_terminals.value(s.imei));
                const MapCoordinate bd{p.value(QStringLiteral("lat_baidu")).toDouble(),
                                       p.value(QStringLiteral("lng_baidu")).toDouble()};
                // positionRow() gives Baidu coordinates; the satellite pair is worked back from
                // them, so both pairs in a row mean the same point.
                const MapCoordinate wgs = CoordinateConverter::bd09ToWgs84(bd);
                // The uid's parity decides, not the place in the list, so a pupil keeps the same
                // flag in every search: uid 7 gives false, uid 8 true.
                const bool changed = s.uid % 2 == 0;
                QVariantMap row{{QStringLiteral("IMEI"), s.imei},
                                {QStringLiteral("student_name"), s.realName},
                                {QStringLiteral("student_id"), s.uid},
                                {QStringLiteral("flag"), s.isBoarding},
                                {QStringLiteral("changed"), changed},
                                {QStringLiteral("lat"), wgs.latitude},
                                {QStringLiteral("lng"), wgs.longitude},
                                {QStringLiteral("lat_baidu"), bd.latitude},
                                {QStringLiteral("lng_baidu"), bd.longitude}};
                for (const char* key :
                     {"addr", "bat", "distance", "io", "name", "position_type", "report_time",
                      "status", "school_id", "grade_name", "class_id", "grade_id", "tel",
                      "grade_type_id", "class_name"}) {
                    row.insert(QLatin1String(key), p.value(QLatin1String(key)));
                }
                rows.append(row);
            }
        }
        return SandboxServer::listContext(rows);
    }

    // 7/64.
    QVariantMap setDefault(const QVariantMap& request)
    {
        const QVariantMap context = contextOf(request);
        const QString imei = context.value(QStringLiteral("imei")).toString();
        QMutexLocker lock(&m_mutex);
        if (!m_terminals.contains(imei)) {
            return res(0);
        }
        // Filed under the terminal's own child; a child named in the request is not looked at. The
        // choice lives in memory only.
        m_default.insert(m_terminals.value(imei).child, imei);
        return res(1);
    }

    // 7/51: a watch switches listening on ("res" 0); other terminals cannot.
    QVariantMap listen(const QVariantMap& request)
    {
        const QString imei = contextOf(request).value(QStringLiteral("imei")).toString();
        QMutexLocker lock(&m_mutex);
        // Success is 0 here, the reverse of setDefault() and ring(), where 1 means done.
        return res(m_terminals.contains(imei) && m_terminals.value(imei).type == 2 ? 0 : 1);
    }

    // 7/52.
    QVariantMap ring(const QVariantMap& request)
    {
        const QString imei = contextOf(request).value(QStringLiteral("imei")).toString();
        QMutexLocker lock(&m_mutex);
        return res(m_terminals.contains(imei) ? 1 : 0);
    }

private:
    // Absent fields keep what t already holds, so the same function serves overrides on a
    // student's terminal and the full entry of a spare one.
    static void apply(Terminal& t, const QJsonObject& o)
    {
        t.type = o.value(QLatin1String("type")).toInt(t.type);
        t.productTypeId = o.value(QLatin1String("productTypeId")).toInt(t.productTypeId);
        t.bat = o.value(QLatin1String("bat")).toInt(t.bat);
        if (o.contains(QLatin1String("tel"))) {
            t.tel = o.value(QLatin1String("tel")).toString();
        }
    }

    // Runs only from the constructor, hence without the lock. The order of calls is the order of
    // m_ofChild and so decides the default.
    void add(const Terminal& t)
    {
        m_terminals.insert(t.imei, t);
        m_ofChild[t.child].append(t.imei);
    }

    // Returns an empty string for a child without terminals, since value(0) of an empty list is a
    // default QString; callers have to allow for that.
    QString defaultOf(qint64 child) const
    {
        const QString chosen = m_default.value(child);
        if (!chosen.isEmpty()) {
            return chosen;
        }
        return m_ofChild.value(child).value(0);
    }

    // A fixed entry wins outright. Otherwise different shifts of one hash settle bearing, side,
    // distance, kind of fix and movement, so these vary between terminals yet stay put for each.
    Fix fixOf(const Terminal& t) const
    {
        if (m_fixed.contains(t.imei)) {
            return m_fixed.value(t.imei);
        }
        const quint32 h = hashOf(t.imei);
        const double radius = m_seed->school().radius;
        // Steps of a tenth of a degree, clockwise from north, as east takes the sine: 900 of 3600
        // is 90 degrees, due east.
        const double bearing = (h % 3600) / 3600.0 * 2 * std::numbers::pi;
        const bool inside = int((h >> 12) % 1000) < m_inSchoolPerMille;
        // With a radius of 200 and a hash part of 500, a pupil inside is 60 m from the centre and
        // one outside 280 + 1000 = 1280 m. The gap between 0.6 and 1.4 radii keeps generated
        // places clear of the circle's edge.
        const double distance = inside ? ((h >> 4) % 1000) / 1000.0 * radius * 0.6
                                       : radius * 1.4 + ((h >> 8) % 1000) / 1000.0 * 2000.0;
        Fix f{distance * std::sin(bearing), distance * std::cos(bearing),
              (h >> 20) % m_baseStationEvery == 0 ? QStringLiteral("基站定位")
                                                  : QStringLiteral("GPS定位"),
              !inside && (h >> 24) % m_movingEvery == 0};
        return f;
    }

    // Metres east and north now: a moving terminal walks round the school, a few degrees a
    // minute, so that every refresh finds it elsewhere.
    std::pair<double, double> whereNow(const Fix& f) const
    {
        if (!f.moving) {
            return {f.east, f.north};
        }
        const double minutes = m_seed->now().toSecsSinceEpoch() / 60.0;
        // 0.05 radians, about 2.9 degrees, a minute makes a full round in some 126 minutes.
        // Turning keeps the distance from the centre, so walking does not flip a terminal between
        // in and out.
        const double angle = minutes * 0.05;
        return {f.east * std::cos(angle) - f.north * std::sin(angle),
                f.east * std::sin(angle) + f.north * std::cos(angle)};
    }

    bool isOutOfSchool(const Terminal& t) const
    {
        const auto [east, north] = whereNow(fixOf(t));
        return std::hypot(east, north) > m_seed->school().radius;
    }

    // Callers hold m_mutex. Place, distance and "io" all come from the same pair of metres, so
    // they agree within a row.
    QVariantMap positionRow(const Terminal& t, bool gpsOnly = false) const
    {
        Fix fix = fixOf(t);
        const bool olderSatelliteFix = gpsOnly && fix.positionType.contains(QStringLiteral("基站"));
        if (olderSatelliteFix) {
            // Shifted before distance and "io" are taken, so both describe the satellite fix and
            // may differ from what the plain request gives.
            fix.east += 120;
            fix.positionType = QStringLiteral("GPS定位");
        }
        const auto [east, north] = whereNow(fix);
        const MapCoordinate at = TownMap::shared().offset(east, north);
        const double distance = std::hypot(east, north);
        const bool out = distance > m_seed->school().radius;
        // 0 to 39 minutes by the hash, 120 to 159 for the older satellite fix; a moving terminal
        // reports as of now.
        const int minutesAgo =
            fix.moving ? 0 : int(hashOf(t.imei) % 40) + (olderSatelliteFix ? 120 : 0);
        QVariantMap row{
            {QStringLiteral("imei"), t.imei},
            {QStringLiteral("name"), t.name},
            {QStringLiteral("type"), t.type},
            {QStringLiteral("product_type_id"), t.productTypeId},
            {QStringLiteral("bat"), t.bat},
            {QStringLiteral("tel"), t.tel},
            {QStringLiteral("status"), 1},
            {QStringLiteral("io"), out ? 1 : 0},
            {QStringLiteral("distance"), out ? int(distance) : 0},
            {QStringLiteral("lat_baidu"), at.latitude},
            {QStringLiteral("lng_baidu"), at.longitude},
            {QStringLiteral("position_type"), fix.positionType},
            {QStringLiteral("addr"), TownMap::shared().addressOf(at)},
            {QStringLiteral("report_time"), m_seed->now()
                                                .addSecs(-60 * minutesAgo)
                                                .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))},
            {QStringLiteral("uid_child"), t.child}};
        // A terminal whose child is not a seed student goes out without the name, school and class
        // keys.
        if (const auto student = m_seed->student(t.child)) {
            const auto schoolClass = m_seed->schoolClass(student->classId);
            const auto grade = schoolClass ? m_seed->grade(schoolClass->gradeId) : std::nullopt;
            row.insert(QStringLiteral("real_name"), student->realName);
            row.insert(QStringLiteral("school_id"), m_seed->school().id);
            row.insert(QStringLiteral("class_id"), student->classId);
            row.insert(QStringLiteral("class_name"), schoolClass ? schoolClass->name : QString());
            row.insert(QStringLiteral("grade_name"), grade ? grade->name : QString());
            row.insert(QStringLiteral("grade_type_id"), grade ? grade->gradeTypeId : 0);
            row.insert(QStringLiteral("student_type_name"),
                       student->isBoarding ? QStringLiteral("住校生") : QStringLiteral("走读生"));
        }
        return row;
    }

    std::shared_ptr<SeedData> m_seed;
    // Guards m_default, which requests change. QMutex is not recursive: the public methods lock
    // it, and the private helpers run under that lock and must not take it again.
    QMutex m_mutex;
    QMap<QString, Terminal> m_terminals;
    QMap<qint64, QStringList> m_ofChild;
    QMap<qint64, QString> m_default;
    QMap<QString, Fix> m_fixed;
    int m_inSchoolPerMille = 850;
    int m_baseStationEvery = 4;
    int m_movingEvery = 5;
};

} // namespace

HandlerTable locationHandlers(const std::shared_ptr<SeedData>& seed)
{
    const LazyStore<LocationStore> store([seed] {
        return std::make_shared<LocationStore>(seed, SeedFiles::load(QStringLiteral("location")),
                                               SeedFiles::load(QStringLiteral("terminals")));
    });
    // Each handler captures its own copy of store, since the locals here are gone once the table
    // is returned. The copies have to lead to one LocationStore: a default set by 7/64 is read
    // back by 15/1 and 15/8.
    auto on = [store](QVariantMap (LocationStore::*handler)(const QVariantMap&)) {
        return [store, handler](const QVariantMap& r) { return ((*store).*handler)(r); };
    };
    return {
        {7, 36, on(&LocationStore::school)},   {15, 1, on(&LocationStore::current)},
        {15, 8, on(&LocationStore::defaults)}, {15, 4, on(&LocationStore::schoolList)},
        {15, 5, on(&LocationStore::search)},   {7, 64, on(&LocationStore::setDefault)},
        {7, 51, on(&LocationStore::listen)},   {7, 52, on(&LocationStore::ring)},
    };
}

} // namespace sandbox
