// Seed records dated today never lie in the future of the sandbox's clock: a swipe of today
// appears once the clock has passed it, in the day logs the parents read as in the seed.
#include "sandbox/SandboxClock.h"
#include "sandbox/SeedData.h"
#include "sandbox/handlers/AttendanceHandlers.h"
#include "sandbox/handlers/DormitoryHandlers.h"

#include <gtest/gtest.h>

namespace
{

const QDate kToday(2026, 12, 9); // a Wednesday

// The swing_date texts of a handler table's day log (4/1 school, 4/2 dormitory).
QStringList dayLog(const sandbox::HandlerTable& table, int command2, qint64 student)
{
    const QVariantMap context{{QStringLiteral("StudentID"), student},
                              {QStringLiteral("Date"), kToday.toString(Qt::ISODate)}};
    QStringList times;
    for (const sandbox::HandlerEntry& entry : table) {
        if (entry.command != 4 || entry.command2 != command2) {
            continue;
        }
        const QVariantMap reply = entry.handler({{QStringLiteral("context"), context}});
        for (const QVariant& row :
             reply.value(QStringLiteral("AttendanceLogEntityResultList")).toList()) {
            times << row.toMap().value(QStringLiteral("swing_date")).toString();
        }
    }
    return times;
}

} // namespace

TEST(SandboxClockTest, TodaysSwipesWaitForTheClock)
{
    const auto clock = std::make_shared<sandbox::SandboxClock>();
    clock->pin(QDateTime(kToday, QTime(21, 0)));
    const auto seed = std::make_shared<sandbox::SeedData>(clock);
    const sandbox::HandlerTable school = sandbox::attendanceHandlers(seed);
    const sandbox::HandlerTable dormitory = sandbox::dormitoryHandlers(seed);

    // A boarder's evening dormitory swipe before nine shows at nine.
    QString evening;
    qint64 boarder = 0;
    for (const sandbox::SeedStudent& s : seed->students()) {
        for (const QString& at : dayLog(dormitory, 2, s.uid)) {
            if (at.mid(11) >= QLatin1String("20:30:00")) {
                evening = at;
                boarder = s.uid;
            }
        }
        if (boarder != 0) {
            break;
        }
    }
    ASSERT_NE(boarder, 0);
    EXPECT_LE(evening, kToday.toString(Qt::ISODate) + QStringLiteral("T21:00:00"));

    // At twenty to four in the morning nothing of today has happened yet: no swipe, and no
    // card counted missing or leave counted before its window has closed.
    clock->pin(QDateTime(kToday, QTime(3, 40)));
    EXPECT_EQ(dayLog(dormitory, 2, boarder), QStringList());
    EXPECT_EQ(dayLog(school, 1, boarder), QStringList());
    EXPECT_TRUE(seed->swipesOn(kToday).isEmpty());
    for (const sandbox::SeedStudent& s : seed->students()) {
        EXPECT_EQ(dayLog(dormitory, 2, s.uid), QStringList()) << s.uid;
    }
    // Yesterday stays whole.
    EXPECT_FALSE(seed->swipesOn(kToday.addDays(-1)).isEmpty());

    clock->pin(QDateTime(kToday, QTime(21, 0)));
    EXPECT_TRUE(dayLog(dormitory, 2, boarder).contains(evening));
    EXPECT_EQ(dayLog(school, 1, boarder).size(), 3); // morning, noon and afternoon
}
