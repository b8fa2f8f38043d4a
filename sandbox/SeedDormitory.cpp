/*
 * Houses the boarding students in rooms and works out their dormitory swipes. The constructor
 * takes the school days, clock and boarders from the seed and deals the boarders to buildings and
 * rooms. Swipes are not stored: swipesOf() computes them per request from a hash of student, day
 * and bucket, so repeated calls agree, and then holds back those the clock has not reached.
 */
#include "sandbox/SeedDormitory.h"

#include <QJsonArray>
#include <algorithm>

namespace sandbox
{

namespace
{
// A missing or malformed time gives an invalid QTime, not midnight.
QTime timeIn(const QJsonObject& row, const char* key)
{
    return QTime::fromString(row.value(QLatin1String(key)).toString(), QStringLiteral("HH:mm"));
}

// A fixed hash of student, day and bucket: the same rows on every load and every request.
quint32 draw(qint64 uid, const QDate& day, int bucket, quint32 salt)
{
    // The products wrap modulo 2^64, which is well defined for unsigned types. The salt gives
    // separate values for the same student, day and bucket.
    quint64 x = quint64(uid) * 0x9E3779B97F4A7C15ull ^ quint64(day.toJulianDay()) * 0xC2B2AE35ull ^
                quint64(bucket) * 0x27D4EB2Full ^ salt;
    // The shifts bring high bits down into the low ones, which matter here because callers take
    // remainders of the result.
    x ^= x >> 31;
    x *= 0x7FB5D329728EA185ull;
    x ^= x >> 27;
    return quint32(x);
}
} // namespace

// The students and school days are copied once, so a later change in the seed does not reach this
// object; the clock is shared and keeps moving. Asking for the school days also makes the seed
// generate its swipes.
SeedDormitory::SeedDormitory(const SeedData& seed, const QJsonObject& description)
{
    // All three sizes are used as divisors, directly or multiplied together, so 0 or a negative
    // number is raised to 1.
    const int roomSize = std::max(1, description.value(QLatin1String("roomSize")).toInt(6));
    const int perFloor = std::max(1, description.value(QLatin1String("roomsPerFloor")).toInt(4));
    const int floors = std::max(1, description.value(QLatin1String("floorsPerBuilding")).toInt(3));
    for (const QJsonValue& v : description.value(QLatin1String("buckets")).toArray()) {
        const QJsonObject row = v.toObject();
        m_buckets.append({row.value(QLatin1String("bucketId")).toInt(), timeIn(row, "earliest"),
                          timeIn(row, "punctual"), timeIn(row, "latest")});
    }
    const QJsonObject chances = description.value(QLatin1String("perMille")).toObject();
    m_late = chances.value(QLatin1String("late")).toInt();
    m_leaveEarly = chances.value(QLatin1String("leaveEarly")).toInt();
    m_onLeave = chances.value(QLatin1String("onLeave")).toInt();
    m_missingCard = chances.value(QLatin1String("missingCard")).toInt();
    m_schoolDays = seed.schoolDays();
    m_clock = seed.clock();

    QList<SeedStudent> boarders;
    for (const SeedStudent& s : seed.students()) {
        if (s.isBoarding) {
            boarders.append(s);
        }
    }
    // Sorting by uid makes the room of a student independent of the order of the seed's list.
    std::sort(boarders.begin(), boarders.end(),
              [](const SeedStudent& a, const SeedStudent& b) { return a.uid < b.uid; });
    // Boarders are dealt to the buildings in turn and then to a building's rooms in turn, so
    // that a class's boarders live in several rooms of several buildings.
    const int perBuilding = perFloor * floors;
    // Rounds up: 100 boarders at 6 to a room need 17 rooms, and at 12 rooms to a building that
    // makes 2 buildings. With no boarders there is still one building, so the remainder below has
    // a divisor.
    const int roomCount = int((boarders.size() + roomSize - 1) / roomSize);
    const int buildings = std::max(1, (roomCount + perBuilding - 1) / perBuilding);
    QList<QList<qint64>> ofBuilding(buildings);
    for (int i = 0; i < boarders.size(); ++i) {
        ofBuilding[i % buildings].append(boarders.at(i).uid);
    }
    for (int b = 0; b < buildings; ++b) {
        const QList<qint64>& uids = ofBuilding.at(b);
        // Counted again for each building: 50 boarders need 9 rooms.
        const int rooms = int((uids.size() + roomSize - 1) / roomSize);
        const qsizetype first = m_rooms.size();
        for (int k = 0; k < rooms; ++k) {
            // With 4 rooms to a floor, k = 5 is the second room on floor 2, number 202; in
            // building 2 its id is 2202.
            const int number = (k / perFloor + 1) * 100 + k % perFloor + 1;
            m_rooms.append(
                {(b + 1) * 1000 + number, QString::number(number), b + 1, QString::number(b + 1)});
        }
        for (int i = 0; i < uids.size(); ++i) {
            // Room by room in turn, so the rooms of a building differ by at most one boarder. An
            // empty building has 0 rooms, but then this loop does not run.
            const qint64 roomId = m_rooms.at(first + i % rooms).id;
            m_roomOfStudent.insert(uids.at(i), roomId);
            m_boarders[roomId].append(uids.at(i));
        }
    }
}

// Empty for a student who does not board, as only boarders were given a room.
std::optional<SeedRoom> SeedDormitory::roomOf(qint64 studentUid) const
{
    const auto it = m_roomOfStudent.constFind(studentUid);
    if (it == m_roomOfStudent.constEnd()) {
        return std::nullopt;
    }
    for (const SeedRoom& room : m_rooms) {
        if (room.id == *it) {
            return room;
        }
    }
    return std::nullopt;
}

QList<int> SeedDormitory::bucketIds() const
{
    QList<int> ids;
    for (const Bucket& b : m_buckets) {
        ids.append(b.id);
    }
    return ids;
}

QList<SeedSwipe> SeedDormitory::swipesOf(qint64 studentUid, const QDate& day) const
{
    QList<SeedSwipe> swipes;
    // Without a room or on a day that is not a school day there is nothing to expect, so the list
    // is empty and not filled with missing cards.
    if (!m_roomOfStudent.contains(studentUid) || !isSchoolDay(day)) {
        return swipes;
    }
    const QDateTime now = m_clock->now();
    for (const Bucket& b : m_buckets) {
        SeedSwipe swipe;
        swipe.studentUid = studentUid;
        swipe.day = day;
        swipe.bucketId = b.id;
        // The outcome and the minute use different salts, so that the minute is not tied to the
        // outcome's roll.
        const int roll = int(draw(studentUid, day, b.id, 1) % 1000);
        const quint32 minuteRoll = draw(studentUid, day, b.id, 2);
        // At least 1, because both spans are divisors below and a bucket may have equal times.
        const int early = std::max(1, int(b.earliest.secsTo(b.punctual) / 60));
        const int late = std::max(1, int(b.punctual.secsTo(b.latest) / 60));
        // The chances are added up step by step: with 30 late and 20 leaving early, a roll of 45
        // is an early leave.
        if (roll < m_late) {
            swipe.result = SeedAttendanceResult::Late;
            // From 1 minute after punctual up to the latest: a span of 30 gives 1 to 30 minutes.
            swipe.time = b.punctual.addSecs(60 * (1 + int(minuteRoll % quint32(late))));
        } else if (roll < m_late + m_leaveEarly) {
            swipe.result = SeedAttendanceResult::LeaveEarly;
            // Falls 1 to 20 minutes before the bucket opens, so outside its window.
            swipe.time = b.earliest.addSecs(-60 * (1 + int(minuteRoll % 20)));
        } else if (roll < m_late + m_leaveEarly + m_onLeave) {
            swipe.result = SeedAttendanceResult::OnLeave;
        } else if (roll < m_late + m_leaveEarly + m_onLeave + m_missingCard) {
            swipe.result = SeedAttendanceResult::MissingCard;
        } else {
            swipe.result = SeedAttendanceResult::Normal;
            swipe.time = b.earliest.addSecs(60 * int(minuteRoll % quint32(early)));
        }
        // On leave and missing cards have no time, so they become known when the bucket closes.
        swipe.known = swipe.time.isValid() ? swipe.time : b.latest;
        if (SeedData::happenedBy(swipe, now)) {
            swipes.append(swipe);
        }
    }
    return swipes;
}

} // namespace sandbox
