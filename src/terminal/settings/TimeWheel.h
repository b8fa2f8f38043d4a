#pragma once
// The hour and minute wheels the period editor sets a time with. Besides turning a wheel, a
// keyboard user may type the time into them (TimeTyping): a tap on the hour or the minute wheel
// puts the digits there, and the wheel the digits go to shows its time in the accent colour.
#include "terminal/settings/TimeTyping.h"

#include <QTime>
#include <QWidget>

class EndlessDatePicker;
class WheelView;

class TimeWheel : public QWidget
{
    Q_OBJECT
public:
    explicit TimeWheel(QWidget* parent = nullptr);

    QTime time() const { return m_time; }
    // Turns the wheels to time (whole minutes); timeChanged follows when it is another time.
    void setTime(const QTime& time);
    WheelView* wheels() const;

signals:
    // Whenever the time changes: a wheel turned, a time typed, or setTime.
    void timeChanged(const QTime& time);

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The time from a turn or from typing; the wheels already show it or are moved to it.
    void take(const QTime& time, bool moveWheels);
    void type(const TimeTyping::Place& place);
    TimeTyping::Place place() const;

    EndlessDatePicker* m_picker = nullptr;
    QTime m_time{0, 0};
    TimeTyping m_typing;
};
