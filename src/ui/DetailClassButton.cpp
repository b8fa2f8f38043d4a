/*
 * Places a title and a right-hand mark in a row: in a content 320 by 44 the mark is at (283, 11)
 * and ends at 305.
 */
#include "ui/DetailClassButton.h"

DetailClassButton::DetailClassButton(QWidget* parent) : Button(parent)
{
    setTitleColor(Qt::black, ControlState::Normal);
}

QRect DetailClassButton::imageRectForContentRect(const QRect& contentRect) const
{
    return QRect(contentRect.width() - 37, (contentRect.height() - 22) / 2, 22, 22);
}

QRect DetailClassButton::titleRectForContentRect(const QRect& contentRect) const
{
    return QRect(50, 0, contentRect.width() - contentRect.height(), contentRect.height());
}
