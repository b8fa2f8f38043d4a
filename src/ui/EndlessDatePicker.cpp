/*
 * Runs a set of wheels that together hold one date and time. The wheel view asks the callbacks set
 * in initialize for its rows, titles and widths, and reports a chosen row to
 * didSelectForDateAndTimeModeWithRow. m_currentDate and m_leapYear are the shared state: setDate
 * fills them and then moves the wheels, while a turned wheel changes them and then calls the
 * block. The length of the day wheel is read from both, so they must be up to date before that
 * wheel is reloaded or a day row is chosen.
 */
#include "ui/EndlessDatePicker.h"

#include "ui/WheelView.h"

#include <QTimeZone>

#include <algorithm>

EndlessDatePicker::EndlessDatePicker(QWidget* parent) : QWidget(parent)
{
    initialize();
}

void EndlessDatePicker::initialize()
{
    m_datePickerView = new WheelView(this);
    m_datePickerView->setObjectName(QStringLiteral("datePickerView"));
    m_datePickerView->setGeometry(0, 0, width(), height());
    // The two limits set the year wheel's rows: 1970 to 2037, 68 years.
    m_minimumDate = QDateTime::fromSecsSinceEpoch(0, QTimeZone::utc());
    m_maximumDate = QDateTime::fromString(QStringLiteral("2037-12-21 19:00:00"),
                                          QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    m_datePickerView->numberOfComponents = [this] { return int(m_numberOfcomponents); };
    // The values are repeated kCycles times, so there are rows to turn to on both sides of a
    // selection made in the middle.
    m_datePickerView->numberOfRowsInComponent = [this](int component) {
        return cycleOf(wheelOf(component)) * kCycles;
    };
    m_datePickerView->titleForRow = [this](int row, int component) {
        return titleFor(row, wheelOf(component));
    };
    m_datePickerView->widthForComponent = [this](int component) {
        const int w = m_datePickerView->width();
        if (m_datePickerMode != 2)
            return w / int(m_numberOfcomponents);
        switch (component) {
        case 0:
            return 85;
        case 1:
        case 2:
            return 60;
        default:
            // Hour and minute share what the fixed wheels leave: at a width of 360 each gets 67.
            return (w - 226) / 2;
        }
    };
    m_datePickerView->didSelectRow = [this](int row, int component) {
        didSelectForDateAndTimeModeWithRow(row, component);
    };
    // Comes after the callbacks are set, because it reloads the wheels and the reload needs them
    // to count components and rows.
    setDatePickerMode(2);
}

void EndlessDatePicker::setDatePickerMode(int mode)
{
    m_datePickerMode = mode;
    // Mode 0 has hour and minute, mode 1 year, month and day, and any other value gets all five.
    // Only 2 is treated as date and time in the rest of the class.
    m_numberOfcomponents = mode == 0 ? 2 : mode == 1 ? 3 : 5;
    // Unlike the phone wheel, ours needs its rows counted before it can hold a selection.
    m_datePickerView->reloadAllComponents();
    for (int c = 0; c < int(m_numberOfcomponents); ++c)
        m_datePickerView->setCyclic(c, true);
}

// Outside mode 0 the component number is the Wheel value itself; mode 1 simply stops after the
// day. The clamp keeps the cast within the five wheels.
EndlessDatePicker::Wheel EndlessDatePicker::wheelOf(int component) const
{
    if (m_datePickerMode == 0)
        return component == 0 ? Wheel::Hour : Wheel::Minute;
    return static_cast<Wheel>(std::clamp(component, 0, 4));
}

// Gives -1 for a wheel the present mode does not show, which selectValue takes as nothing to move.
int EndlessDatePicker::componentOf(Wheel wheel) const
{
    if (m_datePickerMode == 0)
        return wheel == Wheel::Hour ? 0 : wheel == Wheel::Minute ? 1 : -1;
    const int c = static_cast<int>(wheel);
    return c < int(m_numberOfcomponents) ? c : -1;
}

int EndlessDatePicker::cycleOf(Wheel wheel) const
{
    switch (wheel) {
    case Wheel::Year:
        // At least 1, since the callers take row numbers modulo this length and a reversed range
        // would give zero or less.
        return std::max(1, yearsIntervalMinToMax().interval);
    case Wheel::Month:
        return 12;
    case Wheel::Day:
        return daysInMonth(m_currentDate.month);
    case Wheel::Hour:
        return 24;
    case Wheel::Minute:
        return 60;
    }
    return 1;
}

static QString twoDigits(int value)
{
    return value < 10 ? QStringLiteral("0%1").arg(value) : QString::number(value);
}

QString EndlessDatePicker::titleFor(int row, Wheel wheel) const
{
    const int cycle = cycleOf(wheel);
    // Brings a row of any repetition back to its place in the cycle: month row 30 gives 30 % 12 =
    // 6, shown as 7.
    const int value = row % cycle;
    switch (wheel) {
    case Wheel::Year:
        return QStringLiteral("%1年").arg(yearsIntervalMinToMax().minYear + value);
    case Wheel::Month:
        return QStringLiteral("%1月").arg(value + 1);
    case Wheel::Day:
        return QStringLiteral("%1日").arg(value + 1);
    case Wheel::Hour:
    case Wheel::Minute:
        return twoDigits(value);
    }
    return {};
}

bool EndlessDatePicker::isLeapYear(int year)
{
    return year % 400 == 0 || (year % 4 == 0 && year % 100 != 0);
}

bool EndlessDatePicker::isSolarMonthOf31Days(int month)
{
    switch (month) {
    case 1:
    case 3:
    case 5:
    case 7:
    case 8:
    case 10:
    case 12:
        return true;
    default:
        return false;
    }
}

// February goes by m_leapYear and not by a year passed in, so the flag must be renewed whenever
// the year changes.
int EndlessDatePicker::daysInMonth(int month) const
{
    if (isSolarMonthOf31Days(month))
        return 31;
    if (month == 2)
        return m_leapYear ? 29 : 28;
    return 30;
}

bool EndlessDatePicker::daysInMouthIsEqule(int month, int otherMonth)
{
    if (isSolarMonthOf31Days(month) && isSolarMonthOf31Days(otherMonth))
        return true;
    if (month == 2 || otherMonth == 2)
        return month == otherMonth;
    return !isSolarMonthOf31Days(month) && !isSolarMonthOf31Days(otherMonth);
}

EndlessDatePicker::YearsInterval EndlessDatePicker::yearsIntervalMinToMax() const
{
    YearsInterval interval;
    interval.maxYear = getYearWithDate(m_maximumDate);
    interval.minYear = getYearWithDate(m_minimumDate);
    // Both end years count, hence the 1.
    interval.interval = interval.maxYear - interval.minYear + 1;
    return interval;
}

int EndlessDatePicker::getYearWithDate(const QDateTime& date)
{
    // Read in UTC, so that the minimum, the start of the epoch, is 1970 in every time zone; local
    // time west of Greenwich would make it 1969.
    return date.toUTC().date().year();
}

EndlessDatePicker::DateNode EndlessDatePicker::getDateNodeWithDate(const QDateTime& date)
{
    const QDateTime local = date.toLocalTime();
    DateNode node;
    node.year = local.date().year();
    node.month = local.date().month();
    node.day = local.date().day();
    node.hour = local.time().hour();
    node.minute = local.time().minute();
    node.second = local.time().second();
    return node;
}

QDateTime EndlessDatePicker::xzDatePikerformateDateToLongDate(const QString& text)
{
    // The numbers are written without leading zeros, so each field takes one or two digits.
    return QDateTime::fromString(text, QStringLiteral("yyyy-M-d H:m:s"));
}

// The order matters: the year is clamped first, the leap flag follows from the clamped year, and
// the day is cut last by that flag. For example, 29 February 2040 becomes 2037, not a leap year,
// so the day becomes 28.
void EndlessDatePicker::configDefaultDateNode(const QDateTime& date)
{
    m_currentDate = getDateNodeWithDate(date);
    // The year wheel has no row outside the range: keep the date to what it can show.
    const YearsInterval range = yearsIntervalMinToMax();
    if (range.interval > 0)
        m_currentDate.year = std::clamp(m_currentDate.year, range.minYear, range.maxYear);
    m_leapYear = isLeapYear(m_currentDate.year);
    m_currentDate.day = std::min(m_currentDate.day, daysInMonth(m_currentDate.month));
    m_hasDate = true;
}

void EndlessDatePicker::setDate(const QDateTime& date, bool animated)
{
    if (!date.isValid())
        return;
    // The date is stored before the reload, because the day wheel counts its rows from the stored
    // month and leap flag; rows are selected only after that.
    configDefaultDateNode(date);
    m_datePickerView->reloadAllComponents();
    if (m_datePickerMode == 2)
        setDateForDateAndTimeWithAnimated(animated);
    else if (m_datePickerMode == 1)
        setDateForDateWithAnimated(animated);
    else
        setDateForTimeWithAnimated(animated);
}

void EndlessDatePicker::selectValue(Wheel wheel, bool animated)
{
    const int component = componentOf(wheel);
    if (component < 0)
        return;
    const int cycle = cycleOf(wheel);
    // A whole number of cycles, so adding it leaves the value unchanged: minute 15 lands on a row
    // whose remainder by 60 is still 15, halfway down the repeated rows.
    const int middle = cycle * (kCycles / 2);
    int index = 0;
    switch (wheel) {
    case Wheel::Year:
        index = m_currentDate.year - yearsIntervalMinToMax().minYear;
        break;
    case Wheel::Month:
        index = m_currentDate.month - 1;
        break;
    case Wheel::Day:
        index = m_currentDate.day - 1;
        break;
    case Wheel::Hour:
        index = m_currentDate.hour;
        break;
    case Wheel::Minute:
        index = m_currentDate.minute;
        break;
    }
    // The clamp keeps an index outside the cycle from selecting a row of the neighbouring
    // repetition.
    m_datePickerView->selectRow(std::clamp(index, 0, cycle - 1) + middle, component, animated);
}

void EndlessDatePicker::setDateForDateAndTimeWithAnimated(bool animated)
{
    setDateForDateWithAnimated(animated);
    setDateForTimeWithAnimated(animated);
}

void EndlessDatePicker::setDateForDateWithAnimated(bool animated)
{
    selectValue(Wheel::Year, animated);
    selectValue(Wheel::Month, animated);
    selectValue(Wheel::Day, animated);
}

void EndlessDatePicker::setDateForTimeWithAnimated(bool animated)
{
    selectValue(Wheel::Hour, animated);
    selectValue(Wheel::Minute, animated);
}

// Invalid until a date has been set. The fields are then read back as local time, matching
// getDateNodeWithDate, which took them from local time.
QDateTime EndlessDatePicker::date() const
{
    if (!m_hasDate)
        return {};
    const DateNode& d = m_currentDate;
    return xzDatePikerformateDateToLongDate(QStringLiteral("%1-%2-%3 %4:%5:%6")
                                                .arg(d.year)
                                                .arg(d.month)
                                                .arg(d.day)
                                                .arg(d.hour)
                                                .arg(d.minute)
                                                .arg(d.second));
}

// Refits the day wheel after its month's length may have changed. The new row comes from the
// stored day and not from the row passed in: the same row number means another day once the cycle
// changes from 31 to 28.
void EndlessDatePicker::didSelectedAndSwitchDaysWithRow(int row)
{
    Q_UNUSED(row)
    const int component = componentOf(Wheel::Day);
    m_datePickerView->reloadComponent(component);
    // A day the new month lacks becomes its last day, so the wheel and the date agree.
    m_currentDate.day = std::min(m_currentDate.day, daysInMonth(m_currentDate.month));
    selectValue(Wheel::Day, false);
}

void EndlessDatePicker::didSelectForDateAndTimeModeWithRow(int row, int component)
{
    const Wheel wheel = wheelOf(component);
    const int cycle = cycleOf(wheel);
    switch (wheel) {
    case Wheel::Year:
        m_currentDate.year = yearsIntervalMinToMax().minYear + row % cycle;
        m_leapYear = isLeapYear(m_currentDate.year);
        // Only February changes length with the year, so for other months the day wheel stays as
        // it is.
        if (m_currentDate.month == 2)
            didSelectedAndSwitchDaysWithRow(m_datePickerView->selectedRowInComponent(2));
        break;
    case Wheel::Month:
        // The month is stored first, since the day wheel is then rebuilt from it.
        m_currentDate.month = row % 12 + 1;
        didSelectedAndSwitchDaysWithRow(m_datePickerView->selectedRowInComponent(2));
        break;
    case Wheel::Day:
        m_currentDate.day = row % cycle + 1;
        break;
    case Wheel::Hour:
        m_currentDate.hour = row % 24;
        break;
    case Wheel::Minute:
        m_currentDate.minute = row % 60;
        break;
    }
    // Called last, so the date it gets already has the day corrected for the new month or year.
    if (m_datePickerBlock)
        m_datePickerBlock(date());
}

void EndlessDatePicker::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    const QDateTime own = date();
    // Without a date of its own the picker takes the present moment. Setting an existing date
    // again brings the wheels back to their middle rows.
    setDate(own.isValid() ? own : QDateTime::currentDateTime(), false);
}

void EndlessDatePicker::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_datePickerView->setGeometry(0, 0, width(), height());
}
