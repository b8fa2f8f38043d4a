#pragma once
// One comment row's layout, measured once when its page arrives: avatar, name, time, text
// and the row height (the text's height plus 62).
#include "growth/activity/ActivityModels.h"

#include <QRect>

class CommentActivityCellFrame
{
public:
    CommentActivityCellFrame(const ActivityCommentModel& comment, int width);

    const ActivityCommentModel& GrowthCommentModel() const { return m_comment; }
    QRect imageF() const { return m_imageF; }
    QRect nameF() const { return m_nameF; }
    QRect timeF() const { return m_timeF; }
    QRect contextF() const { return m_contextF; }
    int cellHeight() const { return m_cellHeight; }

    // The comment text's font (14 px).
    static QFont textFont();
    // Space above the text's first line inside contextF.
    static constexpr int kTextTopInset = 8;

private:
    ActivityCommentModel m_comment;
    QRect m_imageF;
    QRect m_nameF;
    QRect m_timeF;
    QRect m_contextF;
    int m_cellHeight = 0;
};
