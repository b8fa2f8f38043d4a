#include "growth/activity/ActivityText.h"

QString ActivityText::cut(const QString& text, int limit)
{
    if (text.size() <= limit) {
        return text;
    }
    int end = limit;
    // Keeping a lone high surrogate would corrupt the character it starts.
    if (end > 0 && text.at(end - 1).isHighSurrogate()) {
        --end;
    }
    return text.left(end);
}
