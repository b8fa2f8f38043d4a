#pragma once
// The pictures of the terminal screens by the names the screens use: the kinds of terminal,
// the battery levels "setting_10" to "setting_100", the profile's row icons and the arrow of a
// field ("arrow_right"). Where the program ships no picture of a name, a small drawn stand-in
// keeps the row readable.
#include <QColor>
#include <QPixmap>
#include <QString>

class Button;

namespace TerminalPictures
{
QPixmap named(const QString& name);
// The battery picture's name for a level text: one character "setting_10", otherwise
// "setting_<n>0" with n = (level - 1) / 10 + 1, kept within 1 to 10.
QString batteryImageName(const QString& level);
// A button drawn as a filled plate of the colour with its title in titleColour.
void fill(Button* button, const QColor& colour, const QColor& titleColour = Qt::white);
// A two-state button: a light plate normally, the accent plate while selected.
void toggle(Button* button);
// The same plates edged with a line of outline's colour and width.
void toggle(Button* button, const QColor& outline, qreal outlineWidth);
} // namespace TerminalPictures
