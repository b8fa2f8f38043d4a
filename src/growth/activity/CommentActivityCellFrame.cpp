#include "growth/activity/CommentActivityCellFrame.h"

#include "growth/WrappedTextView.h"

#include <QFont>

QFont CommentActivityCellFrame::textFont()
{
    QFont font;
    font.setPixelSize(14);
    return font;
}

CommentActivityCellFrame::CommentActivityCellFrame(const ActivityCommentModel& comment, int width)
    : m_comment(comment)
{
    m_imageF = QRect(10, 5, 30, 30);
    m_nameF = QRect(43, 5, 200, 18);
    m_timeF = QRect(43, 25, 200, 12);
    const int textWidth = width - 48;
    // Measured as the row draws it (only the part shown of a very long comment).
    const int h = WrappedTextView::heightFor(comment.comment, textFont(), textWidth);
    m_contextF = QRect(40, 37, textWidth, h + 20);
    m_cellHeight = h + 62;
}
