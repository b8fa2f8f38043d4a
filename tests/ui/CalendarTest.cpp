// The two month calendars: the day grid of known months, marks (and malformed marks), month
// steps that clamp the day, and choosing a day by mouse and keyboard.
#include "platform/Application.h"
#include "ui/MonthCalendarDataSource.h"
#include "ui/MonthCalendarDelegate.h"
#include "ui/MonthCalendarView.h"
#include "ui/MonthGridView.h"

#include "support/TestSupport.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <array>
#include <gtest/gtest.h>

using testsupport::waitUntil;

namespace
{

// Both calendars are 375 wide, so a page waiting one width to either side has its centre outside.
// The month calendar is 360 high because its resting page is checked at an eighth of the height, y
// = 45.
const QRect kMyFrame(0, 0, 375, 330);
const QRect kWkFrame(0, 0, 375, 360);

// Delivers a press and a release straight to w's centre, without hit testing, so w needs neither
// to be on top nor to be visible. Both are handled before the call returns, so a test can check
// the result on the next line.
void clickAt(QWidget* w)
{
    const QPointF pos(w->width() / 2.0, w->height() / 2.0);
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        // Qt's buttons() is the state after the event: the left button is still down in the press
        // and already up in the release, while button() names the left one in both.
        QMouseEvent event(type, pos, w->mapToGlobal(pos), Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(w, &event);
    }
}

// Goes directly to w, which therefore needs no focus and no active window. One press is one step;
// no release follows.
void pressKey(QWidget* w, int key)
{
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(w, &event);
}

// The two pages of the grid calendar use the same names, day0 to day41, so the search must start
// at one page and stay with its direct children.
Button* dayButton(QWidget* page, int index)
{
    return page->findChild<Button*>(QStringLiteral("day%1").arg(index), Qt::FindDirectChildrenOnly);
}

// The grid as rows of day numbers ("31 1 2 3 4 5 6 | ..."), with the in-month cells
// (enabled) marked by nothing and the other months' (disabled) in brackets.
QString gridOf(const std::function<Button*(int)>& cell)
{
    // The cells come through a function, so the named buttons of one calendar and the cell list of
    // the other are compared with the same text.
    QStringList rows;
    for (int r = 0; r < 6; ++r) {
        QStringList row;
        for (int c = 0; c < 7; ++c) {
            Button* b = cell(r * 7 + c);
            // A missing button becomes part of the result, so the comparison fails with the cell's
            // index instead of crashing on a null pointer.
            if (!b) {
                return QStringLiteral("missing cell %1").arg(r * 7 + c);
            }
            row << (b->isEnabled() ? b->currentTitle()
                                   : QStringLiteral("(%1)").arg(b->currentTitle()));
        }
        rows << row.join(QLatin1Char(' '));
    }
    return rows.join(QStringLiteral(" | "));
}

// The day inside month varies on purpose, since it may not influence the layout. The text is UTF-8
// in the format gridOf() builds.
struct GridCase {
    QDate month;
    const char* grid;
};

// Weeks start on Sunday. 1 August 2015 is a Saturday, so six July days lead, and 6 + 31 = 37 cells
// leave five for September. The August entry must stay at index 1, because a later test takes its
// grid from there.
const GridCase kGrids[] = {
    // Starts on a Sunday: no day of February, eleven days of April.
    {QDate(2015, 3, 10),
     "1 2 3 4 5 6 7 | 8 9 10 11 12 13 14 | 15 16 17 18 19 20 21 | 22 23 24 25 26 27 28 | "
     "29 30 31 (1) (2) (3) (4) | (5) (6) (7) (8) (9) (10) (11)"},
    // 31 days from a Saturday: every day still fits in six rows.
    {QDate(2015, 8, 1), "(26) (27) (28) (29) (30) (31) 1 | 2 3 4 5 6 7 8 | 9 10 11 12 13 14 15 | "
                        "16 17 18 19 20 21 22 | 23 24 25 26 27 28 29 | 30 31 (1) (2) (3) (4) (5)"},
    // Leap February after a 31-day January.
    {QDate(2016, 2, 29),
     "(31) 1 2 3 4 5 6 | 7 8 9 10 11 12 13 | 14 15 16 17 18 19 20 | 21 22 23 24 25 26 27 | "
     "28 29 (1) (2) (3) (4) (5) | (6) (7) (8) (9) (10) (11) (12)"},
    // 28 days from a Sunday: exactly four rows, then two weeks of March.
    {QDate(2015, 2, 14),
     "1 2 3 4 5 6 7 | 8 9 10 11 12 13 14 | 15 16 17 18 19 20 21 | 22 23 24 25 26 27 28 | "
     "(1) (2) (3) (4) (5) (6) (7) | (8) (9) (10) (11) (12) (13) (14)"},
};

// Keeps the reports in order of arrival. A chosen day arrives as text and a changed month as a
// date, so they go into separate lists, and their sizes show repeated or missing reports.
class RecordingDelegate : public MonthGridDelegate
{
public:
    void calendarSelectDate(MonthGridView*, const QString& date) override { selected << date; }
    void calendarChangeMonth(MonthGridView*, const QDate& date) override { months << date; }
    QStringList selected;
    QList<QDate> months;
};

// Serves as delegate and as data source; a calendar asks it for marks after setDataSource(), and
// tests that set just the delegate leave marks unused.
class CalendarRecorder : public MonthCalendarDelegate, public MonthCalendarDataSource
{
public:
    void calendarSelectDate(MonthCalendarView*, const QDate& date) override { selected << date; }
    void calendarDidnestMoth(MonthCalendarView* calendar, Button*) override
    {
        // Reads the date while the calendar still holds the old month, which proves that this call
        // comes ahead of the change.
        monthsBeforeStep << calendar->date();
    }
    MonthPageView* calendarType(MonthCalendarView*, long, MonthPageView* page) override
    {
        // Counts finished slides and hands the page back unchanged, so the recorder doesn't alter
        // what the calendar shows.
        ++slidesFinished;
        return page;
    }
    std::optional<QStringList> calendar(MonthCalendarView*) override { return marks; }
    QList<QDate> selected;
    QList<QDate> monthsBeforeStep;
    int slidesFinished = 0;
    QStringList marks;
};

// The page whose centre lies inside the calendar: the one the user sees.
QWidget* pageOnScreen(MonthGridView& cal)
{
    // One of the two pages is on screen and the other waits beside it. During a slide both may be
    // partly visible, so tests call finishSlides() before asking. The roles swap with a month
    // step, so a page pointer shouldn't be kept across one.
    for (const char* name : {"calendar", "calendar_beiyong"}) {
        auto* page = cal.findChild<QWidget*>(QLatin1String(name));
        // A page at x = 0 and 375 wide has its centre at 187, inside. At x = 375 or x = -375 the
        // centre falls outside the calendar.
        const int x = page->geometry().center().x();
        if (x > 0 && x < cal.width()) {
            return page;
        }
    }
    return nullptr;
}

bool isMarked(Button* b)
{
    // A mark is the background image of the normal state. Selection is a separate flag, so a day
    // can have one without the other.
    return !b->backgroundImageForState(Button::ControlState::Normal).isNull();
}

} // namespace

