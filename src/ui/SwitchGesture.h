#pragma once
// Decides whether a press and release on a switch asks to change it: a short press is a tap,
// a horizontal drag asks for the side it went to (right = on, left = off).
#include <QPoint>

namespace switchgesture
{
// Below this many pixels of travel a press counts as a tap.
constexpr int kTapSlop = 4;

inline bool toggles(QPoint press, QPoint release, bool isOn)
{
    const int dx = release.x() - press.x();
    if (qAbs(dx) < kTapSlop && qAbs(release.y() - press.y()) < 2 * kTapSlop) {
        return true;
    }
    if (qAbs(dx) < kTapSlop) {
        return false;
    }
    return (dx > 0) != isOn;
}
} // namespace switchgesture
