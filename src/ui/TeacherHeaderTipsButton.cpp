/*
 * Gives the title and the bar picture fixed bands across the content rect's width.
 */
#include "ui/TeacherHeaderTipsButton.h"

QRect TeacherHeaderTipsButton::imageRectForContentRect(const QRect& contentRect) const
{
    // toAlignedRect() rounds outwards: 40 to 43.5 becomes four pixel rows, 40 to 43.
    return QRectF(0, 40, contentRect.width(), 3.5).toAlignedRect();
}

QRect TeacherHeaderTipsButton::titleRectForContentRect(const QRect& contentRect) const
{
    return QRect(0, 22, contentRect.width(), 20);
}
