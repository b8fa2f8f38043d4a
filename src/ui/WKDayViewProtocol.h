#pragma once
// What a day cell tells the calendar it belongs to: its button was tapped.
class WKDayView;

class WKDayViewProtocol
{
public:
    virtual ~WKDayViewProtocol() = default;
    virtual void WKDayViewSelected(WKDayView* dayView) = 0;
};
