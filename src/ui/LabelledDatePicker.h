#pragma once
// Year, month, day, hour and minute wheels that show the chosen moment in a label under them
// and report it as a date to their delegate after every change.
#include <QDateTime>
#include <QStringList>
#include <QWidget>

class QLabel;
class WheelView;
class LabelledDatePicker;

class LabelledDatePickerDelegate
{
public:
    virtual ~LabelledDatePickerDelegate() = default;
    // After every wheel change: the chosen moment, seconds always 0.
    virtual void LabelledDatePicker(class LabelledDatePicker* picker,
                                    const QDateTime& dateChanged) = 0;
};

class LabelledDatePicker : public QWidget
{
    Q_OBJECT
public:
    // Every wheel is this many cycles of its values; values start in the middle one.
    static constexpr int kCycles = 100;

    explicit LabelledDatePicker(QWidget* parent = nullptr);

    WheelView* pickerView() const { return m_pickerView; }
    QLabel* timeLabel() const { return m_timeLabel; }
    LabelledDatePickerDelegate* delegate() const { return m_delegate; }
    void setDelegate(LabelledDatePickerDelegate* delegate) { m_delegate = delegate; }

    // "yyyy-MM-dd HH:mm:ss": moves the wheels without telling anyone. A field outside its
    // wheel (a year before 1991 or after 2040) is clamped to the nearest value the wheel has;
    // a text not in that form leaves the wheels alone.
    void setTime(const QString& time);
    void setTimeLabelHidden(bool hidden);

    const QStringList& yearArr() const { return m_yearArr; }
    const QStringList& monthArr() const { return m_monthArr; }
    const QStringList& bigMonthDayArr() const { return m_bigMonthDayArr; }
    const QStringList& hourArr() const { return m_hourArr; }
    const QStringList& minuteArr() const { return m_minuteArr; }
    const QList<QStringList>& dataSource() const { return m_dataSource; }

    // What a user's stop on row of wheel component does.
    void pickerViewDidSelectRow(int row, int component);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void createDataSource();
    void createUI();
    void layoutViews();
    void judgeIsNeedMoveDayComponent(int row, int component);
    static bool judgeIsLeapYear(int year);
    QString selectedText(int component) const;

    WheelView* m_pickerView = nullptr;
    QLabel* m_timeLabel = nullptr;
    LabelledDatePickerDelegate* m_delegate = nullptr;
    QStringList m_yearArr, m_monthArr, m_bigMonthDayArr, m_hourArr, m_minuteArr;
    QList<QStringList> m_dataSource;
};
