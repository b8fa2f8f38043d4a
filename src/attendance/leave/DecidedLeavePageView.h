#pragma once
// The page of notes this teacher has already agreed to or refused.
#include "attendance/leave/LeavePageView.h"

class DecidedLeavePageView : public LeavePageView
{
    Q_OBJECT
public:
    explicit DecidedLeavePageView(QWidget* parent = nullptr);
};
