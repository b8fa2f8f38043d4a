#pragma once
// The page of notes this teacher has already agreed to or refused.
#include "attendance/leave/CheckAskForLeaveView.h"

class PassCheckAskForLeaveView : public CheckAskForLeaveView
{
    Q_OBJECT
public:
    explicit PassCheckAskForLeaveView(QWidget* parent = nullptr);
};
