/*
 * Checks the date conversions of Tools and the weekday numbers of WeekdayNumber, mostly through
 * tables of input and expected text. Most tests share a fixture that sets the local time zone to
 * Shanghai before the test body runs and restores the old one afterwards. The expected texts
 * depend on that zone, since moments given in UTC are to be written as local time. Where a table
 * holds function pointers, one loop runs several conversions of the same signature. Failed input
 * has its own expected result for each kind of conversion: a null text, an invalid date or the
 * number 0.
 */
#include "ScopedTimeZone.h"

#include "common/Tools.h"
#include "common/WeekdayNumber.h"

#include <QTimeZone>
#include <gtest/gtest.h>

namespace
{

// Without a zone argument QDateTime takes the system's local time, which is read from TZ. Call it
// only while a ScopedTimeZone is alive, or the moment depends on the machine.
QDateTime local(int y, int mo, int d, int h = 0, int mi = 0, int s = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s));
}

// Tied to UTC, so TZ has no influence on the moment itself, only on how it reads in local time:
// 00:30:45 UTC is 08:30:45 in Shanghai.
QDateTime utc(int y, int mo, int d, int h = 0, int mi = 0, int s = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s), QTimeZone::utc());
}

class DateTools : public ::testing::Test
{
protected:
    // Being a member, it is in force before the body builds its tables and ends with each test.
    // Shanghai is eight hours ahead of UTC.
    ScopedTimeZone zone{"Asia/Shanghai"};
};

} // namespace

TEST_F(DateTools, DateToTextUsesLocalTimeAndThePatterns)
{
    const QDateTime d = local(2015, 3, 1, 8, 30, 45);
    struct Case {
        const char* name;
        QString (*op)(const QDateTime&);
        QString expected;
    };
    const Case cases[] = {
        {"day", Tools::formatDateToNSString, "2015-03-01"},
        {"gregorian", Tools::formatDateToGregorianDate, "2015-03-01"},
        {"chinese", Tools::formatDateToCHNSString, "3月1日"},
        {"time", Tools::formatDateToTimeString, "08:30"},
        {"long", Tools::formatDateToNSStringFromNSDate, "2015-03-01 08:30:45"},
        {"long2", Tools::formatLongDateToNSString, "2015-03-01 08:30:45"},
        {"date2", Tools::formatDate2ToNSStringFromNSDate, "2015-03-01"},
        {"short", Tools::formatShortDateToNSString, "03-01 08:30:45"},
        {"without seconds", Tools::formatLongDateWithoutSToNSString, "2015-03-01 08:30:00"},
        {"day before", Tools::formatOtherDateWithCurrentDate, "2015-02-28 08:30:00"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.op(d), c.expected) << c.name;
        // Asks for a null text and not just an empty one, so callers can tell a missing date by
        // isNull().
        EXPECT_TRUE(c.op(QDateTime()).isNull()) << c.name << ": no date gives no text";
    }
    // The flag turns the step around: 1 March becomes 2 March instead of 28 February. The time is
    // kept apart from the seconds, which are written as 00.
    EXPECT_EQ(Tools::formatOtherDateWithCurrentDate(d, true), "2015-03-02 08:30:00");
    EXPECT_EQ(Tools::formatOtherDateWithCurrentDate(local(2016, 3, 1, 8, 30, 45)),
              "2016-02-29 08:30:00");
    // A moment given in UTC is written in local time.
    EXPECT_EQ(Tools::formatLongDateToNSString(utc(2015, 3, 1, 0, 30, 45)), "2015-03-01 08:30:45");
    EXPECT_FALSE(Tools::formatDateToMonthENNSString(d).isEmpty());
}

