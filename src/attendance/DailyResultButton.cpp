/*
 * Draws a tab-like button split into a 43-point title area and a 7-point strip below it, with the
 * brand colour for both when selected.
 */
#include "attendance/DailyResultButton.h"

#include "ui/Theme.h"

#include <QPixmap>
#include <algorithm>

DailyResultButton::DailyResultButton(QWidget* parent) : Button(parent)
{
    QPixmap strip(8, 7);
    strip.fill(Theme::kBrand);
    setImage(strip, ControlState::Selected);
    setTitleColor(Theme::kTextSecondary);
    setTitleColor(Theme::kBrand, ControlState::Selected);
    // 43 points of title plus 7 of strip; both rectangles below rely on this sum.
    setFixedHeight(50);
}

QRect DailyResultButton::imageRectForContentRect(const QRect& contentRect) const
{
    Q_UNUSED(contentRect)
    return {0, 43, width(), 7};
}

QRect DailyResultButton::titleRectForContentRect(const QRect& contentRect) const
{
    // The title is drawn from the rectangle's left edge: centre the rectangle on it.
    const int text = std::min(contentRect.width(), fontMetrics().horizontalAdvance(currentTitle()));
    // With a content width of 100 and a text of 40, the rectangle starts 30 in and is 41 wide, one
    // point more than measured. Longer text is capped at the content width and starts at the left
    // edge.
    return {contentRect.x() + (contentRect.width() - text) / 2, contentRect.y(), text + 1, 43};
}
