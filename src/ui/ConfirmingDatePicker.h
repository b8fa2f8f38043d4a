#pragma once
// A picker with its own "取消" and "确定" buttons for a time with seconds, a date, or a date
// and time; reports the chosen text when a button is tapped.
#include <QStringList>
#include <QVariant>
#include <QWidget>

class ConfirmingDatePicker;
class QAbstractButton;
class WheelView;

class ConfirmingDatePickerDelegate
{
public:
    virtual ~ConfirmingDatePickerDelegate() = default;
    // buttonType is true for "确定"; selectedTime is null for a mode other than 0, 1 and 2.
    virtual void ConfirmingDatePicker(class ConfirmingDatePicker* picker, bool buttonType,
                                      const QString& selectedTime) = 0;
};

class ConfirmingDatePicker : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kCyclicRows = 16384;
    static constexpr int kCancelTag = 22222222;
    static constexpr int kFirstYear = 1970;
    static constexpr int kLastYear = 2050;

    explicit ConfirmingDatePicker(QWidget* parent = nullptr);

    // 0 hour, minute, second; 1 year, month, day; 2 year, month, day, hour, minute. Builds
    // the wheels and buttons and starts them at now (a year outside 1970 ... 2050 starts
    // at the nearest end).
    void setDatePickerMode(int mode);
    int datePickerMode() const { return m_datePickerMode; }

    WheelView* customPicker() const { return m_customPicker; }
    QAbstractButton* cancelButton() const { return m_cancelButton; }
    QAbstractButton* okButton() const { return m_okButton; }
    ConfirmingDatePickerDelegate* delegate() const { return m_delegate; }
    void setDelegate(ConfirmingDatePickerDelegate* delegate) { m_delegate = delegate; }

    const QStringList& yearArray() const { return m_yearArray; }
    const QStringList& monthArray() const { return m_monthArray; }
    const QStringList& DaysArray() const { return m_DaysArray; }
    QString currentMonthString() const { return m_currentMonthString; }
    int selectedYearRow() const { return m_selectedYearRow; }
    int selectedMonthRow() const { return m_selectedMonthRow; }
    int selectedDayRow() const { return m_selectedDayRow; }
    // Days on the day wheel's cycle: those of the shown month in the shown year.
    int daysOfShownMonth() const;

    void pressButton(QAbstractButton* button);
    // The wheel text less its unit, two digits ("3月" -> "03"); empty for a non-text.
    static QString makeString(const QVariant& text);

    // What a user's stop on row of wheel component does.
    void pickerViewDidSelectRow(int row, int component);

private:
    enum class Wheel { Year, Month, Day, Hour, Minute, Second };
    void initUserface();
    int wheelCount() const;
    Wheel wheelOf(int component) const;
    const QStringList& listOf(Wheel wheel) const;
    QString selectedText(int component) const;

    int m_datePickerMode = -1;
    WheelView* m_customPicker = nullptr;
    QAbstractButton* m_cancelButton = nullptr;
    QAbstractButton* m_okButton = nullptr;
    ConfirmingDatePickerDelegate* m_delegate = nullptr;
    QStringList m_yearArray, m_monthArray, m_DaysArray, m_hoursArray, m_minutesArray,
        m_secondsArray;
    QString m_currentMonthString;
    int m_selectedYearRow = 0;
    int m_selectedMonthRow = 0;
    int m_selectedDayRow = 0;
};
