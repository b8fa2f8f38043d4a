/*
 * Shows and flips an on/off state. Code and taps both go through setIsOn, which stores the state
 * and starts the slide; tapStatus then also calls the callback.
 */
#include "ui/CustomSwitch.h"

namespace
{
constexpr int kSlideMs = 100;
}

CustomSwitch::CustomSwitch(QWidget* parent) : SlidingToggleView(parent)
{
    setCornerRadius(5);
    setIsOn(true);
}

CustomSwitch::CustomSwitch(const QRect& frame, QWidget* parent) : CustomSwitch(parent)
{
    setGeometry(frame);
}

void CustomSwitch::setIsOn(bool isOn)
{
    m_isOn = isOn;
    swithChangeStatus();
}

void CustomSwitch::switchWithStatus(bool status)
{
    setIsOn(status);
}

void CustomSwitch::switchStatusWithBlock(StatusBlock block)
{
    m_block = std::move(block);
}

void CustomSwitch::tapStatus()
{
    setIsOn(!m_isOn);
    // The flip is already stored, so isOn() inside the callback agrees with its argument.
    if (m_block) {
        m_block(m_isOn);
    }
}

void CustomSwitch::swithChangeStatus()
{
    slideTo(m_isOn, kSlideMs);
}
