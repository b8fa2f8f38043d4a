#pragma once
// One activity row's layout, computed once when its page arrives: picture, title, time, the
// review state of a teacher's own row, the card behind them and the row height.
#include "growth/activity/ActivityModels.h"

#include <QRect>

class ActivityCenterListCellFrame
{
public:
    // width: the screen's width the row spans.
    ActivityCenterListCellFrame(const ActivityListModel& state, int width);

    const ActivityListModel& state() const { return m_state; }
    QRect imageF() const { return m_imageF; }
    QRect titleF() const { return m_titleF; }
    QRect timeF() const { return m_timeF; }
    QRect statusF() const { return m_statusF; }
    QRect itemBgF() const { return m_itemBgF; }
    int cellHeight() const { return m_cellHeight; }

private:
    ActivityListModel m_state;
    QRect m_imageF;
    QRect m_titleF;
    QRect m_timeF;
    QRect m_statusF;
    QRect m_itemBgF;
    int m_cellHeight = 0;
};
