#pragma once
// What the attendance screens share in look: their pictures, the count colour, rows
// whose text is coloured from its first blank on, and the state names and colours.
#include <QColor>
#include <QPixmap>
#include <QString>

class QLabel;

namespace AttendanceLook
{
// The colour of the counts in headers and rows.
inline constexpr QColor kCount{36, 174, 193};

QPixmap picture(const QString& name);

// Shows text in label with the part from its first blank to the end in kCount.
void setColouredFromFirstSpace(QLabel* label, const QString& text);

// The state name and colour of a result code (0 normal .. 4 missing card).
QString stateName(int resultCode);
QColor stateColor(int resultCode);
} // namespace AttendanceLook
