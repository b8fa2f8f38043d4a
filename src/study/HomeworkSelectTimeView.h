#pragma once
// A white sheet for choosing a time of day from now on: a time wheel under "取消" (top left)
// and "确定" (top right). The block hears (false, no time) or (true, the time as "HH:mm"); a
// time before the sheet's minimum goes back to it, as the wheel does not go below now.
#include <QDateTime>
#include <QWidget>

#include <functional>

class Button;
class EndlessDatePicker;

class HomeworkSelectTimeView : public QWidget
{
    Q_OBJECT
public:
    using TimeButtonBlock = std::function<void(bool chosen, const QString& time)>;

    explicit HomeworkSelectTimeView(QWidget* parent = nullptr);

    void setTimeButtonBlock(TimeButtonBlock block) { m_timeButtonBlock = std::move(block); }
    EndlessDatePicker* timePicker() const { return m_timePicker; }
    Button* cancelButton() const { return m_cancelButton; }
    Button* confirmButton() const { return m_confirmButton; }
    // Now when the sheet was made, to the minute.
    QDateTime minimumTime() const { return m_minimum; }

    // "取消" (tag 10) or "确定" (tag 11).
    void pressButton(QObject* sender);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void initUserInterface();
    // The wheel's time, never before the minimum.
    QDateTime chosenTime() const;

    EndlessDatePicker* m_timePicker = nullptr;
    Button* m_cancelButton = nullptr;
    Button* m_confirmButton = nullptr;
    QDateTime m_minimum;
    TimeButtonBlock m_timeButtonBlock;
};
