/*
 * Declares static helpers that work on a plain QWidget pointer and keep nothing between calls.
 */
#pragma once
// Reading and writing one part of a view's frame or centre.
#include <QSizeF>

class QWidget;

class ViewExtension
{
public:
    static float x(const QWidget* view);
    static void setX(QWidget* view, float x);
    static float y(const QWidget* view);
    static void setY(QWidget* view, float y);
    static float width(const QWidget* view);
    // Resizing keeps the top-left corner in place, so the centre moves.
    static void setWidth(QWidget* view, float width);
    static float height(const QWidget* view);
    static void setHeight(QWidget* view, float height);
    static QSizeF size(const QWidget* view);
    static void setSize(QWidget* view, const QSizeF& size);
    static float centerX(const QWidget* view);
    // Moves the view without resizing it; rounding can leave the centre half a pixel off.
    static void setCenterX(QWidget* view, float centerX);
    static float centerY(const QWidget* view);
    static void setCenterY(QWidget* view, float centerY);
};
