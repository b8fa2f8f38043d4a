#pragma once
// Fixed values of the terminal screens, in one place.
#include <QColor>
#include <QString>

namespace TerminalConstants
{
// The password a terminal is bound with when the user gives none.
inline QString defaultTerminalPassword()
{
    return QStringLiteral("417352");
}
// The first password of a child's account created on the add screen.
inline QString initialChildPassword()
{
    return QStringLiteral("907382");
}
// The terminal screens' one accent colour.
inline QColor accent()
{
    return QColor(47, 186, 204);
}
} // namespace TerminalConstants