// Most rows parse the text and give null when it does not fit the pattern. The rows named "with
// year" differ: a text that is too short comes back unchanged.
TEST_F(DateTools, TextToTextReparsesInTheGivenPattern)
{
    struct Case {
        const char* name;
        QString (*op)(const QString&);
        QString in;
        QString expected; // null: the parse fails
    };
    const Case cases[] = {
        {"short time", Tools::formatDateToShortTimeFromNSString, "2015-03-01 08:30:45", "08:30"},
        {"short time 2", Tools::formatShortTimeDateToNSStringFromNSString, "2015-03-01 18:05:00",
         "18:05"},
        {"short time bad", Tools::formatDateToShortTimeFromNSString, "2015-03-01", QString()},
        {"minutes to day", Tools::formatDateToNSStringFromNSString, "2015-03-01 08:30",
         "2015-03-01"},
        {"minutes pattern is exact", Tools::formatDateToNSStringFromNSString, "2015-03-01 08:30:45",
         QString()},
        {"day", Tools::formatDate2ToNSStringFromNSString, "2015-03-01 08:30:45", "2015-03-01"},
        {"message long", Tools::formatLongDateForMessageToNSString, "2015-03-01T08:30:45",
         "2015-03-01 08:30:45"},
        {"message long without T", Tools::formatLongDateForMessageToNSString, "2015-03-01 08:30:45",
         "2015-03-01 08:30:45"},
        {"message short", Tools::formatShortDateForMessageToNSString, "2015-03-01T08:30:45",
         "03-01 08:30:45"},
        {"message garbage", Tools::formatShortDateForMessageToNSString, "abc", QString()},
        {"with year", Tools::formatShortDateForMessageToNSStringWithYear, "2015-03-01T08:30:45.123",
         "2015-03-01 08:30:45"},
        {"with year short text", Tools::formatShortDateForMessageToNSStringWithYear,
         "2015-03-01T08", "2015-03-01T08"},
        {"with year empty", Tools::formatShortDateForMessageToNSStringWithYear, "", ""},
        {"tab", Tools::formatWithSpaceString, "abc", "\tabc"},
    };
    for (const Case& c : cases) {
        const QString out = c.op(c.in);
        EXPECT_EQ(out, c.expected) << c.name;
        // QString treats null and empty as equal in comparisons, so the check above cannot tell a
        // failed parse from an empty result. This one can.
        EXPECT_EQ(out.isNull(), c.expected.isNull()) << c.name;
    }
}

TEST_F(DateTools, TextToDateAndNumber)
{
    EXPECT_EQ(Tools::formatDateToNSDateFromNSString("2015-03-01"), local(2015, 3, 1));
    EXPECT_EQ(Tools::formatLongDateWithoutSToNSDate("2015-03-01 08:30:45"),
              local(2015, 3, 1, 8, 30, 45));
    EXPECT_EQ(Tools::formatDateToNSDateFromNSInteger("20150301083045"),
              local(2015, 3, 1, 8, 30, 45));
    EXPECT_FALSE(Tools::formatDateToNSDateFromNSString("2015/03/01").isValid());
    EXPECT_FALSE(Tools::formatDateToNSDateFromNSInteger("").isValid());

    // Date and time are packed as yyyyMMddHHmmss. These 14 digits do not fit into 32 bits, hence
    // the qint64.
    const qint64 n = Tools::formatDateToIntegerFromNSString("2015-03-01 08:30:45");
    EXPECT_EQ(n, 20150301083045LL);
    // The last six digits are the time of day. As a number, 083045 loses its leading zero.
    EXPECT_EQ(n % 1000000, 83045);
    EXPECT_EQ(Tools::formatDateToIntegerFromNSString("2015-03-01T08:30:45"), 0);
    EXPECT_EQ(Tools::formatDateToIntegerFromNSString(QString()), 0);
}

// The year in the result is the Gregorian one, while month and day are lunar. So 9 February 2024,
// the last day of the old lunar year, still reads 2024. A day in the leap second month of 2023 is
// written as plain second month.
TEST_F(DateTools, LunarDateOnTheLocalDay)
{
    struct Case {
        const char* name;
        QDateTime date;
        QString expected;
    };
    const Case cases[] = {
        {"spring festival 2024", local(2024, 2, 10, 12), "2024-正月-初一"},
        {"spring festival 2015", local(2015, 2, 19), "2015-正月-初一"},
        {"new year's eve, day 30", local(2024, 2, 9, 20), "2024-腊月-三十"},
        {"leap month counts as its month", local(2023, 3, 22, 9), "2023-二月-初一"},
        {"mid-autumn", local(2023, 9, 29, 21), "2023-八月-十五"},
        {"tenth month, day 30", local(2023, 12, 12), "2023-十月-三十"},
        {"eleventh month", local(2023, 12, 13), "2023-冬月-初一"},
        // Local 2024-01-01 00:30 is still 2023 in UTC: the year is the local one.
        {"local year, not UTC", local(2024, 1, 1, 0, 30), "2024-冬月-二十"},
        {"UTC moment shown in local year", utc(2023, 12, 31, 16, 30), "2024-冬月-二十"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Tools::formatDateToTraditionalDate(c.date), c.expected) << c.name;
    }
    EXPECT_TRUE(Tools::formatDateToTraditionalDate(QDateTime()).isNull());
}

