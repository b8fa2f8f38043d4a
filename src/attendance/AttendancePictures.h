#pragma once
// The pictures of the attendance lists and choosers. Where the program ships no picture of the
// name, a small drawn stand-in keeps the control readable.
#include <QPixmap>

namespace AttendancePictures
{
// The check box of chooser rows, ticked or not.
QPixmap checkBox(bool selected);
// The disclosure arrow of a bucket list's header bar.
QPixmap next();
} // namespace AttendancePictures
