#pragma once
// The calendars' pictures by name; where the program ships none, a drawn stand-in of the
// same role (day marks, selection rings, month arrows) so the calendars stay readable.
#include <QColor>
#include <QPixmap>
#include <QString>

namespace calendarimages
{
// The picture called name, else a drawn stand-in of size side x side.
QPixmap image(const QString& name, int side = 30);
// The accent colour of the calendars (the weekday names, marks and borders).
QColor accent();
} // namespace calendarimages