TEST(CalendarTest, DayGridsOfBothCalendarsMatchTheGoldenLayouts)
{
    for (const GridCase& c : kGrids) {
        SCOPED_TRACE(c.month.toString(Qt::ISODate).toStdString());
        // Each case gets new calendars, so the first page is the one on screen and nothing is left
        // over from the previous month.
        MonthGridView my(kMyFrame);
        my.setDate(c.month);
        EXPECT_EQ(gridOf([&](int i) { return dayButton(pageOnScreen(my), i); }),
                  QString::fromUtf8(c.grid));
        EXPECT_EQ(my.headlabel()->text(),
                  QStringLiteral("%1年%2月").arg(c.month.year()).arg(c.month.month()));

        MonthCalendarView wk(kWkFrame);
        wk.setDate(c.month);
        const QList<DayCellView*> cells = wk.dayListView()->dayViews();
        // Must stop the test here on a wrong count, as the next check reads cells 0 to 41 by
        // index.
        ASSERT_EQ(cells.size(), 42);
        EXPECT_EQ(gridOf([&](int i) { return cells[i]->dayBtn(); }), QString::fromUtf8(c.grid));
        // In-month cells carry their day; the others carry none.
        for (DayCellView* cell : cells) {
            if (cell->dayBtn()->isEnabled()) {
                // Ties the cell's tag to its date, while the grid text above ties the title to its
                // place. A tag of 0 is how a cell of a neighbouring month says it has no day.
                EXPECT_EQ(cell->date(), QDate(c.month.year(), c.month.month(), cell->tag()));
            } else {
                EXPECT_EQ(cell->tag(), 0);
            }
        }
    }
}

