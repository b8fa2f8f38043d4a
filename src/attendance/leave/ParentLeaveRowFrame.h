#pragma once
// The layout of one note's header in the parent's leave list: the time line, the reason wrapped
// to the width beside the status, the status and the separator under them.
#include "attendance/LeaveNoteModel.h"
#include "attendance/leave/LeaveReasonMeasure.h"

#include <QRect>
#include <memory>

class ParentLeaveRowFrame
{
public:
    // The notes of a page share one measure, made for the width less the status column
    // (width - 85), which keeps what it has shaped.
    ParentLeaveRowFrame(std::shared_ptr<LeaveNoteModel> status, int width,
                        LeaveReasonMeasure& measure);

    const std::shared_ptr<LeaveNoteModel>& status() const { return m_status; }
    QRect timeF() const { return m_timeF; }
    QRect contextF() const { return m_contextF; }
    QRect stateF() const { return m_stateF; }
    QRect backGroundF() const { return m_backGroundF; }
    int viewHeight() const { return m_viewHeight; }

    // The font the reason is measured and drawn in.
    static int reasonFontPixels() { return 15; }

private:
    std::shared_ptr<LeaveNoteModel> m_status;
    QRect m_timeF;
    QRect m_contextF;
    QRect m_stateF;
    QRect m_backGroundF;
    int m_viewHeight = 0;
};
