#pragma once
// The date and time wheels screens use to choose a moment: year, month, day, hour and minute
// wheels (by mode) that seem endless, holding the chosen date as six numbers.
#include <QDateTime>
#include <QWidget>

#include <functional>

class WheelView;

class EndlessDatePicker : public QWidget
{
    Q_OBJECT
public:
    struct DateNode {
        int year = 0;
        int month = 0;
        int day = 0;
        int hour = 0;
        int minute = 0;
        int second = 0;
    };
    struct YearsInterval {
        int maxYear = 0;
        int minYear = 0;
        int interval = 0; // years in the range, both ends counted
    };
    using DatePickerBlock = std::function<void(const QDateTime& date)>;

    // Cycles of every wheel; values are placed in the middle one.
    static constexpr int kCycles = 150;

    explicit EndlessDatePicker(QWidget* parent = nullptr);

    // 0 time (hour, minute), 1 date (year, month, day), 2 date and time. Set before showing.
    int datePickerMode() const { return m_datePickerMode; }
    void setDatePickerMode(int mode);
    unsigned numberOfcomponents() const { return m_numberOfcomponents; }

    // Moves the wheels to date without running the block. A year outside the wheel's range
    // is clamped into it (and the day into the month), so wheel and date always agree.
    void setDate(const QDateTime& date, bool animated);
    // The chosen moment; invalid before a date was set or the picker was shown.
    QDateTime date() const;
    void dateWithBlock(DatePickerBlock block) { m_datePickerBlock = std::move(block); }

    QDateTime minimumDate() const { return m_minimumDate; }
    void setMinimumDate(const QDateTime& date) { m_minimumDate = date; }
    QDateTime maximumDate() const { return m_maximumDate; }
    void setMaximumDate(const QDateTime& date) { m_maximumDate = date; }

    DateNode currentDate() const { return m_currentDate; }
    bool leapYear() const { return m_leapYear; }
    WheelView* datePickerView() const { return m_datePickerView; }

    static bool isLeapYear(int year);
    static bool isSolarMonthOf31Days(int month);
    // Days of month, February by the leap flag of the chosen year.
    int daysInMonth(int month) const;
    static bool daysInMouthIsEqule(int month, int otherMonth);
    YearsInterval yearsIntervalMinToMax() const;
    static int getYearWithDate(const QDateTime& date);
    static DateNode getDateNodeWithDate(const QDateTime& date);
    static QDateTime xzDatePikerformateDateToLongDate(const QString& text);

    // What a user's stop on row of wheel component does (mode 0 counts hour and minute).
    void didSelectForDateAndTimeModeWithRow(int row, int component);

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    enum class Wheel { Year, Month, Day, Hour, Minute };
    void initialize();
    Wheel wheelOf(int component) const;
    int cycleOf(Wheel wheel) const;
    QString titleFor(int row, Wheel wheel) const;
    void configDefaultDateNode(const QDateTime& date);
    void setDateForDateAndTimeWithAnimated(bool animated);
    void setDateForDateWithAnimated(bool animated);
    void setDateForTimeWithAnimated(bool animated);
    void selectValue(Wheel wheel, bool animated);
    void didSelectedAndSwitchDaysWithRow(int row);
    int componentOf(Wheel wheel) const;

    WheelView* m_datePickerView = nullptr;
    int m_datePickerMode = 2;
    unsigned m_numberOfcomponents = 5;
    DateNode m_currentDate;
    bool m_hasDate = false;
    bool m_leapYear = false;
    DatePickerBlock m_datePickerBlock;
    QDateTime m_minimumDate;
    QDateTime m_maximumDate;
};