TEST(CalendarTest, MarksOnlyWellFormedDaysOfTheShownMonth)
{
    MonthGridView cal(kMyFrame);
    cal.setDate(QDate(2015, 3, 10));
    // Ten entries, of which two count. The others belong to a neighbouring month, lack a leading
    // zero, name a day 32, have no day, are no date or empty, or carry extra text after a good
    // date. 1 April is visible in cell 31 and still gets no mark.
    cal.setDateArray({QStringLiteral("2015-03-05"), QStringLiteral("2015-03-31"),
                      QStringLiteral("2015-04-01"), QStringLiteral("2015-02-28"),
                      QStringLiteral("2015-3-7"), QStringLiteral("2015-03-32"),
                      QStringLiteral("2015-03"), QStringLiteral("garbage"), QString(),
                      QStringLiteral("2015-03-09xyz")});
    QWidget* page = pageOnScreen(cal);
    QList<int> marked;
    for (int i = 0; i < 42; ++i) {
        if (isMarked(dayButton(page, i))) {
            marked << i;
        }
    }
    // March 2015 starts in cell 0, so a day sits in the cell one below its number: the 5th in cell
    // 4, the 31st in cell 30.
    EXPECT_EQ(marked, (QList<int>{4, 30}));
    // The marked 5th isn't selected, and the unmarked 10th, set through setDate(), is.
    EXPECT_EQ(dayButton(page, 4)->isSelected(), false);
    EXPECT_TRUE(dayButton(page, 9)->isSelected());

    // An empty list must clear the waiting page as well, or old marks would return with the next
    // slide.
    cal.setDateArray({});
    for (const char* name : {"calendar", "calendar_beiyong"}) {
        auto* p = cal.findChild<QWidget*>(QLatin1String(name));
        for (int i = 0; i < 42; ++i) {
            EXPECT_FALSE(isMarked(dayButton(p, i))) << name << " cell " << i;
        }
    }
}

TEST(CalendarTest, TypeOnePageMarksTheDataSourceDaysAndStartsOnDayTwenty)
{
    CalendarRecorder recorder;
    recorder.marks = {QStringLiteral("2015-08-03"), QStringLiteral("2015-09-01"),
                      QStringLiteral("bad")};
    MonthCalendarView wk(kWkFrame);
    // Type and data source are set before setDate(), so both are known when the month's page is
    // filled.
    wk.setType(1);
    wk.setDataSource(&recorder);
    wk.setDate(QDate(2015, 8, 1));
    QList<int> marked;
    for (DayCellView* cell : wk.dayListView()->dayViews()) {
        if (isMarked(cell->dayBtn())) {
            marked << cell->tag();
        }
    }
    // 3 August is the one entry that is well formed and in the month. 1 September has a cell on
    // this page, but it stays unmarked.
    EXPECT_EQ(marked, QList<int>{3});
    ASSERT_NE(wk.selectDayView(), nullptr);
    // The starting selection is day 20, although setDate() was given the 1st.
    EXPECT_EQ(wk.selectDayView()->tag(), 20);

    // Without a data source a type 1 page starts with nothing selected.
    MonthCalendarView plain(kWkFrame);
    plain.setType(1);
    plain.setDate(QDate(2016, 2, 1));
    EXPECT_EQ(plain.selectDayView(), nullptr);
    // A teacher's page of another month starts on day 20, February too.
    MonthCalendarView teacher(kWkFrame);
    // Same date as the calendar above and no data source either; leaving out setType(1) is what
    // makes day 20 selected here.
    teacher.setDate(QDate(2016, 2, 1));
    ASSERT_NE(teacher.selectDayView(), nullptr);
    EXPECT_EQ(teacher.selectDayView()->date(), QDate(2016, 2, 20));
}

