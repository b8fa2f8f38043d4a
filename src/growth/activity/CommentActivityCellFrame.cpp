#include "growth/activity/CommentActivityCellFrame.h"

#include "common/TimeStr.h"

#include <QFont>
#include <cmath>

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
    const int h =
        comment.comment.isEmpty()
            ? 0
            : int(std::ceil(
                  sizeWithFont(comment.comment, textFont(), QSizeF(textWidth, 1e6)).height()));
    m_contextF = QRect(40, 37, textWidth, h + 20);
    m_cellHeight = h + 62;
}
