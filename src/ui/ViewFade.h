#pragma once
// Fading a widget in or out, animated and replaceable: what a screen hides and shows while the
// user scrolls goes and comes over a moment rather than at once.
#include <QtGlobal>

#include <functional>

class QWidget;

namespace ViewFade
{
// Fades w to opacity (0 to 1) over ms, or sets it at once when screen animations are off or w
// is not shown. A fade still running for w is replaced, and its done never runs; done runs once
// w has reached opacity.
void fadeTo(QWidget* w, qreal opacity, int ms, std::function<void()> done = {});

// w's opacity now: 1 unless a fade left it lower or is running.
qreal opacityOf(const QWidget* w);
} // namespace ViewFade