TEST(CalendarTest, MonthStepsClampTheDayToTheNewMonth)
{
    struct Step {
        QDate from;
        bool forward;
        QDate to;
    };
    // The new day is the smaller of the old day and the new month's length: 31 January gives 28 in
    // 2015 and 29 in 2016. The last row crosses into the next year with its day intact.
    const Step steps[] = {
        {QDate(2015, 1, 31), true, QDate(2015, 2, 28)},
        {QDate(2016, 1, 31), true, QDate(2016, 2, 29)},
        {QDate(2015, 3, 31), false, QDate(2015, 2, 28)},
        {QDate(2015, 5, 31), true, QDate(2015, 6, 30)},
        {QDate(2015, 12, 31), true, QDate(2016, 1, 31)},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.from.toString(Qt::ISODate).toStdString());
        RecordingDelegate delegate;
        MonthGridView my(kMyFrame);
        my.setDelegate(&delegate);
        my.setDate(s.from);
        s.forward ? my.showNextMonth() : my.showUpMonth();
        EXPECT_EQ(my.date(), s.to);
        // The delegate was set before setDate(), so a list of exactly one date also shows that
        // setDate() itself reports no month change.
        EXPECT_EQ(delegate.months, QList<QDate>{s.to});
        // date() has changed already, but the pages may still be moving; pageOnScreen() needs them
        // at rest.
        my.finishSlides();
        // The page on screen is the new month, and the header names it.
        EXPECT_EQ(dayButton(pageOnScreen(my), MonthGridView::firstWeekdayInThisMonth(s.to))
                      ->currentTitle(),
                  QStringLiteral("1"));
        EXPECT_EQ(my.headlabel()->text(),
                  QStringLiteral("%1年%2月").arg(s.to.year()).arg(s.to.month()));

        MonthCalendarView wk(kWkFrame);
        wk.setDate(s.from);
        // The button passed in tells btnAction() the direction, so no click and no visible window
        // are needed.
        wk.btnAction(s.forward ? wk.headerView()->nextMonthBtn() : wk.headerView()->lastMonthBtn());
        EXPECT_EQ(wk.date(), s.to);
        wk.finishSlide();
        EXPECT_EQ(wk.dayListView()->date(), s.to);
    }
    // The anchor keeps the shortened day: 31 January, 28 February, 28 March.
    MonthGridView my(kMyFrame);
    // The second step starts from 28 February, not from the original 31 January. It also comes
    // without finishing the first slide, so the date doesn't wait for the pages.
    my.setDate(QDate(2015, 1, 31));
    my.showNextMonth();
    my.showNextMonth();
    EXPECT_EQ(my.date(), QDate(2015, 3, 28));
}

TEST(CalendarTest, ClickingADayReportsItAndOtherMonthsDaysCannotBeChosen)
{
    // The delegate and the block's list are declared before the calendar that refers to them, so
    // they are destroyed after it.
    RecordingDelegate delegate;
    QList<std::array<long, 3>> blocks;
    MonthGridView my(kMyFrame);
    my.setDelegate(&delegate);
    my.setCalendarBlock([&](long d, long m, long y) { blocks.append({d, m, y}); });
    my.setDate(QDate(2015, 3, 20));
    my.show();
    QWidget* page = pageOnScreen(my);
    clickAt(dayButton(page, 4)); // 5 March
    EXPECT_EQ(delegate.selected, QStringList{QStringLiteral("2015-03-05")});
    // The block receives day, month, year in that order, once per chosen day.
    EXPECT_EQ(blocks, (QList<std::array<long, 3>>{{5, 3, 2015}}));
    EXPECT_EQ(my.singDate(), QDate(2015, 3, 5));
    EXPECT_TRUE(dayButton(page, 4)->isSelected());
    EXPECT_FALSE(dayButton(page, 19)->isSelected());
    // Cell 33 is 33 - 30 = 3 April. Its button is disabled, so the count of reports stays at one.
    clickAt(dayButton(page, 33)); // 3 April, shown greyed
    EXPECT_EQ(delegate.selected.size(), 1);

    // The selection comes back with its month only.
    my.showNextMonth();
    // Cell 4 would be 2 April in the new month; neither it nor any other cell may inherit the
    // selection of 5 March.
    my.finishSlides();
    for (int i = 0; i < 42; ++i) {
        EXPECT_FALSE(dayButton(pageOnScreen(my), i)->isSelected());
    }
    my.showUpMonth();
    my.finishSlides();
    EXPECT_TRUE(dayButton(pageOnScreen(my), 4)->isSelected());

    CalendarRecorder recorder;
    MonthCalendarView wk(kWkFrame);
    wk.setDelegate(&recorder);
    wk.setDate(QDate(2015, 8, 1));
    wk.show();
    // August has six leading cells, so a cell's day is its index minus 5: cell 8 is the 3rd and
    // cell 25 the 20th, which was selected at the start.
    const QList<DayCellView*> cells = wk.dayListView()->dayViews();
    clickAt(cells[8]->dayBtn()); // 3 August
    EXPECT_EQ(recorder.selected, QList<QDate>{QDate(2015, 8, 3)});
    EXPECT_EQ(wk.selectDayView(), cells[8]);
    EXPECT_FALSE(cells[25]->isSelected()); // day 20 let go
    clickAt(cells[8]->dayBtn());           // the selected day again: nothing
    clickAt(cells[2]->dayBtn());           // 28 July
    EXPECT_EQ(recorder.selected.size(), 1);
}

