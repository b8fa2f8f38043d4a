#pragma once
// The two-picture switch of the laid-out screens: its state is its button's selected flag
// (the opposite of the shown state after each change); a tap reports the new state to the
// delegate when the 0.2 s slide ends, a state set from code is shown silently.
#include "ui/SlidingToggleView.h"

class Button;
class PictureSwitch;

class PictureSwitchDelegate
{
public:
    virtual ~PictureSwitchDelegate() = default;
    virtual void pictureSwitchState(PictureSwitch* ggSwitch, bool state)
    {
        (void)ggSwitch;
        (void)state;
    }
};

class PictureSwitch : public SlidingToggleView
{
    Q_OBJECT
public:
    explicit PictureSwitch(QWidget* parent = nullptr);

    // Not owned.
    void setDelegate(PictureSwitchDelegate* delegate) { m_delegate = delegate; }
    PictureSwitchDelegate* delegate() const { return m_delegate; }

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
    PictureSwitchDelegate* m_delegate = nullptr;
};
