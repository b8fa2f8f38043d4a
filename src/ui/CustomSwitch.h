#pragma once
// The switch screens build in code: starts on, slides over 0.1 s and reports each tap's new
// state to a callback; states set from code are shown without a report.
#include "ui/SlidingToggleView.h"

#include <QRect>
#include <functional>

class CustomSwitch : public SlidingToggleView
{
    Q_OBJECT
public:
    using StatusBlock = std::function<void(bool isOn)>;

    explicit CustomSwitch(QWidget* parent = nullptr);
    explicit CustomSwitch(const QRect& frame, QWidget* parent = nullptr);

    bool isOn() const { return m_isOn; }
    void setIsOn(bool isOn);
    void switchWithStatus(bool status);
    void switchStatusWithBlock(StatusBlock block);

    // A tap: flips the state and reports the new one.
    void tapStatus();
    void swithChangeStatus();

protected:
    void userToggle() override { tapStatus(); }

private:
    bool m_isOn = true;
    StatusBlock m_block;
};