TEST(CalendarTest, KeyboardMovesTheDayAndPagesTheMonth)
{
    RecordingDelegate delegate;
    MonthGridView my(kMyFrame);
    my.setDelegate(&delegate);
    my.setDate(QDate(2015, 3, 31));
    pressKey(&my, Qt::Key_Right); // over the month's end
    // Compares year and month alone: date() is the anchor, 31 March clamped to 30 April, while the
    // chosen day is the 1st.
    EXPECT_EQ(my.date().toString(QStringLiteral("yyyy-MM")), QStringLiteral("2015-04"));
    EXPECT_EQ(delegate.selected, QStringList{QStringLiteral("2015-04-01")});
    pressKey(&my, Qt::Key_Up); // a week back, into March again
    EXPECT_EQ(delegate.selected.last(), QStringLiteral("2015-03-25"));
    pressKey(&my, Qt::Key_PageDown);
    pressKey(&my, Qt::Key_PageDown);
    EXPECT_EQ(my.date(), QDate(2015, 5, 30)); // the anchor of 31 March, clamped
    pressKey(&my, Qt::Key_PageUp);
    my.finishSlides();
    EXPECT_EQ(my.date(), QDate(2015, 4, 30));
    // April by Right, March by Up, April and May by the two Page Downs, April by Page Up: five
    // reports, so arrow keys that cross a month's edge count as month steps too.
    EXPECT_EQ(delegate.months.size(), 5);

    CalendarRecorder recorder;
    MonthCalendarView wk(kWkFrame);
    wk.setDelegate(&recorder);
    wk.setDate(QDate(2015, 8, 1)); // starts on day 20
    pressKey(&wk, Qt::Key_Down);
    EXPECT_EQ(recorder.selected, QList<QDate>{QDate(2015, 8, 27)});
    pressKey(&wk, Qt::Key_Down); // into September, which slides in
    EXPECT_EQ(wk.date().month(), 9);
    // 27 + 7 = 34, and 34 - 31 = 3 September.
    EXPECT_EQ(recorder.selected.last(), QDate(2015, 9, 3));
    // The calendar's date is still the 1st given to setDate(), although the 27th was chosen:
    // choosing a day leaves it alone.
    EXPECT_EQ(recorder.monthsBeforeStep, QList<QDate>{QDate(2015, 8, 1)});
    pressKey(&wk, Qt::Key_PageUp);
    wk.finishSlide();
    EXPECT_EQ(wk.date().month(), 8);
}

