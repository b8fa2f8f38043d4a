/*
 * Fixes the button's size, title colour and the places of picture and title, whatever content
 * rectangle is passed.
 */
#include "messages/CustomGroupButton.h"

CustomGroupButton::CustomGroupButton(QWidget* parent) : Button(parent)
{
    resize(140, 32);
    setTitleColor(QColor(86, 86, 86));
}

QRect CustomGroupButton::imageRectForContentRect(const QRect& contentRect) const
{
    Q_UNUSED(contentRect)
    return {0, 0, 32, 32};
}

// The 32 of the picture plus 108 make the 140 set in the constructor.
QRect CustomGroupButton::titleRectForContentRect(const QRect& contentRect) const
{
    Q_UNUSED(contentRect)
    return {32, 0, 108, 32};
}
