#pragma once
// The seed school's dormitory, generated from dormitory.json over the seed's boarding
// students: rooms grouped into buildings, each boarding student's room, and the dormitory
// swipes of every school day (one per dormitory time bucket). Immutable once made.
#include "sandbox/SeedData.h"

#include <QHash>
#include <QJsonObject>

namespace sandbox
{

struct SeedRoom {
    qint64 id = 0;    // building * 1000 + room number
    QString name;     // "101"
    qint64 domId = 0; // the building
    QString domName;  // "1"
};

class SeedDormitory
{
public:
    SeedDormitory(const SeedData& seed, const QJsonObject& description);

    QList<SeedRoom> rooms() const { return m_rooms; }
    // The room of a boarding student; nullopt for a day student.
    std::optional<SeedRoom> roomOf(qint64 studentUid) const;
    QList<qint64> boardersOf(qint64 roomId) const { return m_boarders.value(roomId); }
    QList<int> bucketIds() const;
    // The boarding student's swipes of a day, one per dormitory bucket, bucket order; of
    // today only those the seed's clock has passed.
    QList<SeedSwipe> swipesOf(qint64 studentUid, const QDate& day) const;
    bool isSchoolDay(const QDate& day) const { return m_schoolDays.contains(day); }

private:
    struct Bucket {
        int id = 0;
        QTime earliest;
        QTime punctual;
        QTime latest;
    };

    QList<SeedRoom> m_rooms;
    QHash<qint64, qint64> m_roomOfStudent;
    QHash<qint64, QList<qint64>> m_boarders;
    QList<Bucket> m_buckets;
    QList<QDate> m_schoolDays;
    std::shared_ptr<SandboxClock> m_clock;
    int m_late = 0;
    int m_leaveEarly = 0;
    int m_onLeave = 0;
    int m_missingCard = 0;
};

} // namespace sandbox
