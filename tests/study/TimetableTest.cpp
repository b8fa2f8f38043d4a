// The timetable: the day table, the day view's periods, today's card and the week screen
// against the sandbox's timetable.
#include "study/TimetableCell.h"
#include "study/TimetableDayView.h"
#include "study/TimetableScreen.h"

#include "platform/AppWindow.h"
#include "platform/NavigationController.h"
#include "study/StudySession.h"
#include "support/SandboxScreenFixture.h"
#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QLabel>
#include <QScrollBar>

using testsupport::waitUntil;

namespace
{
// One entry in the dictionary form the models and the day table read. The day and period stay
// numbers here, and study_id and class_id are fixed because no check in these tests looks at them.
QVariantMap lesson(int day, int hour, const QString& name)
{
    return {{"day", day}, {"class_hour", hour}, {"name", name}, {"study_id", 1}, {"class_id", 101}};
}

// All lessons fall on day 1 and keep the order given, repeats included; the overlap check below
// passes {2, 2, 14} and needs both lessons of period 2.
QList<TimetableModel> lessons(std::initializer_list<int> hours)
{
    QList<TimetableModel> list;
    for (int hour : hours) {
        list.append(TimetableModel::fromDictionary(lesson(1, hour, QStringLiteral("语文"))));
    }
    return list;
}

// Finds the badges by object name at any depth below the content widget, so renaming them in the
// view would make this count zero.
int badges(TimetableDayView& view)
{
    return int(view.content()->findChildren<QLabel*>(QStringLiteral("periodBadge")).size());
}
} // namespace

TEST(TimetableDays, SundayIsFiledUnderZeroAndEmptyDaysAreMarked)
{
    // The day 0 entry comes last in the input and still loses to day 7, so the later entry does
    // not simply win.
    const auto table =
        TimetableScreen::dayTableFromEntries({lesson(7, 1, "周日课"), lesson(1, 1, "语文"),
                                              lesson(1, 2, "数学"), lesson(0, 3, "旧周日")});
    ASSERT_EQ(table.size(), 7);
    ASSERT_EQ(table.value("0").size(), 1);
    EXPECT_EQ(table.value("0").first().name, "周日课"); // day 7 replaces what came under 0
    EXPECT_EQ(table.value("1").size(), 2);
    EXPECT_EQ(table.value("1").at(1).name, "数学");
    // value() also gives an empty list for a missing key. It is the size of 7 checked above that
    // shows the empty days have keys of their own.
    EXPECT_TRUE(table.value("3").isEmpty());
    EXPECT_FALSE(table.contains("7"));
}

TEST(TimetableDayView, DrawsAtLeastTwelvePeriodsOrTheNoLessonText)
{
    TimetableDayView view;
    view.resize(375, 500);
    // With no lessons the minimum of twelve periods does not apply: the text stands alone, without
    // badges.
    view.setDataSource({});
    EXPECT_TRUE(view.content()->findChild<QLabel*>("noLessonLabel"));
    EXPECT_EQ(badges(view), 0);

    view.setDataSource(lessons({1, 2, 3, 4}));
    EXPECT_EQ(badges(view), 12);
    EXPECT_EQ(view.content()->height(), 595);
    // Two lessons of one period are drawn at the same place.
    view.setDataSource(lessons({2, 2, 14}));
    // The highest period sets the count, not the number of lessons: three lessons reaching period
    // 14 give 14 badges. Had the twelve of the previous call stayed, there would be 26, so the old
    // ones must be gone without an event loop running in between.
    EXPECT_EQ(badges(view), 14);
    const auto names = view.content()->findChildren<QLabel*>("lessonName");
    ASSERT_EQ(names.size(), 3);
    EXPECT_EQ(names[0]->geometry(), names[1]->geometry());
    EXPECT_EQ(names[0]->geometry().top(), 45 * 2 - 25); // beside the badge of period 2
}

