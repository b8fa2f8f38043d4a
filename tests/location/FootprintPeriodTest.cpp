// The footprint period chooser: the period checks at their limits and a new start moving the
// end one day on.
#include "location/footprints/FootprintPeriodScreen.h"
#include "platform/Button.h"
#include "platform/ViewController.h"

#include <QLineEdit>
#include <gtest/gtest.h>

namespace
{
// Gives checkPeriod the text form of a time. The seconds are kept, so two cases that lie 60
// seconds apart also differ in their text.
QString at(const QDateTime& time)
{
    return time.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

TEST(FootprintPeriodTest, PeriodsWithinAMonthAndThreeDaysPass)
{
    // A fixed now is passed in, so the limits are exact: 30 days before 2026-12-13 10:00 is
    // 2026-11-13 10:00.
    const QDateTime now(QDate(2026, 12, 13), QTime(10, 0));
    const QDateTime monthAgo = now.addDays(-30);
    struct Case {
        const char* name;
        QString start;
        QString end;
        const char* message;
    };
    // An empty message means the period is accepted. The start beyond the month limit has an end
    // only a day and a minute later, well inside three days, so the month check alone can refuse
    // it.
    const Case cases[] = {
        {"exactly 30 days back", at(monthAgo), at(monthAgo.addDays(1)), ""},
        {"30 days and a minute", at(monthAgo.addSecs(-60)), at(monthAgo.addDays(1)),
         "请选择开始时间不能超过一个月！"},
        {"exactly 3 days", at(now.addDays(-3)), at(now), ""},
        {"3 days and a minute", at(now.addDays(-3).addSecs(-60)), at(now),
         "请选择3天内的时间段进行查询！"},
        {"start equals end", at(now), at(now), "开始时间必须小于终止时间！"},
        {"end before start", at(now), at(now.addSecs(-60)), "开始时间必须小于终止时间！"},
        {"missing end", at(now), QString(), "请选择时间段!"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FootprintPeriodScreen::checkPeriod(c.start, c.end, now),
                  QString::fromUtf8(c.message))
            << c.name;
    }
}

TEST(FootprintPeriodTest, ANewStartMovesTheEndADayLater)
{
    // The switch is static and outlives the chooser, so the test turns it on again at its end.
    ViewController::setAnimationsEnabled(false);
    FootprintPeriodScreen chooser;
    chooser.loadViewIfNeeded();
    chooser.endDateTF()->setText(QStringLiteral("2026-12-12 09:00:00"));
    chooser.textFieldShouldBeginEditing(chooser.startDateTF());
    // The 45 seconds are expected to be dropped. The old end, 2026-12-12 09:00, still lay after
    // the new start, yet it is replaced by the start plus one day.
    chooser.pickerChose(0, QDateTime(QDate(2026, 12, 10), QTime(8, 30, 45)));
    EXPECT_EQ(chooser.startDateTF()->text(), QStringLiteral("2026-12-10 08:30:00"));
    EXPECT_EQ(chooser.endDateTF()->text(), QStringLiteral("2026-12-11 08:30:00"));
    chooser.textFieldShouldBeginEditing(chooser.endDateTF());
    // A null QDateTime stands for a choice without a time, and the end keeps its text.
    chooser.pickerChose(1, QDateTime());
    EXPECT_EQ(chooser.endDateTF()->text(), QStringLiteral("2026-12-11 08:30:00"));

    EXPECT_FALSE(chooser.sinulationPathBtn()->isSelected());
    chooser.buttonAction(chooser.sinulationPathBtn());
    EXPECT_TRUE(chooser.sinulationPathBtn()->isSelected());
    if (const QString dir = qEnvironmentVariable("LUMAPOST_SCREENSHOTS"); !dir.isEmpty()) {
        chooser.resize(375, 623);
        chooser.grab().save(dir + QStringLiteral("/footprint-period.png"));
    }
    ViewController::setAnimationsEnabled(true);
}
} // namespace
