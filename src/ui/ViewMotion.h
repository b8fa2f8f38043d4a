#pragma once
// Moving a widget by its centre, animated and replaceable: the form screens slide themselves
// above the keyboard, slide the comment bar with it and slide panels in and out.
#include <QPointF>

#include <functional>

class QWidget;

namespace ViewMotion
{
// w's centre in its parent's coordinates.
QPointF centerOf(const QWidget* w);

// Moves w so its centre lands on center, animated over ms unless screen animations are off.
// A move still running for w is replaced.
void moveCenter(QWidget* w, QPointF center, int ms, std::function<void()> done = {});

// Where w will be once its running move ends.
QPointF targetCenterOf(const QWidget* w);
} // namespace ViewMotion
