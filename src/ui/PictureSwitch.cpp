/*
 * Drives a sliding switch from its button's selected flag: setIsON sets the flag, pressButton
 * takes it as it is, and both let bb slide to that state.
 */
#include "ui/PictureSwitch.h"

#include "platform/Button.h"

#include <QPointer>
#include <QResizeEvent>

namespace
{
constexpr int kSlideMs = 200;
}

PictureSwitch::PictureSwitch(QWidget* parent)
    : SlidingToggleView(parent), m_button(new Button(this))
{
    // The switch reads the gestures itself (taps and drags) and acts through the button.
    m_button->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_button->setFocusPolicy(Qt::NoFocus);
    m_button->setGeometry(rect());
    setCornerRadius(8);
}

void PictureSwitch::resizeEvent(QResizeEvent* event)
{
    SlidingToggleView::resizeEvent(event);
    m_button->setGeometry(rect());
    // Keeps the corners in proportion: 8 at height 42, 16 at 84.
    setCornerRadius(height() / 42.0 * 8);
}

void PictureSwitch::setIsON(bool isOn)
{
    m_button->setSelected(isOn);
    bb(m_button, true);
}

void PictureSwitch::pressButton(Button* button)
{
    bb(button, false);
}

void PictureSwitch::bb(Button* button, bool unNet)
{
    const bool on = button->isSelected();
    QPointer<PictureSwitch> self(this);
    slideTo(on, kSlideMs, [self, on, unNet] {
        if (!unNet && self && self->m_delegate) {
            self->m_delegate->pictureSwitchState(self, on);
        }
    });
    // The flag now holds what the next press will ask for: after setIsON(true) it is false, so a
    // press slides to off.
    button->setSelected(!on);
}
