#pragma once
// Hour and minute wheels with the selected rows drawn larger on a light band; reports
// "hour : minute" to its delegate when the user moves a wheel to another row.
#include <QStringList>
#include <QWidget>

class TimePicker;
class WheelView;

class TimePickerDelegate
{
public:
    virtual ~TimePickerDelegate() = default;
    // selectedTime is "%@ : %@" of the hour and minute texts, without leading zeros ("7 : 5").
    virtual void TimePicker(class TimePicker* picker, const QString& selectedTime) = 0;
};

class TimePicker : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kRowHeight = 50;
    static constexpr int kWheelHeight = 216;

    explicit TimePicker(QWidget* parent = nullptr);

    WheelView* pickerView() const { return m_pickerView; }
    QWidget* overLay() const { return m_overLay; }
    TimePickerDelegate* delegate() const { return m_delegate; }
    void setDelegate(TimePickerDelegate* delegate) { m_delegate = delegate; }

    // Fills the hour and minute texts; the owner calls it before the wheels are shown.
    void setupDataSource();
    const QStringList& hourArr() const { return m_hourArr; }
    const QStringList& minuteArr() const { return m_minuteArr; }
    int selectedHourIndex() const { return m_selectedHourIndex; }
    int selectedMinuteIndex() const { return m_selectedMinuteIndex; }
    // The texts of the rows drawn in the selected look.
    QString selectedHourLbl() const;
    QString selectedMinLbl() const;

    // What a user's stop on row of wheel component does.
    void pickerViewDidSelectRow(int row, int component);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void setupOverLay();

    WheelView* m_pickerView = nullptr;
    QWidget* m_overLay = nullptr;
    TimePickerDelegate* m_delegate = nullptr;
    QStringList m_hourArr;
    QStringList m_minuteArr;
    int m_selectedHourIndex = 0;
    int m_selectedMinuteIndex = 0;
};
