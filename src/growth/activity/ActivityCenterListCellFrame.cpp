#include "growth/activity/ActivityCenterListCellFrame.h"

ActivityCenterListCellFrame::ActivityCenterListCellFrame(const ActivityListModel& state, int width)
    : m_state(state)
{
    const int w = width - 30;
    m_imageF = QRect(15, 15, w, 180);
    m_titleF = QRect(15, 200, w, 21);
    m_timeF = QRect(15, 222, w, 17);
    // The card's height: down to the time (or the review state) plus a margin.
    int cardHeight = m_timeF.y() + m_timeF.height() + 5;
    if (state.isOwn()) {
        m_statusF = QRect(15, 242, w, 21);
        cardHeight = m_statusF.y() + m_statusF.height() + 3;
    }
    m_itemBgF = QRect(5, 5, width - 10, cardHeight);
    m_cellHeight = m_itemBgF.y() + m_itemBgF.height() + 5;
}
