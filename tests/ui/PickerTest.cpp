// The wheel widget (cyclic rows, snapping, code moves that stay silent) and the pickers built
// on it: the rows they choose, the days they correct, the texts and dates they report, and
// years outside a wheel's range that must be clamped rather than looked up past its end.
#include "platform/Button.h"
#include "support/TestSupport.h"
#include "ui/ConfirmingDatePicker.h"
#include "ui/DatePanelView.h"
#include "ui/DateTimeRowCell.h"
#include "ui/EndlessDatePicker.h"
#include "ui/LabelledDatePicker.h"
#include "ui/TimePicker.h"
#include "ui/WheelView.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include <vector>

using testsupport::waitUntil;

namespace
{

void sendMouse(QWidget* w, QEvent::Type type, QPoint pos)
{
    QMouseEvent event(type, QPointF(pos), w->mapToGlobal(QPointF(pos)), Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(w, &event);
}

// Sends one move at half the distance and the release at the full distance, so the wheel has to
// take the final offset from the release. A negative dy drags upwards and leads to higher rows.
void drag(QWidget* w, QPoint from, int dy)
{
    sendMouse(w, QEvent::MouseButtonPress, from);
    sendMouse(w, QEvent::MouseMove, from + QPoint(0, dy / 2));
    sendMouse(w, QEvent::MouseButtonRelease, from + QPoint(0, dy));
}

void sendKey(QWidget* w, int key)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
}

// Stops a wheel on row as the user does: a neighbouring row is set from code, then one key
// press turns the wheel onto row, which runs the wheel's delegate.
void userPick(WheelView* wheel, int component, int row)
{
    // Setting a row from code is silent, so only the key press below reports. Row 7 is reached
    // from 6 with Down; row 0 has no row before it and is reached from 1 with Up.
    wheel->selectRow(row > 0 ? row - 1 : row + 1, component);
    // Keys act on the current component, so it must be chosen before the key is sent.
    wheel->setCurrentComponent(component);
    sendKey(wheel, row > 0 ? Qt::Key_Down : Qt::Key_Up);
}

// Gives an invalid QDateTime when the text does not match the format exactly, so a mistyped
// expectation does not equal a valid date.
QDateTime at(const char* text)
{
    return QDateTime::fromString(QString::fromLatin1(text), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// Two wheels side by side: 10 rows that wrap, 5 rows that stop at the ends.
struct WheelFixture : ::testing::Test {
    WheelView wheel;
    // Pairs of row and component, in the order in which didSelectRow delivers them.
    std::vector<std::pair<int, int>> selections;

    void SetUp() override
    {
        // At this size x = 50 lies in the left wheel, x = 150 in the right one, and y = 100 is the
        // middle of the selected row. The drags, taps and wheel turns below rely on these points.
        wheel.resize(200, 200);
        wheel.numberOfComponents = [] { return 2; };
        wheel.numberOfRowsInComponent = [](int c) { return c == 0 ? 10 : 5; };
        wheel.titleForRow = [](int row, int c) { return QStringLiteral("%1/%2").arg(c).arg(row); };
        wheel.didSelectRow = [this](int row, int c) { selections.emplace_back(row, c); };
        // The callbacks above must be set by now, since they supply the number of wheels and rows
        // that the reload works with.
        wheel.reloadAllComponents();
        wheel.setCyclic(0, true);
    }
};

} // namespace

TEST_F(WheelFixture, SettingRowsFromCodeIsClampedAndSilent)
{
    // Even with animation asked for, selectedRowInComponent gives the target row at once.
    wheel.selectRow(3, 0, true);
    // The right wheel has rows 0 to 4, so 99 becomes 4, and -7 below becomes 0. A component that
    // does not exist answers -1.
    wheel.selectRow(99, 1);
    EXPECT_EQ(wheel.selectedRowInComponent(0), 3);
    EXPECT_EQ(wheel.selectedRowInComponent(1), 4);
    wheel.selectRow(-7, 1);
    EXPECT_EQ(wheel.selectedRowInComponent(1), 0);
    EXPECT_EQ(wheel.selectedRowInComponent(5), -1);
    EXPECT_TRUE(selections.empty());
}

TEST_F(WheelFixture, DragSnapsToNearestRowAndTellsTheDelegate)
{
    const int rh = WheelView::defaultRowHeight();
    wheel.selectRow(5, 0);
    // Up by 2.4 rows settles two rows on; a drag under half a row settles back, silently.
    drag(&wheel, QPoint(50, 100), -(rh * 24 / 10));
    EXPECT_EQ(wheel.selectedRowInComponent(0), 7);
    // A third of a row rounds to no move at all, so row 7 stays and nothing is added to
    // selections.
    drag(&wheel, QPoint(50, 100), rh / 3);
    EXPECT_EQ(wheel.selectedRowInComponent(0), 7);
    // Down by 1.6 rows on the right wheel: two rows back, clamped at its first row.
    wheel.selectRow(1, 1);
    // 1.6 rows round to two, and 1 - 2 = -1 is held at row 0. The wheel did move from row 1, so
    // this drag is reported.
    drag(&wheel, QPoint(150, 100), rh * 16 / 10);
    EXPECT_EQ(wheel.selectedRowInComponent(1), 0);
    EXPECT_EQ(selections, (std::vector<std::pair<int, int>>{{7, 0}, {0, 1}}));
}

TEST_F(WheelFixture, TappingARowTurnsTheWheelToIt)
{
    const int rh = WheelView::defaultRowHeight();
    const auto tap = [this](QPoint at) {
        sendMouse(&wheel, QEvent::MouseButtonPress, at);
        // The release lies two pixels off the press, which must still count as a tap and not as a
        // drag.
        sendMouse(&wheel, QEvent::MouseButtonRelease, at + QPoint(0, 2));
    };
    wheel.selectRow(5, 0);
    tap(QPoint(50, 100 + 2 * rh)); // two rows below the middle
    EXPECT_EQ(wheel.selectedRowInComponent(0), 7);
    tap(QPoint(50, 100)); // the selected row itself: nothing
    tap(QPoint(50, 100 - rh));
    EXPECT_EQ(wheel.selectedRowInComponent(0), 6);
    wheel.selectRow(0, 0);
    tap(QPoint(50, 100 - rh)); // the cyclic wheel shows its last row above the first
    EXPECT_EQ(wheel.selectedRowInComponent(0), 9);
    // The right wheel stands on row 0 and does not wrap, so the place two rows above is empty.
    tap(QPoint(150, 100 - 2 * rh)); // above the first row of a wheel that stops: nothing
    EXPECT_EQ(wheel.selectedRowInComponent(1), 0);
    EXPECT_EQ(selections, (std::vector<std::pair<int, int>>{{7, 0}, {6, 0}, {9, 0}}));
}

TEST_F(WheelFixture, CyclicWheelWrapsAndOtherStopsForKeysAndWheelTurns)
{
    wheel.setCurrentComponent(0);
    sendKey(&wheel, Qt::Key_Up); // row 0 -> last row
    EXPECT_EQ(wheel.selectedRowInComponent(0), 9);
    sendKey(&wheel, Qt::Key_Down); // and back past the end
    EXPECT_EQ(wheel.selectedRowInComponent(0), 0);

    // Moves the current component from the left wheel to the right one, so the next key goes to
    // the wheel that stops.
    sendKey(&wheel, Qt::Key_Right);
    sendKey(&wheel, Qt::Key_Up); // already at the first row: nothing moves, nothing reported
    EXPECT_EQ(wheel.selectedRowInComponent(1), 0);

    // A notch turned towards the user moves one row on; half notches add up.
    const auto turn = [this](int angle) {
        QWheelEvent event(QPointF(150, 100), wheel.mapToGlobal(QPointF(150, 100)), QPoint(),
                          QPoint(0, angle), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&wheel, &event);
    };
    // Qt reports 120 units for one notch. -120 moves to row 1, the first -60 is only stored, and
    // the second -60 completes another notch and moves to row 2.
    turn(-120);
    turn(-60);
    EXPECT_EQ(wheel.selectedRowInComponent(1), 1);
    turn(-60);
    EXPECT_EQ(wheel.selectedRowInComponent(1), 2);
    // The Up key at the first row of the right wheel and the lone half notch leave no entry.
    EXPECT_EQ(selections, (std::vector<std::pair<int, int>>{{9, 0}, {0, 0}, {1, 1}, {2, 1}}));
}

TEST(EndlessDatePicker, SetDateSelectsMiddleCycleRowsWithoutRunningTheBlock)
{
    EndlessDatePicker picker;
    picker.resize(375, 180);
    int calls = 0;
    // Registered before setDate, so that a call made by setDate would be counted.
    picker.dateWithBlock([&](const QDateTime&) { ++calls; });
    EXPECT_FALSE(picker.date().isValid());
    picker.setDate(at("2016-02-29 14:05:33"), false);
    WheelView* wheel = picker.datePickerView();
    // 68 years, 1970 to 2037, repeated 150 times. The wheel seems endless because the selection is
    // placed in the middle of these copies.
    EXPECT_EQ(wheel->rowsInComponent(0), 68 * 150);
    // Each row is the value's index plus 75 cycles. Year: 46 + 68 * 75 = 5146. Month: 1 + 12 * 75
    // = 901. Day: 28 + 29 * 75 = 2203, as February 2016 has 29 days. Hour: 14 + 24 * 75 = 1814.
    // Minute: 5 + 60 * 75 = 4505.
    const std::vector<int> rows = {5146, 901, 2203, 1814, 4505};
    for (int c = 0; c < 5; ++c)
        EXPECT_EQ(wheel->selectedRowInComponent(c), rows[size_t(c)]) << "wheel " << c;
    EXPECT_EQ(wheel->textForRow(5146, 0), QStringLiteral("2016年"));
    EXPECT_EQ(wheel->textForRow(2203, 2), QStringLiteral("29日"));
    EXPECT_EQ(wheel->textForRow(1809, 3), QStringLiteral("09"));
    // There is no wheel for seconds, so the 33 must have been kept from setDate.
    EXPECT_EQ(picker.date(), at("2016-02-29 14:05:33"));
    EXPECT_EQ(calls, 0);
}

TEST(EndlessDatePicker, WheelChangesKeepTheDayValidAndReportTheDate)
{
    struct Case {
        const char* start;
        int component; // 0 year, 1 month
        int value;
        int day;
        // Days in the month that results from the change, which is the length of one cycle on the
        // day wheel.
        int dayCycle;
    };
    // The day is lowered only when the new month is too short: 31 January becomes 30 April, while
    // the 15th stays the 15th in February. 2000 has 29 days in February because it is divisible by
    // 400.
    const Case cases[] = {
        {"2016-02-10 08:00:00", 0, 2015, 10, 28}, {"2015-02-10 08:00:00", 0, 2000, 10, 29},
        {"2016-01-31 08:00:00", 1, 3, 31, 31},    {"2016-01-15 08:00:00", 1, 2, 15, 29},
        {"2016-03-05 08:00:00", 1, 4, 5, 30},     {"2016-01-31 08:00:00", 1, 4, 30, 30},
        {"2016-02-29 08:00:00", 0, 2015, 28, 28}, {"2015-01-30 08:00:00", 1, 2, 28, 28},
    };
    for (const Case& c : cases) {
        EndlessDatePicker picker;
        QDateTime reported;
        picker.dateWithBlock([&](const QDateTime& d) { reported = d; });
        picker.setDate(at(c.start), false);
        // Turns the value into a row of the middle cycle: the year 2015 gives 45 + 5100 = 5145,
        // March gives 2 + 900 = 902.
        const int row = c.component == 0 ? c.value - 1970 + 68 * 75 : c.value - 1 + 900;
        userPick(picker.datePickerView(), c.component, row);
        SCOPED_TRACE(c.start);
        EXPECT_EQ(picker.currentDate().day, c.day);
        EXPECT_EQ(picker.datePickerView()->rowsInComponent(2), c.dayCycle * 150);
        const int dayRow = picker.datePickerView()->selectedRowInComponent(2);
        // A new month length moves the middle of the day wheel, so the row must be set again even
        // if the day stays. 29 February turned to 2015 becomes day 28 in a cycle of 28: 27 + 28 *
        // 75 = 2127.
        EXPECT_EQ(dayRow, c.day - 1 + c.dayCycle * 75);
        EXPECT_EQ(reported, picker.date());
        EXPECT_EQ(reported.date().day(), c.day);
    }
}

TEST(EndlessDatePicker, TimeModeKeepsTheDateAndSecondsLastSet)
{
    EndlessDatePicker picker;
    // In this mode the wheels are hour and minute only, so component 0 is the hour here and not
    // the year.
    picker.setDatePickerMode(0);
    EXPECT_EQ(picker.numberOfcomponents(), 2u);
    picker.setDate(at("2016-07-08 10:20:30"), false);
    // The middle cycles start at 24 * 75 = 1800 for hours and 60 * 75 = 4500 for minutes.
    userPick(picker.datePickerView(), 0, 1800 + 17);
    userPick(picker.datePickerView(), 1, 4500 + 45);
    EXPECT_EQ(picker.date(), at("2016-07-08 17:45:30"));
}

TEST(EndlessDatePicker, YearsOutsideTheRangeAreClamped)
{
    struct Case {
        const char* date;
        const char* expected;
    };
    EndlessDatePicker picker;
    // A range ending in a common year, so a leap day clamped into it must also move.
    picker.setMaximumDate(at("2041-06-01 12:00:00"));
    // Only the year is limited: 15 June 2041 is accepted although it lies after the maximum date.
    // When 2044 becomes 2041, the 29th has to become the 28th as well.
    const Case cases[] = {
        {"1950-06-15 09:30:00", "1970-06-15 09:30:00"},
        {"2300-06-15 09:30:00", "2041-06-15 09:30:00"},
        {"2044-02-29 09:30:00", "2041-02-28 09:30:00"},
    };
    // The longer range changes the cycle to 72 years, so the middle starts at 72 * 75 = 5400: 1970
    // stands on row 5400 and 2041 on row 5471.
    const int cycle = 2041 - 1970 + 1;
    for (const Case& c : cases) {
        picker.setDate(at(c.date), false);
        SCOPED_TRACE(c.date);
        EXPECT_EQ(picker.date(), at(c.expected));
        const int yearRow = picker.datePickerView()->selectedRowInComponent(0);
        EXPECT_EQ(yearRow, at(c.expected).date().year() - 1970 + cycle * 75);
        EXPECT_EQ(picker.datePickerView()->textForRow(yearRow, 0),
                  QStringLiteral("%1年").arg(at(c.expected).date().year()));
    }
}

TEST(EndlessDatePicker, ShownWithoutADateStartsNow)
{
    EndlessDatePicker picker;
    picker.resize(375, 180);
    // No date was set, so it is showing the picker that gives it a valid one.
    picker.show();
    EXPECT_TRUE(picker.date().isValid());
    // Within a minute: "now", however slowly the machine got here.
    EXPECT_LE(std::abs(picker.date().secsTo(QDateTime::currentDateTime())), 60);
}

TEST(DatePanelView, ButtonsReportTheChoiceAndTouchOutsideDismissesSilently)
{
    QWidget screen;
    screen.resize(375, 667);
    // The panel belongs to screen as its parent, which deletes it at the end of the test.
    auto* panel = new DatePanelView(QRect(0, 0, 375, 667), QSize(375, 300), 2, &screen);
    // The picker is centred in the panel's height: (667 - 180) / 2 = 243. It ends at 423, and the
    // buttons follow 30 pixels below, at 453.
    EXPECT_EQ(panel->datePicker()->geometry(), QRect(0, 243, 375, 180));
    EXPECT_EQ(panel->confirmBtn()->geometry(), QRect(50, 453, 112, 44));
    EXPECT_EQ(panel->cancelBtn()->geometry(), QRect(212, 453, 112, 44));
    EXPECT_EQ(panel->titleLabel()->text(), QStringLiteral("选择日期"));
    panel->setDate(at("2016-03-05 14:30:00"));
    panel->setDate(QDateTime()); // none: ignored
    EXPECT_EQ(panel->date(), at("2016-03-05 14:30:00"));

    std::vector<std::pair<int, QDateTime>> calls;
    panel->dateWithBlock([&](int action, const QDateTime& d) { calls.emplace_back(action, d); });
    // Keeps the panel up after a button, so that several choices can be made on the same panel.
    panel->setUnDismiss(true);
    panel->display(true);
    screen.show();
    // The wheels stand in a blue frame.
    const QImage wheels = panel->datePicker()->grab().toImage();
    // One pixel from the left edge, at half height, lies on the frame and not on a wheel.
    EXPECT_EQ(wheels.pixelColor(1, wheels.height() / 2), QColor(61, 171, 194));
    panel->confirmBtn()->click();
    panel->cancelBtn()->click();
    // A sender that is neither of the two buttons is reported as action 2.
    panel->buttonAction(&screen);
    ASSERT_EQ(calls.size(), 3u);
    // Only confirming (0) passes the date on; the other two actions come with an invalid
    // QDateTime.
    EXPECT_EQ(calls[0], std::make_pair(0, at("2016-03-05 14:30:00")));
    EXPECT_EQ(calls[1], std::make_pair(1, QDateTime()));
    EXPECT_EQ(calls[2], std::make_pair(2, QDateTime()));
    EXPECT_TRUE(waitUntil([&] { return panel->opacity() == 1.0; }));

    // A touch on the picker keeps the panel; one on the title fades it out without a call.
    sendMouse(panel, QEvent::MouseButtonPress, QPoint(10, 300));
    // Long enough for a fade to show in the opacity if the touch had wrongly started one.
    testsupport::processEventsFor(250);
    EXPECT_EQ(panel->opacity(), 1.0);
    // y = 100 is above the picker, which begins at 243. The panel fades although
    // setUnDismiss(true) is still in force, since that setting holds back only the buttons.
    sendMouse(panel, QEvent::MouseButtonPress, QPoint(10, 100));
    EXPECT_TRUE(waitUntil([&] { return panel->opacity() == 0.0; }));
    // The faded panel still exists and covers the screen, so it must let touches through to what
    // lies below.
    EXPECT_TRUE(panel->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_EQ(calls.size(), 3u);
}

TEST(DatePanelView, ButtonFadesThePanelOutUnlessUnDismissed)
{
    DatePanelView panel(QRect(0, 0, 375, 667));
    panel.setTitleText(QStringLiteral("开始时间"));
    EXPECT_EQ(panel.titleLabel()->text(), QStringLiteral("开始时间"));
    panel.display(true);
    // No block was set on this panel, so the button must also work without one.
    panel.cancelBtn()->click();
    EXPECT_TRUE(waitUntil([&] { return panel.opacity() == 0.0; }));
}

TEST(DateTimeRowCell, TipShowsOnlyForThePlaceholder)
{
    DateTimeRowCell cell;
    // The same cell takes the texts one after another, so the tip must be hidden again after it
    // was shown. An empty text is not the placeholder and hides it too.
    const std::pair<QString, bool> cases[] = {
        {QStringLiteral("预计发布时间"), true},
        {QStringLiteral("2016-03-05 14:30"), false},
        {QString(), false},
    };
    for (const auto& [text, tip] : cases) {
        cell.setShowLabelText(text);
        EXPECT_EQ(cell.showLable()->text(), text);
        // isHidden tells the cell's own setting; isVisible would be false throughout, because the
        // cell is never shown.
        EXPECT_EQ(!cell.tipLabel()->isHidden(), tip) << text.toStdString();
    }
}

namespace
{
struct CalendarRecorder : LabelledDatePickerDelegate {
    std::vector<QDateTime> dates;
    // The method has the same name as the picker class and hides it in this scope, so the
    // parameter type needs the word class.
    void LabelledDatePicker(class LabelledDatePicker*, const QDateTime& date) override
    {
        dates.push_back(date);
    }
};
} // namespace

TEST(LabelledDatePicker, SetTimeSelectsRowsAndClampsYearsOutsideTheList)
{
    LabelledDatePicker picker;
    CalendarRecorder recorder;
    picker.setDelegate(&recorder);
    WheelView* wheel = picker.pickerView();
    // The list has 50 years from 1991, and the selection starts after 50 cycles: 2015 - 1991 = 24,
    // plus 50 * 50.
    EXPECT_EQ(wheel->selectedRowInComponent(0), 24 + 2500); // the starting 2015-12-12 13:58
    struct Case {
        const char* text;
        int year;
        int month;
        int minute;
    };
    // Each field is limited on its own: 1980 becomes 1991, 2099 becomes 2040, month 13 becomes 12
    // and minute 75 becomes 59. The picker is shared, so the last case must still show the values
    // of the one before.
    const Case cases[] = {
        {"2016-02-29 07:05:45", 2016, 2, 5},
        {"1980-02-29 07:05:45", 1991, 2, 5},
        {"2099-13-29 07:75:45", 2040, 12, 59},
        {"not a time", 2040, 12, 59}, // ignored: the wheels stay
    };
    for (const Case& c : cases) {
        picker.setTime(QString::fromLatin1(c.text));
        SCOPED_TRACE(c.text);
        EXPECT_EQ(wheel->selectedRowInComponent(0), c.year - 1991 + 50 * 50);
        EXPECT_EQ(wheel->selectedRowInComponent(1), c.month - 1 + 50 * 12);
        // Minute 5 stands on row 5 + 50 * 60 = 3005.
        EXPECT_EQ(wheel->selectedRowInComponent(4), c.minute + 50 * 60);
    }
    EXPECT_TRUE(recorder.dates.empty());
    // Setting the time from code neither reports nor replaces the prompt; the label changes when a
    // wheel is turned.
    EXPECT_EQ(picker.timeLabel()->text(), QStringLiteral("请选择时间"));
}

TEST(LabelledDatePicker, DayIsCorrectedForTheMonthAndReportedWithZeroSeconds)
{
    struct Case {
        const char* start;
        int component;
        int index; // index of the chosen value in its list
        const char* label;
        const char* date;
    };
    // Index 3 in the month list is April, so the 31st becomes the 30th; index 24 in the year list
    // is 2015, so 29 February becomes the 28th. The 45 seconds set at the start are reported as
    // 00.
    const Case cases[] = {
        {"2016-01-31 13:58:45", 1, 3, "2016年04月30日 13:58:00", "2016-04-30 13:58:00"},
        {"2016-02-29 13:58:45", 0, 24, "2015年02月28日 13:58:00", "2015-02-28 13:58:00"},
        {"2016-01-30 13:58:45", 1, 1, "2016年02月29日 13:58:00", "2016-02-29 13:58:00"},
        {"2016-05-20 13:58:45", 4, 7, "2016年05月20日 13:07:00", "2016-05-20 13:07:00"},
    };
    for (const Case& c : cases) {
        LabelledDatePicker picker;
        CalendarRecorder recorder;
        picker.setDelegate(&recorder);
        // A hidden label still has to receive the text, which is checked below.
        picker.setTimeLabelHidden(true);
        picker.setTime(QString::fromLatin1(c.start));
        // The cycle length comes from the picker's own list: April is row 3 + 50 * 12 = 603,
        // minute 7 is row 7 + 50 * 60 = 3007.
        const int length = int(picker.dataSource()[c.component].size());
        userPick(picker.pickerView(), c.component, c.index + 50 * length);
        SCOPED_TRACE(c.start);
        EXPECT_EQ(picker.timeLabel()->text(), QString::fromUtf8(c.label));
        // Exactly one report: neither setTime nor the correction of the day adds another. This
        // must hold before dates[0] is read.
        ASSERT_EQ(recorder.dates.size(), 1u);
        EXPECT_EQ(recorder.dates[0], at(c.date));
    }
}

namespace
{
struct TimeRecorder : TimePickerDelegate {
    QStringList times;
    void TimePicker(class TimePicker*, const QString& time) override { times << time; }
};
} // namespace

TEST(TimePicker, ReportsHourAndMinuteWithoutLeadingZerosOnlyForNewRows)
{
    TimePicker picker;
    TimeRecorder recorder;
    picker.setDelegate(&recorder);
    picker.setupDataSource();
    picker.resize(320, 300);
    picker.show();
    WheelView* wheel = picker.pickerView();
    // These wheels hold each value once, so a row is the hour or minute itself, with no cycle to
    // add.
    EXPECT_EQ(wheel->rowsInComponent(0), 24);
    EXPECT_EQ(wheel->rowsInComponent(1), 60);
    EXPECT_EQ(wheel->geometry(), QRect(0, 42, 320, 216));

    // Each pick reports both wheels together, with the other one as it stands: hour 7 gives 7 : 0,
    // then minute 5 gives 7 : 5, then hour 0 gives 0 : 5.
    userPick(wheel, 0, 7);
    userPick(wheel, 1, 5);
    userPick(wheel, 0, 0);
    userPick(wheel, 1, 0);
    userPick(wheel, 0, 23);
    userPick(wheel, 1, 59);
    // A wheel stopped on its own selection is not reported.
    wheel->selectRow(59, 1);
    // Calls the handler directly with the minute already chosen, as when a wheel comes to rest
    // where it was. The list must still end with a single 23 : 59.
    picker.pickerViewDidSelectRow(59, 1);
    EXPECT_EQ(recorder.times,
              (QStringList{"7 : 0", "7 : 5", "0 : 5", "0 : 0", "23 : 0", "23 : 59"}));
    EXPECT_EQ(picker.selectedHourLbl(), QStringLiteral("23"));
}

namespace
{
struct PickerRecorder : ConfirmingDatePickerDelegate {
    std::vector<std::pair<bool, QString>> results;
    void ConfirmingDatePicker(class ConfirmingDatePicker*, bool ok, const QString& text) override
    {
        results.emplace_back(ok, text);
    }
};
} // namespace

TEST(ConfirmingDatePicker, DayWheelFollowsTheShownMonthAndYear)
{
    ConfirmingDatePicker picker;
    picker.resize(375, 216);
    picker.setDatePickerMode(1);
    WheelView* wheel = picker.customPicker();
    // The years from 1970 to 2050 appear once, so the row is simply the year minus 1970. The month
    // wheel repeats and is entered after 100 cycles, at row 1200.
    EXPECT_EQ(wheel->rowsInComponent(0), 81);
    userPick(wheel, 0, 2016 - 1970);
    userPick(wheel, 1, 1 + 1200);
    EXPECT_EQ(picker.daysOfShownMonth(), 29);
    EXPECT_EQ(wheel->textForRow(28, 2), QStringLiteral("29日"));
    // Changing the year alone must shorten February from 29 days to 28.
    userPick(wheel, 0, 2015 - 1970);
    EXPECT_EQ(picker.daysOfShownMonth(), 28);
    // With 28 days a cycle, row 28 is already the first day of the next one, where the 29-day
    // wheel showed the 29th.
    EXPECT_EQ(wheel->textForRow(28, 2), QStringLiteral("01日"));
}

TEST(ConfirmingDatePicker, ButtonsReportTheShownValuesAsTwoDigitFields)
{
    struct Case {
        int mode;
        std::vector<int> rows;
        const char* text;
    };
    // Repeating wheels are entered after 100 cycles: 2400 for hours, 6000 for minutes and seconds.
    // The day offset depends on the month: 29 * 100 for February 2016, 31 * 100 for March 2015.
    // Mode 7 is not a known mode and must give an empty text.
    const Case cases[] = {
        {0, {9 + 2400, 5 + 6000, 0 + 6000}, "09:05:00"},
        {1, {2016 - 1970, 1 + 1200, 0 + 2900}, "2016-02-01"},
        {2, {2015 - 1970, 2 + 1200, 4 + 3100, 14 + 2400, 30 + 6000}, "2015-03-05 14:30"},
        {7, {2015 - 1970, 2 + 1200, 4 + 3100, 14 + 2400, 30 + 6000}, ""},
    };
    for (const Case& c : cases) {
        ConfirmingDatePicker picker;
        PickerRecorder recorder;
        picker.setDelegate(&recorder);
        picker.resize(375, 216);
        picker.setDatePickerMode(c.mode);
        // Picks from left to right, so year and month have set the length of the day wheel before
        // a day row is chosen.
        for (size_t i = 0; i < c.rows.size(); ++i)
            userPick(picker.customPicker(), int(i), c.rows[i]);
        picker.okButton()->click();
        picker.cancelButton()->click();
        SCOPED_TRACE(c.mode);
        ASSERT_EQ(recorder.results.size(), 2u);
        EXPECT_EQ(recorder.results[0], std::make_pair(true, QString::fromLatin1(c.text)));
        // For cancelling only the flag is checked; the text passed along with it is left open.
        EXPECT_FALSE(recorder.results[1].first);
    }
    // The unit after the number is dropped and a single digit is padded to two, while four digits
    // stay as they are. A value that is a number and not a string gives an empty text.
    EXPECT_EQ(ConfirmingDatePicker::makeString(QStringLiteral("3月")), QStringLiteral("03"));
    EXPECT_EQ(ConfirmingDatePicker::makeString(QStringLiteral("2016年")), QStringLiteral("2016"));
    EXPECT_EQ(ConfirmingDatePicker::makeString(QVariant(5)), QString());
}