TEST(TimetableCard, ShowsUpToThreeOfTodaysLessonsInReplyOrder)
{
    QList<SummaryLessonModel> week;
    // The hours are out of order on purpose. The first three are 5, 1 and 3, so the first row must
    // read period 5, whereas a sorted card would begin with period 1.
    for (int hour : {5, 1, 3, 2, 4}) {
        week.append(
            SummaryLessonModel::fromDictionary(lesson(1, hour, QStringLiteral("课%1").arg(hour))));
    }
    week.append(SummaryLessonModel::fromDictionary(lesson(7, 1, QStringLiteral("周日课"))));
    TimetableCell card;
    // The second argument counts from Sunday as 1, one ahead of the lessons' own day: 2 selects
    // day 1 and 4 selects day 3, while 1 selects day 7.
    card.setModelArr(week, 2); // Monday
    EXPECT_TRUE(card.noInfoView()->isHidden());
    EXPECT_EQ(card.indexLbl()[0]->text(), "第五节");
    EXPECT_EQ(card.classNameLbl()[2]->text(), "课3");

    card.setModelArr(week, 1); // Sunday: the lessons of day 7, the rest emptied and hidden
    EXPECT_EQ(card.classNameLbl()[0]->text(), "周日课");
    // The card is reused, and this row held 课1 from the Monday call, so filling a shorter day has
    // to clear the rows it does not use.
    EXPECT_TRUE(card.classNameLbl()[1]->isHidden());
    EXPECT_TRUE(card.classNameLbl()[1]->text().isEmpty());

    card.setModelArr(week, 4); // Wednesday: none
    EXPECT_FALSE(card.noInfoView()->isHidden());
    EXPECT_TRUE(card.showClassNameLabel()->isHidden());
    // Periods without a numeral keep their digits.
    EXPECT_EQ(TimetableCell::periodText(14), "第14节");
    EXPECT_EQ(TimetableCell::periodText(0), "第0节");
}

// Gives each test a running sandbox and a shown window with a navigation controller, onto which
// the test pushes the screen after logging in.
class TimetableScreenTest : public SandboxScreenFixture
{
protected:
    void SetUp() override
    {
        // A fatal failure inside a helper only leaves that helper; the macro also ends SetUp, so
        // no window is built without a server.
        ASSERT_NO_FATAL_FAILURE(startSandbox());
        nav = new NavigationController(new ViewController);
        window.setRootViewController(nav);
        window.resize(375, 667);
        window.show();
    }

    AppWindow window;
    NavigationController* nav = nullptr;
};

TEST_F(TimetableScreenTest, ParentSeesTheChildsWeekAndStepsRoundTheRing)
{
    ASSERT_NO_FATAL_FAILURE(studysession::logIn("parent"));
    auto* vc = new TimetableScreen;
    nav->pushViewController(vc, false);
    // The data source is an optional that has no value until the timetable has arrived, so it
    // serves as the sign that loading is done.
    ASSERT_TRUE(waitUntil([vc] { return vc->dataSource().has_value(); }, 5000));
    const auto identity = BaseUser::shareInstance().userIdentity();
    // Counting the occurrences, and not just looking for the text, catches a class suffix or grade
    // name that is added twice.
    EXPECT_EQ(vc->classNameLabel()->text().count(QStringLiteral("班")), 1);
    EXPECT_EQ(vc->classNameLabel()->text().count(identity->grade_name()), 1);
    EXPECT_EQ(studysession::contexts(server, 8, 1).size(), 1);

    // Here the weekday counts from Sunday as 0, unlike the card's argument, so stepping on from 6
    // has to wrap to 0.
    vc->setToday_week(6);
    vc->nextDate();
    EXPECT_EQ(vc->weekLabel()->text(), "星期日");
    // Sunday shows what came as day 7.
    const auto sunday = vc->today()->dataSource();
    ASSERT_FALSE(sunday.isEmpty());
    EXPECT_EQ(sunday.first().day, "7");
    vc->lastDate();
    EXPECT_EQ(vc->weekLabel()->text(), "星期六");
    // Seven steps back from Saturday pass through 5, 4, 3, 2, 1 and 0 and end on 6 again, crossing
    // the wrap in the other direction.
    for (int i = 0; i < 7; ++i) {
        vc->lastDate();
    }
    EXPECT_EQ(vc->weekLabel()->text(), "星期六");
    EXPECT_EQ(vc->scrollView()->horizontalScrollBar()->value(),
              vc->scrollView()->viewport()->width());

    // A swipe that ends on the right page turns to the next day and recentres.
    vc->scrollView()->horizontalScrollBar()->setValue(2 * vc->scrollView()->viewport()->width());
    // Moving the scroll bar from code stands in for the drag, so the end of the swipe is reported
    // by hand.
    vc->scrollViewDidEndDecelerating();
    EXPECT_EQ(vc->weekLabel()->text(), "星期日");
    // The neighbouring pages must be refilled too: with Sunday in the middle, the page before it
    // holds Saturday, day 6.
    EXPECT_EQ(vc->lastDay()->dataSource().first().day, "6");

    // Refreshing keeps the day shown.
    vc->navBarButtonItemAction(vc->rightBtnItem());
    waitForRequests();
    EXPECT_EQ(vc->weekLabel()->text(), "星期日");
}

