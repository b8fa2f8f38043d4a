#pragma once
// The pictures of the footprint and geofence screens by the names the screens use. Where the
// program ships no picture of a name, a small drawn stand-in keeps the screen readable.
#include <QPixmap>
#include <QString>

class Button;

namespace LocationPictures
{
QPixmap named(const QString& name);
// A fence's alarm icon: green and selected when on, red when off.
void showAlarm(Button* button, bool on);
} // namespace LocationPictures
