#include "attendance/leave/LeaveReasonMeasure.h"

#include <QFontMetrics>
#include <climits>
#include <cmath>

namespace
{
QFont fontOf(int pixelSize)
{
    QFont font;
    font.setPixelSize(pixelSize);
    return font;
}

// Latin letters and their neighbours, drawn in the main font.
bool isLatin(char16_t c)
{
    return c >= 0x20 && c < 0x250;
}

// CJK ideographs, kana, full-width forms and CJK punctuation: one fallback font, no kerning.
bool isWide(char16_t c)
{
    return (c >= 0x3000 && c <= 0x30FF) || (c >= 0x4E00 && c <= 0x9FFF) ||
           (c >= 0xFF00 && c <= 0xFFEF);
}
} // namespace

LeaveReasonMeasure::LeaveReasonMeasure(int pixelSize, int width)
    : m_font(fontOf(pixelSize)), m_metrics(m_font), m_width(std::max(1, width))
{
}

QSize LeaveReasonMeasure::laidOut(const QString& reason) const
{
    return QFontMetrics(m_font)
        .boundingRect(QRect(0, 0, m_width, INT_MAX), Qt::TextWordWrap, reason)
        .size();
}

int LeaveReasonMeasure::lineHeight(bool latin, bool wide)
{
    const int kind = latin && wide ? 2 : wide ? 1 : 0;
    if (m_lineHeights[kind] < 0) {
        static const QString samples[] = {QStringLiteral("Ag"), QStringLiteral("国"),
                                          QStringLiteral("Ag国")};
        m_lineHeights[kind] = laidOut(samples[kind]).height();
    }
    return m_lineHeights[kind];
}

QSize LeaveReasonMeasure::size(const QString& reason)
{
    qreal advance = 0;
    bool latin = false;
    bool wide = false;
    for (const QChar ch : reason) {
        const char16_t c = ch.unicode();
        const bool isWideChar = isWide(c);
        if (!isWideChar && !isLatin(c)) {
            return laidOut(reason); // line breaks, emoji, other scripts: the full layout
        }
        latin = latin || !isWideChar;
        wide = wide || isWideChar;
        auto it = m_advances.constFind(c);
        if (it == m_advances.constEnd()) {
            it = m_advances.insert(c, m_metrics.horizontalAdvance(ch));
        }
        // Kerning and ligatures only narrow a line, so the sum of the advances never says a
        // text fits when it does not.
        advance += *it;
        if (advance > m_width) {
            return laidOut(reason);
        }
    }
    if (reason.isEmpty()) {
        return laidOut(reason);
    }
    return {std::min(m_width, int(std::ceil(advance))), lineHeight(latin, wide)};
}