TEST(DateToolsZones, LunarDateFollowsTheLocalCivilDay)
{
    // 2024-02-10 00:30 UTC is the evening of 9 February in New York: still the old year's end.
    ScopedTimeZone zone("America/New_York");
    EXPECT_EQ(Tools::formatDateToTraditionalDate(utc(2024, 2, 10, 0, 30)), "2024-腊月-三十");
    // Noon in UTC is 07:00 on 10 February in New York, so the new lunar year has begun there too.
    EXPECT_EQ(Tools::formatDateToTraditionalDate(utc(2024, 2, 10, 12)), "2024-正月-初一");
}

// The rows stand on both sides of each limit. Minutes run through 3659 seconds and hours through
// 89999, so an age reads as 60 minutes or 24 hours before the next unit takes over. Days end
// before 2678400 seconds, which is 31 days. From there a month counts as 30 days and a year as
// 360: 31103999 seconds give 11 months, one second more gives a year.
TEST_F(DateTools, RelativeAgeBands)
{
    const QDateTime now = local(2024, 5, 1, 12);
    // Builds a server time that lies s seconds before the fixed now; a negative s lies in the
    // future.
    auto ago = [&](qint64 s) {
        return now.addSecs(-s).toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.000"));
    };
    struct Case {
        QString serverTime;
        QString expected;
    };
    const Case cases[] = {
        {ago(0), "1分钟前"},       {ago(119), "1分钟前"},     {ago(120), "2分钟前"},
        {ago(3600), "60分钟前"},   {ago(3659), "60分钟前"},   {ago(3660), "1小时前"},
        {ago(86400), "24小时前"},  {ago(89999), "24小时前"},  {ago(90000), "1天前"},
        {ago(2678399), "30天前"},  {ago(2678400), "1个月前"}, {ago(31103999), "11个月前"},
        {ago(31104000), "1年前"},  {ago(-300), "5分钟前"}, // the future counts like the past
        {"not a time", "1分钟前"}, {"2024-05", "1分钟前"}, // shorter than a server time
        {QString(), "1分钟前"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Tools::jiangeshijian_date(c.serverTime, now), c.expected)
            << c.serverTime.toStdString();
    }
    // The form without a second argument measures against the real clock. The extra 30 seconds
    // keep the age clear of the three-hour limit while the test runs.
    const QString threeHoursAgo =
        QDateTime::currentDateTime().addSecs(-3 * 3600 - 30).toString("yyyy-MM-dd'T'HH:mm:ss");
    EXPECT_EQ(Tools::jiangeshijian_date(threeHoursAgo), "3小时前");
}

// Sunday is 1 and Saturday 7, unlike QDate::dayOfWeek(), where Monday is 1 and Sunday 7.
TEST_F(DateTools, WeekdayFromSundayOne)
{
    EXPECT_EQ(WeekdayNumber::dayOfWeek(local(2024, 2, 11, 23, 59)), 1); // Sunday
    EXPECT_EQ(WeekdayNumber::dayOfWeek(local(2024, 2, 12)), 2);         // Monday
    EXPECT_EQ(WeekdayNumber::dayOfWeek(local(2024, 2, 10)), 7);         // Saturday
    // A UTC moment counts on the local day: Saturday 20:00 UTC is Sunday 04:00 in Shanghai.
    EXPECT_EQ(WeekdayNumber::dayOfWeek(utc(2024, 2, 10, 20)), 1);
    // An invalid date gives 0, which no real weekday uses.
    EXPECT_EQ(WeekdayNumber::dayOfWeek(QDateTime()), 0);
    // Without an argument the result depends on the day the test runs, so only its range can be
    // checked.
    EXPECT_GE(WeekdayNumber::dayOfWeek(), 1);
    EXPECT_LE(WeekdayNumber::dayOfWeek(), 7);
}
