#pragma once
// A panel that grows out of a small view and shrinks back into it: a picture of the panel is
// scaled between the view's place and the panel's own, and the panel itself shows only once
// the picture has reached it. Without animations (or with no time) it shows or goes at once.
#include <QRect>

class QWidget;

namespace PanelZoom
{
// Shows panel, growing from `from` (in the panel's parent) to the panel's geometry over ms.
void grow(QWidget* panel, const QRect& from, int ms);
// Hides panel at once and shrinks its picture into `to` over ms; the caller may delete the
// panel right after. A grow still running is taken over from where it is.
void shrink(QWidget* panel, const QRect& to, int ms);
// The rectangle of a panel of `size` scaled down onto `source`: centred on it, scaled by
// source's share of `screen` (its width of the screen's width, its height of the height).
QRect onto(const QRect& source, const QSize& size, const QSize& screen);
} // namespace PanelZoom
