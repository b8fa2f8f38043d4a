#include "attendance/leave/ParentLeaveRowFrame.h"

ParentLeaveRowFrame::ParentLeaveRowFrame(std::shared_ptr<LeaveNoteModel> status, int width,
                                         LeaveReasonMeasure& measure)
    : m_status(std::move(status))
{
    QSize reason;
    if (m_status && !m_status->remark.isEmpty()) {
        reason = measure.size(m_status->remark);
    }
    m_timeF = QRect(15, 15, width - 15, 21);
    m_contextF = QRect(15, m_timeF.bottom() + 1 + 10, reason.width(), reason.height());
    m_stateF = QRect(width - 60, m_contextF.y(), 55, reason.height() + 5);
    m_backGroundF = QRect(0, m_stateF.y() + m_stateF.height(), width, 1);
    m_viewHeight = m_backGroundF.y() + m_backGroundF.height();
}
