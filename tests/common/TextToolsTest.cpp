/*
 * Checks the small text helpers: times of day held as numbers, server times cut to a shorter form,
 * attendance states and the Latin spelling of Chinese names. Each test runs a table through one or
 * more functions, and none of them depends on another. Many rows hold short or odd input, for
 * which the helpers give back an empty text, the input itself or a default name.
 */
#include "common/PinYin.h"
#include "common/TimeString.h"
#include "common/TimeTexts.h"
#include "common/Tools.h"

#include <gtest/gtest.h>

// The last two digits are the minutes and the rest the hours, so 930 is 09:30. The two functions
// part ways outside three or four digits: for 5 the first gives an empty text and the second
// 00:05, and for 12345 the second gives 123:45.
TEST(TextTools, TimesOfDayHeldAsNumbers)
{
    struct Case {
        qint32 value;
        QString changeString; // numberTimeChangeStringTime
        QString numberString; // translateTimeNumberToTimeString
    };
    const Case cases[] = {
        {1230, "12:30", "12:30"}, {930, "09:30", "09:30"}, {1200, "12:00", "12:00"},
        {2359, "23:59", "23:59"}, {5, "", "00:05"},        {0, "", "00:00"},
        {1005, "10:05", "10:05"}, {12345, "", "123:45"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TimeTexts::numberTimeChangeStringTime(c.value), c.changeString) << c.value;
        EXPECT_EQ(translateTimeNumberToTimeString(c.value), c.numberString) << c.value;
    }
    // The comparison above would accept a null text as well; this pins it down as empty but not
    // null.
    EXPECT_FALSE(TimeTexts::numberTimeChangeStringTime(5).isNull());
}

// The texts are cut by length, not parsed as dates. One that is too short for the wanted form
// comes back unchanged, as "2015-03" does when a day is asked for.
TEST(TextTools, ServerTimesCutAndShortTextsReturnedAsTheyAre)
{
    struct Case {
        const char* name;
        QString (*op)(const QString&);
        QString in;
        QString expected;
    };
    const QString full = "2015-03-01T08:30:45.000";
    const Case cases[] = {
        {"minute", TimeTexts::stringDeleteTStringAndOnlyMinute, full, "2015-03-01 08:30"},
        {"day", TimeTexts::stringDeleteTStringAndOnlyDay, full, "2015-03-01"},
        {"seconds", TimeTexts::stringDeleteTStringAndOnlySecends, full, "2015-03-01 08:30:45"},
        {"minute short", TimeTexts::stringDeleteTStringAndOnlyMinute, "2015-03-01T08",
         "2015-03-01T08"},
        {"day short", TimeTexts::stringDeleteTStringAndOnlyDay, "2015-03", "2015-03"},
        {"seconds short", TimeTexts::stringDeleteTStringAndOnlySecends, "2015-03-01T08:30",
         "2015-03-01T08:30"},
        {"seconds empty", TimeTexts::stringDeleteTStringAndOnlySecends, "", ""},
        {"T text", translateTStrToTimeString, full, "2015-03-01 08:30:45"},
        {"no T kept whole", translateTStrToTimeString, "2015-03-01 08:30:45.000",
         "2015-03-01 08:30:45.000"},
        {"T text short", translateTStrToTimeString, "12T30", "12T30"},
        {"first ten", translateTStrToTimeString2, full, "2015-03-01"},
        {"first ten short", translateTStrToTimeString2, "2015", "2015"},
        {"normal", translateTStrToNormalTimeString, full, "2015-03-01 08:30"},
        {"normal without T", translateTStrToNormalTimeString, "2015-03-01 08:30:45",
         "2015-03-01 08:30"},
        {"normal short", translateTStrToNormalTimeString, "2015-03-01", "2015-03-01"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.op(c.in), c.expected) << c.name;
    }
}

TEST(TextTools, HourAndMinuteAndAttendanceStates)
{
    // Four digits without a colon, with the leading zero kept and the seconds dropped.
    EXPECT_EQ(TimeTexts::stringHourAndMinute(QDateTime(QDate(2015, 3, 1), QTime(8, 30, 45))),
              "0830");
    EXPECT_TRUE(TimeTexts::stringHourAndMinute(QDateTime()).isEmpty());

    // Only 1 to 4 have names of their own; 0, 5 and -1 show that other numbers fall back to the
    // normal state.
    const std::pair<int, QString> states[] = {{1, "迟到"}, {2, "早退"}, {3, "请假"}, {4, "缺卡"},
                                              {0, "正常"}, {5, "正常"}, {-1, "正常"}};
    for (const auto& [state, name] : states) {
        EXPECT_EQ(TimeTexts::numberStateReturnStringState(state), name) << state;
    }
}

// The syllables are joined without tones or blanks, and ü is written as u: 吕布 gives lubu. Latin
// letters keep their case, while the blank in "Tom 张" is dropped.
TEST(TextTools, PinYinOfNames)
{
    const std::pair<QString, QString> cases[] = {
        {"张三", "zhangsan"}, {"李四", "lisi"}, {"王小明", "wangxiaoming"},
        {"吕布", "lubu"},     {"女儿", "nuer"}, {"Tom 张", "Tomzhang"},
        {"abc", "abc"},       {"", ""},
    };
    for (const auto& [name, latin] : cases) {
        EXPECT_EQ(pinYin(name), latin) << name.toStdString();
    }
}
