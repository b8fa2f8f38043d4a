#pragma once
// The diagnostic line that precedes every log message, from one place.
#include <QLoggingCategory>
#include <QString>

namespace platform
{
// "\n函数是<function>; 行数是<line>\n", the line every diagnostic starts with.
QString diagnosticLine(const char* function, int line);
} // namespace platform

// Usage: LPLOG(lcNet) << "设置成功 send";
// The diagnostics are debug messages of categories that are off unless the Qt logging rules turn
// them on (QT_LOGGING_RULES="lumapost.*.debug=true"). qCDebug tests the category first: with
// it off, neither the diagnostic line nor anything streamed after it is built.
#define LPLOG(category)                                                                            \
    qCDebug(category).noquote().nospace() << ::platform::diagnosticLine(__func__, __LINE__)
