/*
 * Puts the title and bar picture in fixed bands; only the content rect's width counts.
 */
#include "ui/TabHeaderButton.h"

QRect TabHeaderButton::imageRectForContentRect(const QRect& contentRect) const
{
    return QRectF(0, 40, contentRect.width(), 3.5).toAlignedRect();
}

QRect TabHeaderButton::titleRectForContentRect(const QRect& contentRect) const
{
    return QRect(0, 22, contentRect.width(), 20);
}
