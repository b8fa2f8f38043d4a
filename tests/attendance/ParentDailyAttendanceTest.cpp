// The parent's daily calendar against the sandbox: the child's swipes of a day, the month's
// abnormal days as marks, picking another day, and replies that arrive out of order.
#include "AttendanceScreenFixture.h"
#include "attendance/ParentDailyAttendanceScreen.h"
#include "attendance/ParentSwipeCell.h"
#include "common/TimeTexts.h"

#include <QCoreApplication>
#include <QThread>

using testsupport::waitUntil;

class ParentDailyAttendanceTest : public AttendanceScreenFixture
{
protected:
    qint64 child() const { return seed.parent(1002)->childUids.first(); }

    // The seed's swipes of the child on a day, as the rows show their results.
    QStringList seedDay(const QDate& day) const
    {
        QStringList results;
        for (const auto& swipe : seed.swipesOf(child())) {
            if (swipe.day == day) {
                results << TimeTexts::numberStateReturnStringState(int(swipe.result));
            }
        }
        return results;
    }

    static QStringList shownDay(ParentDailyAttendanceScreen* screen)
    {
        QStringList results;
        for (const auto& row : screen->abnormalAraays()) {
            results << TimeTexts::numberStateReturnStringState(row.attendance_result);
        }
        return results;
    }
};

TEST_F(ParentDailyAttendanceTest, ShowsTheDaysSwipesAndMarksTheMonthsAbnormalDays)
{
    logIn("parent");
    stubScene("Map", "MapLocationViewController");
    auto* screen =
        open<ParentDailyAttendanceScreen>("GeneAttendanceGener", "GenearchDateViewController");
    ASSERT_TRUE(screen);
    const QDate today = QDate::currentDate();
    ASSERT_TRUE(waitUntil([&] { return !screen->abnormalAraays().isEmpty(); }));
    EXPECT_EQ(shownDay(screen), seedDay(today));
    EXPECT_EQ(screen->showDateLabel()->text(), today.toString("yyyy-MM-dd"));

    // Marks: the child's days this month with a swipe that was not normal.
    QStringList abnormal;
    for (const auto& swipe : seed.swipesOf(child())) {
        const QString day = swipe.day.toString("yyyy-MM-dd");
        if (swipe.day.month() == today.month() && swipe.day.year() == today.year() &&
            swipe.result != sandbox::SeedAttendanceResult::Normal && !abnormal.contains(day)) {
            abnormal << day;
        }
    }
    waitForRequests();
    EXPECT_EQ(screen->dataSource(), abnormal);
    screen->showCalendarButton();
    ASSERT_TRUE(screen->isCalendarShown());
    EXPECT_EQ(screen->calendar()->dateArray(), abnormal);

    // A day with no swipes (a Sunday before the seed's month) shows the empty picture and
    // closes the panel; a school day removes the picture again.
    const QDate sunday =
        seed.schoolDays().first().addDays(-(seed.schoolDays().first().dayOfWeek()));
    screen->calendarSelectDate(screen->calendar(), sunday.toString("yyyy-MM-dd"));
    EXPECT_FALSE(screen->isCalendarShown());
    ASSERT_TRUE(waitUntil([&] { return screen->isEmptyImageShown(); }));
    EXPECT_TRUE(screen->abnormalAraays().isEmpty());
    const QDate schoolDay = seed.schoolDays().at(2);
    screen->calendarSelectDate(nullptr, schoolDay.toString("yyyy-MM-dd"));
    // The picture goes as soon as the day's load starts; the day's swipes come with its answer.
    ASSERT_TRUE(waitUntil([&] { return !screen->isEmptyImageShown(); }));
    EXPECT_TRUE(waitUntil([&] { return shownDay(screen) == seedDay(schoolDay); }));
    EXPECT_EQ(shownDay(screen), seedDay(schoolDay));

    // The map button opens the parent's map.
    screen->tableView()->resize(375, 400);
    screen->tableView()->reloadData();
    QCoreApplication::processEvents();
    auto* cell = qobject_cast<ParentSwipeCell*>(screen->tableView()->cellForRow(IndexPath{0, 0}));
    ASSERT_TRUE(cell);
    cell->mapLocationButton()->click();
    ASSERT_TRUE(waitUntil([&] { return nav->topViewController() != screen; }));
    EXPECT_EQ(nav->topViewController()->property("identityType").toInt(), 1);
}

TEST_F(ParentDailyAttendanceTest, AnEarlierDaysLateReplyDoesNotReplaceTheDayPickedLast)
{
    logIn("parent");
    auto* screen =
        open<ParentDailyAttendanceScreen>("GeneAttendanceGener", "GenearchDateViewController");
    ASSERT_TRUE(screen);
    waitForRequests();
    const QDate slow = seed.schoolDays().at(1);
    const QDate fast = seed.schoolDays().at(3);
    const qint64 kid = child();
    std::atomic<int> answered{0};
    server.setHandler(4, 1, [&, slow, kid](const QVariantMap& request) {
        const QString day = request.value("context").toMap().value("Date").toString();
        if (day == slow.toString("yyyy-MM-dd")) {
            QThread::msleep(400);
        }
        QVariantList rows;
        rows.append(QVariantMap{{"attendance_name", day},
                                {"attendance_result", 0},
                                {"swing_date", "07:40"},
                                {"StudentID", kid}});
        ++answered;
        return QVariantMap{{"AttendanceLogEntityResultList", rows}};
    });
    screen->calendarSelectDate(nullptr, slow.toString("yyyy-MM-dd"));
    screen->calendarSelectDate(nullptr, fast.toString("yyyy-MM-dd"));
    ASSERT_TRUE(waitUntil([&] { return answered.load() == 2; }));
    waitForRequests();
    testsupport::processEventsFor(50);
    ASSERT_EQ(screen->abnormalAraays().size(), 1);
    EXPECT_EQ(screen->abnormalAraays().first().attendance_name, fast.toString("yyyy-MM-dd"));
    EXPECT_EQ(screen->showDateLabel()->text(), fast.toString("yyyy-MM-dd"));
}

TEST(GenearchCheckDateCellText, TimeAndStateOfARow)
{
    struct Case {
        int result;
        const char* swing;
        const char* time;
        const char* state;
    };
    const QList<Case> cases = {
        {0, "2026-12-11T07:41:09", "2026-12-11 07:41", "正常"},
        {4, "2026-12-11T07:41:09", "", "缺卡"},
        {7, "2026-12-11T07:41:09", "2026-12-11 07:41", "正常"},
        {1, "07:52", "07:52", "迟到"}, // a short time is shown as it is
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.swing);
        ParentSwipeCell cell;
        cell.setStatus({QString::fromUtf8(c.swing), "早到校", c.result, 1});
        EXPECT_EQ(cell.timeLabel()->text(), QString::fromUtf8(c.time));
        EXPECT_EQ(cell.stateLabel()->text(), QString::fromUtf8(c.state));
    }
}