// The screen opens on the page of its own weekday, whatever day of the week it is.
TEST_F(TimetableScreenTest, OpensOnThePageOfItsWeekday)
{
    ASSERT_NO_FATAL_FAILURE(studysession::logIn("parent"));
    // Sunday and Saturday are the two ends of the weekday ring, where a neighbouring page has to
    // wrap; Monday is an ordinary day beside them.
    const struct {
        QDate date;
        const char* label;
        const char* serviceDay; // Sunday is the service's day 7
    } cases[] = {{QDate(2026, 12, 13), "星期日", "7"},
                 {QDate(2026, 12, 14), "星期一", "1"},
                 {QDate(2026, 12, 19), "星期六", "6"}};
    for (const auto& c : cases) {
        auto* vc = new TimetableScreen;
        // Set before the push, so that the date is in place when the screen opens.
        vc->setOpeningDate(c.date);
        nav->pushViewController(vc, false);
        ASSERT_TRUE(waitUntil([vc] { return vc->dataSource().has_value(); }, 5000));
        // Lets pending layout and scroll events run before the page positions are read.
        QCoreApplication::processEvents();
        EXPECT_EQ(vc->weekLabel()->text(), c.label);
        // The page in view is the middle one, and it holds the lessons of that weekday.
        const int shown = vc->scrollView()->horizontalScrollBar()->value();
        ASSERT_TRUE(vc->today());
        EXPECT_EQ(vc->today()->geometry().x(), shown) << c.label;
        ASSERT_FALSE(vc->today()->dataSource().isEmpty());
        EXPECT_EQ(vc->today()->dataSource().first().day, c.serviceDay) << c.label;
        // Takes the screen off again, so that each date starts from the same root controller.
        nav->popViewController(false);
    }
}

TEST_F(TimetableScreenTest, TeacherAsksForTheChosenClass)
{
    ASSERT_NO_FATAL_FAILURE(studysession::logIn("teacher"));
    auto* vc = new TimetableScreen;
    // The class is chosen before the push, because the request sent on opening must already carry
    // it.
    vc->setClass_id("201");
    vc->setClass_name("二年级(1)班");
    nav->pushViewController(vc, false);
    ASSERT_TRUE(waitUntil([vc] { return vc->dataSource().has_value(); }, 5000));
    const auto requests = studysession::contexts(server, 8, 2);
    ASSERT_EQ(requests.size(), 1);
    // Compared as text, so this holds whether the id goes out as a number or a string.
    EXPECT_EQ(requests.first().value("class_id").toString(), "201");
    EXPECT_EQ(vc->classNameLabel()->text(), "二年级(1)班");
    // The sandbox teaches every weekday.
    for (int day = 1; day <= 5; ++day) {
        EXPECT_FALSE(vc->dataSource()->value(QString::number(day)).isEmpty()) << day;
    }
}
