#pragma once
// The page of notes still waiting for this teacher's decision; opening it clears the unread
// count of message type 12, and a note decided in the detail leaves it at once.
#include "attendance/leave/LeavePageView.h"

class WaitingLeavePageView : public LeavePageView
{
    Q_OBJECT
public:
    explicit WaitingLeavePageView(QWidget* parent = nullptr);

    using LeavePageView::viewRefresh;
    // Removes the row of that very note object; a note not in the list changes nothing.
    void viewRefresh(const std::shared_ptr<LeaveNoteModel>& note);
};
