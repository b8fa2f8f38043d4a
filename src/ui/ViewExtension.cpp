/*
 * Reads and writes single parts of a widget's geometry, in its parent's coordinates. Positions go
 * through move and sizes through resize, so each setter keeps the parts it does not name. Float
 * input is rounded to whole pixels, and view must not be null.
 */
#include "ui/ViewExtension.h"

#include <QWidget>

float ViewExtension::x(const QWidget* view)
{
    return float(view->x());
}
float ViewExtension::y(const QWidget* view)
{
    return float(view->y());
}
float ViewExtension::width(const QWidget* view)
{
    return float(view->width());
}
float ViewExtension::height(const QWidget* view)
{
    return float(view->height());
}
QSizeF ViewExtension::size(const QWidget* view)
{
    return view->size();
}
float ViewExtension::centerX(const QWidget* view)
{
    return float(view->x() + view->width() / 2.0);
}
float ViewExtension::centerY(const QWidget* view)
{
    return float(view->y() + view->height() / 2.0);
}

void ViewExtension::setX(QWidget* view, float x)
{
    view->move(qRound(x), view->y());
}

void ViewExtension::setY(QWidget* view, float y)
{
    view->move(view->x(), qRound(y));
}

void ViewExtension::setWidth(QWidget* view, float width)
{
    view->resize(qRound(width), view->height());
}

void ViewExtension::setHeight(QWidget* view, float height)
{
    view->resize(view->width(), qRound(height));
}

void ViewExtension::setSize(QWidget* view, const QSizeF& size)
{
    view->resize(size.toSize());
}

void ViewExtension::setCenterX(QWidget* view, float centerX)
{
    // Uses the present width, so when both change, set the width first. Centre 50 with width 25
    // gives 37.5, rounded to 38, and centerX then reads 50.5.
    view->move(qRound(centerX - view->width() / 2.0f), view->y());
}

void ViewExtension::setCenterY(QWidget* view, float centerY)
{
    view->move(view->x(), qRound(centerY - view->height() / 2.0f));
}
