#pragma once
// The sending-state button of a message: a spinner while sending, the "not-send" picture when
// sending failed, nothing once sent.
#include "platform/Button.h"

class ActivityIndicatorView;

class SendStateButton : public Button
{
    Q_OBJECT
public:
    enum StateType { Sent = 0, Sending = 1, Failed = 2 };

    // The button with its white spinner, started.
    static SendStateButton* buttonWithType(QWidget* parent = nullptr);
    explicit SendStateButton(QWidget* parent = nullptr);

    // Also centres the spinner vertically at the left (a square of its own height).
    void setFrame(const QRect& frame);
    void setStateType(int stateType);
    void setRuning(bool running);
    ActivityIndicatorView* spinner() const { return m_spinner; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeSpinner();
    ActivityIndicatorView* m_spinner;
};
