/*
 * Turns a JSON description into rows: the windows and chances are read once, then each counted day
 * is walked student by student, and a morning, an optional noon and an afternoon swipe are
 * appended. One random generator runs through the whole walk, so each row depends on the draws
 * made before it, and adding, dropping or moving a draw changes the rows that follow. Each swipe
 * passes through settled() on its way into the records, which gives it the moment that
 * SeedData::happenedBy() later compares with the clock.
 */
#include "sandbox/SeedAttendance.h"

#include "sandbox/SeedData.h"
#include "sandbox/SeedRandom.h"

namespace sandbox
{

namespace
{

using Result = SeedAttendanceResult;

// A bucket's window in minutes of the day.
struct Window {
    // Stays 0 when the description has no such bucket; generate() takes a noon window with 0 as
    // absent.
    int bucketId = 0;
    int earliest = 0;
    int punctual = 0;
    int latest = 0;
};

// "07:30" becomes 450. A missing key or text that is not HH:mm gives 0, the same as midnight.
int minutesOf(const QJsonObject& bucket, const char* key)
{
    const QTime t =
        QTime::fromString(bucket.value(QLatin1String(key)).toString(), QStringLiteral("HH:mm"));
    return t.isValid() ? t.hour() * 60 + t.minute() : 0;
}

// A missing key yields an empty object and so a window of zeros, not an error.
Window windowOf(const QJsonObject& description, const char* key)
{
    const QJsonObject bucket = description.value(QLatin1String(key)).toObject();
    return {bucket.value(QLatin1String("bucketId")).toInt(), minutesOf(bucket, "earliest"),
            minutesOf(bucket, "punctual"), minutesOf(bucket, "latest")};
}

// Picks a minute and then seconds within it, so a result can lie up to 59 seconds after the minute
// drawn. It advances the shared generator.
QTime at(SeedRandom& random, int fromMinute, int toMinute)
{
    return QTime(0, 0).addSecs(qint64(random.between(fromMinute, toMinute)) * 60 +
                               random.below(60));
}

QTime minuteOfDay(int minute)
{
    return QTime(0, 0).addSecs(qint64(minute) * 60);
}

// The swipe with the moment its outcome is known: its time, or the window's end without one.
SeedSwipe settled(SeedSwipe swipe, const Window& window)
{
    // A null QTime sorts before every valid one, so without the window's end a missing card would
    // count as known from the start of its day.
    swipe.known = swipe.time.isValid() ? swipe.time : minuteOfDay(window.latest);
    return swipe;
}

} // namespace

// The students must already be in the records, since the loop covers just those. Rows are appended
// and nothing is cleared, so a second call on the same records would add the days and swipes
// again.
void SeedAttendance::generate(const QJsonObject& description, const QDate& today,
                              SeedRecords& records)
{
    SeedRandom random(quint32(description.value(QLatin1String("randomSeed")).toInteger()));
    const Window morning = windowOf(description, "morning");
    const Window afternoon = windowOf(description, "afternoon");
    const Window noon = windowOf(description, "noon");
    const QJsonObject chances = description.value(QLatin1String("perMille")).toObject();
    // The chances are stacked into rising limits for a single draw. With 10 on leave, 5 missing,
    // 30 late and 20 early the limits are 10, 15, 45 and 65: a draw of 12 is a missing card, and
    // 65 or more is a normal day.
    const int onLeave = chances.value(QLatin1String("onLeave")).toInt();
    const int missing = onLeave + chances.value(QLatin1String("missingCard")).toInt();
    const int late = missing + chances.value(QLatin1String("late")).toInt();
    const int early = late + chances.value(QLatin1String("leaveEarly")).toInt();
    const int days = description.value(QLatin1String("days")).toInt();
    const QJsonObject fixedToday = description.value(QLatin1String("today")).toObject();

    // Both ends count: 30 days start 29 days before today. With 0 the start is tomorrow and no day
    // is made.
    for (QDate day = today.addDays(1 - days); day <= today; day = day.addDays(1)) {
        // Today always counts as a school day, so that screens opening on today's date show
        // records whatever the weekday the sandbox runs on.
        if (day.dayOfWeek() > 5 && day != today) {
            continue;
        }
        records.schoolDays.append(day);
        for (const SeedStudent& student : std::as_const(records.students)) {
            // The upper minute is one short of punctual, so that the added seconds cannot carry a
            // normal arrival into the punctual minute.
            SeedSwipe in{student.uid,      day,
                         morning.bucketId, at(random, morning.earliest, morning.punctual - 1),
                         Result::Normal,   {}};
            SeedSwipe out{student.uid,        day,
                          afternoon.bucketId, at(random, afternoon.punctual, afternoon.latest),
                          Result::Normal,     {}};
            // One draw settles the whole day, so a student is never both late and leaving early on
            // drawn outcomes.
            const int draw = random.below(1000);
            if (draw < onLeave) {
                in = {student.uid, day, morning.bucketId, QTime(), Result::OnLeave, {}};
                out = {student.uid, day, afternoon.bucketId, QTime(), Result::OnLeave, {}};
            } else if (draw < missing) {
                // An even draw loses the morning swipe, an odd one the afternoon swipe; the other
                // stays normal.
                SeedSwipe& lost = random.below(2) == 0 ? in : out;
                lost.time = QTime();
                lost.result = Result::MissingCard;
            } else if (draw < late) {
                in.time = at(random, morning.punctual + 1, morning.latest);
                in.result = Result::Late;
            } else if (draw < early) {
                out.time = at(random, afternoon.earliest, afternoon.punctual - 1);
                out.result = Result::LeaveEarly;
            }
            // The draws above stay, so that fixing a few students' day leaves everyone else's.
            const QString fixed = day == today
                                      ? fixedToday.value(QString::number(student.uid)).toString()
                                      : QString();
            // Both swipes are rebuilt from set offsets, dropping whatever was drawn. With punctual
            // at 08:00 the arrival is 07:50, or 08:12 for "late". A word not matched below leaves
            // a normal day.
            if (!fixed.isEmpty()) {
                in = {student.uid,      day,
                      morning.bucketId, QTime(0, 0).addSecs(qint64(morning.punctual - 10) * 60),
                      Result::Normal,   {}};
                out = {student.uid,        day,
                       afternoon.bucketId, QTime(0, 0).addSecs(qint64(afternoon.punctual + 5) * 60),
                       Result::Normal,     {}};
                if (fixed == QLatin1String("late")) {
                    in.time = QTime(0, 0).addSecs(qint64(morning.punctual + 12) * 60);
                    in.result = Result::Late;
                } else if (fixed == QLatin1String("leaveEarly")) {
                    out.time = QTime(0, 0).addSecs(qint64(afternoon.punctual - 20) * 60);
                    out.result = Result::LeaveEarly;
                } else if (fixed == QLatin1String("onLeave")) {
                    in = {student.uid, day, morning.bucketId, QTime(), Result::OnLeave, {}};
                    out = {student.uid, day, afternoon.bucketId, QTime(), Result::OnLeave, {}};
                } else if (fixed == QLatin1String("missingCard")) {
                    // A fixed missing card is the morning one, unlike the drawn case, which may
                    // lose either.
                    in.time = QTime();
                    in.result = Result::MissingCard;
                }
            }
            records.swipes.append(settled(in, morning));
            // Back from lunch: on time, or away with the day's leave. Its minute comes from the
            // student and the day, not from the draws, so that everyone's morning and
            // afternoon stay as they were; without it, the result screens' default bucket
            // between lunch and the end of school would show nobody.
            if (noon.bucketId != 0) {
                SeedSwipe back{student.uid, day, noon.bucketId, QTime(), Result::OnLeave, {}};
                // Just the leave carries over from the morning: a student who was late or missed a
                // card still returns normally at noon.
                if (in.result != Result::OnLeave) {
                    // At least 1, because the span is a divisor below. With uid 1001, day 60 of
                    // the year and a span of 30, 7067 % 30 puts the return 17 minutes after the
                    // earliest.
                    const int span = std::max(1, noon.punctual - noon.earliest);
                    const int minute =
                        noon.earliest + int((student.uid * 7 + day.dayOfYear()) % span);
                    back.time = QTime(0, 0).addSecs(qint64(minute) * 60);
                    back.result = Result::Normal;
                }
                records.swipes.append(settled(back, noon));
            }
            records.swipes.append(settled(out, afternoon));
        }
    }
}

} // namespace sandbox
