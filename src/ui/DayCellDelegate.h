#pragma once
// What a day cell tells the calendar it belongs to: its button was tapped.
class DayCellView;

class DayCellDelegate
{
public:
    virtual ~DayCellDelegate() = default;
    virtual void WKDayViewSelected(DayCellView* dayView) = 0;
};
