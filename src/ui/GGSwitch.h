#pragma once
// The two-picture switch of the laid-out screens: its state is its button's selected flag
// (the opposite of the shown state after each change); a tap reports the new state to the
// delegate when the 0.2 s slide ends, a state set from code is shown silently.
#include "ui/SlidingToggleView.h"

class Button;
class GGSwitch;

class GGSwitchDelegate
{
public:
    virtual ~GGSwitchDelegate() = default;
    virtual void GGSwitchState(GGSwitch* ggSwitch, bool state)
    {
        (void)ggSwitch;
        (void)state;
    }
};

class GGSwitch : public SlidingToggleView
{
    Q_OBJECT
public:
    explicit GGSwitch(QWidget* parent = nullptr);

    // Not owned.
    void setDelegate(GGSwitchDelegate* delegate) { m_delegate = delegate; }
    GGSwitchDelegate* delegate() const { return m_delegate; }

    // The transparent button over the switch that takes the taps.
    Button* button() const { return m_button; }

    void setIsON(bool isOn);
    void pressButton(Button* button);
    // Shows the state the button's selected flag asks for, reporting it unless unNet, then
    // flips the flag at once.
    void bb(Button* button, bool unNet);

protected:
    void userToggle() override { pressButton(m_button); }
    void resizeEvent(QResizeEvent* event) override;

private:
    Button* m_button;
    GGSwitchDelegate* m_delegate = nullptr;
};