TEST(CalendarTest, HeaderButtonWaitsForItsSlideAndSwipesStepTheMonthCalendar)
{
    CalendarRecorder recorder;
    MonthCalendarView wk(kWkFrame);
    wk.setDelegate(&recorder);
    wk.setDate(QDate(2015, 8, 1));
    wk.show();
    Button* next = wk.headerView()->nextMonthBtn();
    clickAt(next);
    // The button is disabled while its slide runs, which keeps a second click from starting
    // another step. The header shows September at once; the page follows later.
    EXPECT_FALSE(next->isEnabled());
    EXPECT_EQ(wk.headerView()->timeLbl()->text(), QStringLiteral("2015年9月"));
    // This slide runs to its end in the event loop instead of being cut short by finishSlide(), so
    // the delegate call and the re-enabling are tested as a user gets them.
    ASSERT_TRUE(waitUntil([&] { return next->isEnabled(); }));
    EXPECT_EQ(recorder.slidesFinished, 1);
    EXPECT_EQ(wk.dayListView()->date().month(), 9);
    EXPECT_EQ(wk.dayListView()->pos(), QPoint(0, kWkFrame.height() / 8));
    // The August page must no longer be a child once the slide is over, or pages would pile up
    // with each step.
    EXPECT_EQ(wk.findChildren<MonthPageView*>().size(), 1);

    MonthGridView my(kMyFrame);
    my.setDate(QDate(2015, 3, 10));
    my.show();
    QWidget* page = pageOnScreen(my);
    const QPoint from = page->mapToGlobal(QPoint(300, 60));
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        // The release lies 120 to the left and 5 up, a mostly horizontal move to the left, which
        // means the next month. Positions are kept in global coordinates and mapped anew for each
        // event, so a page that moved after the press wouldn't distort the distance.
        const QPoint global = type == QEvent::MouseButtonPress ? from : from - QPoint(120, 5);
        const QPointF local = page->mapFromGlobal(QPointF(global));
        QMouseEvent event(type, local, QPointF(global), Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(page, &event);
    }
    EXPECT_EQ(my.date(), QDate(2015, 4, 10));
}

TEST(CalendarTest, SetDateAfterAMonthStepShowsTheNewMonthOnThePageOnScreen)
{
    RecordingDelegate delegate;
    MonthGridView my(kMyFrame);
    my.setDelegate(&delegate);
    my.setDate(QDate(2015, 3, 10));
    my.show();
    my.showNextMonth(); // the second page is on screen now
    my.finishSlides();
    my.setDate(QDate(2015, 8, 15));
    QWidget* page = pageOnScreen(my);
    ASSERT_NE(page, nullptr);
    // setDate() must refill the page that is visible, here the second, rather than the one that
    // was first at construction.
    EXPECT_EQ(page->objectName(), QStringLiteral("calendar_beiyong"));
    EXPECT_EQ(gridOf([&](int i) { return dayButton(page, i); }), QString::fromUtf8(kGrids[1].grid));
    EXPECT_EQ(my.headlabel()->text(), QStringLiteral("2015年8月"));
    // With six leading cells, day 15 is cell 6 + 15 - 1 = 20 and day 4 is cell 9. The click then
    // proves that the refilled buttons report August dates.
    EXPECT_TRUE(dayButton(page, 20)->isSelected()); // 15 August
    clickAt(dayButton(page, 9));                    // 4 August
    EXPECT_EQ(delegate.selected, QStringList{QStringLiteral("2015-08-04")});
}

TEST(CalendarTest, SmallScreenUsesTheLowerHeaderAndSmallerDays)
{
    QWidget window;
    window.resize(320, 480);
    // The small layout is chosen while this 320 wide window is the key window, so it must be set
    // before the calendar is built.
    Application::sharedApplication().setKeyWindow(&window);
    MonthGridView small(QRect(0, 0, 320, 300));
    small.setDate(QDate(2015, 3, 10));
    // Cleared before the local window is destroyed, and before the large calendar is built. The
    // small one keeps its layout afterwards.
    Application::sharedApplication().setKeyWindow(nullptr);
    EXPECT_EQ(small.headlabel()->height(), 30);
    EXPECT_EQ(small.weekBg()->geometry(), QRect(0, 30, 320, 35));
    QWidget* page = pageOnScreen(small);
    // The page starts below header and week row, 30 + 35 = 65, and takes the remaining 235. The
    // large layout below adds a gap of 20: 50 + 35 + 20 = 105.
    EXPECT_EQ(page->geometry(), QRect(0, 65, 320, 300 - 65));
    EXPECT_EQ(dayButton(page, 0)->size(), QSize(25, 25));

    MonthGridView large(kMyFrame);
    large.setDate(QDate(2015, 3, 10));
    EXPECT_EQ(large.headlabel()->height(), 50);
    EXPECT_EQ(pageOnScreen(large)->y(), 50 + 35 + 20);
    EXPECT_EQ(dayButton(pageOnScreen(large), 0)->size(), QSize(30, 30));
}
