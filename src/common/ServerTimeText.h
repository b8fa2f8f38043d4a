#pragma once
// Cutting the service's time texts ("yyyy-MM-ddTHH:mm:ss...") to a leading part. A text shorter
// than the part asked for is returned as it is: nothing past its end is ever read.
#include <QString>

namespace servertime
{

// The first n characters of text with "T" replaced by a blank (every "T", or only the first
// when firstOnly); text unchanged when it is shorter than n.
inline QString prefix(const QString& text, qsizetype n, bool firstOnly = false)
{
    if (text.size() < n) {
        return text;
    }
    QString kept = text.left(n);
    if (firstOnly) {
        const qsizetype t = kept.indexOf(QLatin1Char('T'));
        if (t >= 0) {
            kept[t] = QLatin1Char(' ');
        }
    } else {
        kept.replace(QLatin1Char('T'), QLatin1Char(' '));
    }
    return kept;
}

} // namespace servertime
