/*
 * Formats a UTF-8 function name and line number into one line.
 */
#include "platform/Log.h"

namespace platform
{
QString diagnosticLine(const char* function, int line)
{
    return QStringLiteral("\n函数是%1; 行数是%2\n").arg(QString::fromUtf8(function)).arg(line);
}
} // namespace platform
