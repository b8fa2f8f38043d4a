/*
 * Finds the cut in one bounded scan, copying the text only when something is left out.
 */
#include "common/ShownText.h"

#include <algorithm>

QString ShownText::bounded(const QString& text, int maxChars, int maxLines)
{
    qsizetype end = std::min<qsizetype>(text.size(), maxChars);
    int lines = 1;
    for (qsizetype i = 0; i < end; ++i) {
        // With maxLines 1, "a\nb" is cut at index 1 and gives "a…".
        if (text.at(i) == QLatin1Char('\n') && ++lines > maxLines) {
            end = i;
            break;
        }
    }
    if (end == text.size()) {
        return text;
    }
    if (end > 0 && text.at(end - 1).isHighSurrogate()) {
        --end;
    }
    return text.left(end) + QStringLiteral("…");
}
