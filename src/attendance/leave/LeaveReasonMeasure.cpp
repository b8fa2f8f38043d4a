#include "attendance/leave/LeaveReasonMeasure.h"

#include <QFontMetrics>
#include <QTextBoundaryFinder>
#include <QVarLengthArray>
#include <climits>
#include <cmath>
#include <optional>

namespace
{
QFont fontOf(int pixelSize)
{
    QFont font;
    font.setPixelSize(pixelSize);
    return font;
}

// Latin letters and their neighbours, drawn in the main font. A space is left to the full
// layout, which hangs it at a line's end.
bool isLatin(char16_t c)
{
    return c > 0x20 && c < 0x250;
}

// CJK ideographs, kana, full-width forms and CJK punctuation: one fallback font, no kerning.
bool isWide(char16_t c)
{
    return (c >= 0x3000 && c <= 0x30FF) || (c >= 0x4E00 && c <= 0x9FFF) ||
           (c >= 0xFF00 && c <= 0xFFEF);
}

// Letters, digits, ideographs, kana and the full-width parentheses, commas and stops: whether a
// line may break between two of them follows from the pair alone. Other punctuation takes part in
// rules over longer runs (a number with its sign, separators and brackets), so a reason with any of
// it has its breaks found over the whole text.
bool breaksByPair(char16_t c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') ||
           (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0x3041 && c <= 0x3096) ||
           (c >= 0x30A1 && c <= 0x30FA) || c == 0x3001 || c == 0x3002 || c == 0xFF01 ||
           c == 0xFF08 || c == 0xFF09 || c == 0xFF0C || c == 0xFF1A || c == 0xFF1B || c == 0xFF1F;
}

struct Char {
    qreal advance; // with the kerning of its pair
    qreal drawn;   // at least the width it is drawn in: kerning left out
    qreal overhang;
    int kind;
};

struct Line {
    qreal width = 0;
    qreal drawn = 0; // at least the width the line is drawn in: kerning left out
    int kind = 0;
};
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

const LeaveReasonMeasure::Glyph& LeaveReasonMeasure::shape(QChar ch)
{
    std::unique_ptr<GlyphBlock>& block = m_glyphs[ch.unicode() >> 8];
    if (!block) {
        block = std::make_unique<GlyphBlock>();
    }
    Glyph& glyph = (*block)[ch.unicode() & 0xFF];
    glyph = {m_metrics.horizontalAdvance(ch), std::max<qreal>(0, -m_metrics.rightBearing(ch))};
    return glyph;
}

bool LeaveReasonMeasure::breaksBetween(QChar left, QChar right)
{
    const quint32 key = (quint32(left.unicode()) << 16) | right.unicode();
    auto it = m_breaks.constFind(key);
    if (it == m_breaks.constEnd()) {
        const QChar pair[] = {left, right};
        QTextBoundaryFinder finder(QTextBoundaryFinder::Line, pair, 2);
        finder.setPosition(1);
        it = m_breaks.insert(key, finder.isAtBoundary());
    }
    return *it;
}

int LeaveReasonMeasure::linesHeight(int kind, int lines)
{
    int* few = lines < kFewLines ? &m_fewHeights[kind * kFewLines + lines] : nullptr;
    if (few && *few > 0) {
        return *few;
    }
    const int key = kind * 1000 + lines;
    auto it = m_heights.constFind(key);
    if (it == m_heights.constEnd()) {
        const QString sample = kind == (Latin | Wide) ? QStringLiteral("Ag国")
                               : kind == Wide         ? QStringLiteral("国")
                                                      : QStringLiteral("Ag");
        QStringList rows;
        for (int i = 0; i < lines; ++i) {
            rows.append(sample);
        }
        it = m_heights.insert(key, laidOut(rows.join(QLatin1Char('\n'))).height());
    }
    if (few) {
        *few = *it;
    }
    return *it;
}

qreal LeaveReasonMeasure::kerning(QChar left, QChar right)
{
    const quint32 key = (quint32(left.unicode()) << 16) | right.unicode();
    auto it = m_kerning.constFind(key);
    if (it == m_kerning.constEnd()) {
        const qreal pair = m_metrics.horizontalAdvance(QString(left) + right);
        it = m_kerning.insert(key, pair - glyphOf(left).advance - glyphOf(right).advance);
    }
    return *it;
}

QSize LeaveReasonMeasure::size(const QString& reason)
{
    if (reason.isEmpty() || reason.size() > 2000 || reason.contains(QLatin1String("ff"))) {
        return laidOut(reason); // "ff" may start a ligature of three letters
    }
    // Each character's advance as the shaped text gives it: a Latin letter's includes what its
    // pair with the next letter kerns (or joins into a ligature).
    const qsizetype length = reason.size();
    const QChar* text = reason.constData();
    QVarLengthArray<Char, 128> chars(length);
    qreal total = 0;
    bool byPairs = true;
    for (qsizetype i = 0; i < length; ++i) {
        const QChar ch = text[i];
        byPairs = byPairs && breaksByPair(ch.unicode());
        const int k = isWide(ch.unicode()) ? Wide : isLatin(ch.unicode()) ? Latin : 0;
        if (k == 0) {
            return laidOut(reason); // spaces, line breaks, emoji, other scripts
        }
        const Glyph& glyph = glyphOf(ch);
        qreal kern = 0;
        if (k == Latin && i + 1 < length && isLatin(text[i + 1].unicode())) {
            kern = kerning(ch, text[i + 1]);
        }
        chars[i] = {glyph.advance + kern, glyph.advance + std::max<qreal>(0, kern), glyph.overhang,
                    k};
        total += glyph.advance + kern;
    }

    // Wrapped greedily at the break opportunities, as a full layout does: a piece stays on the
    // line while it fits.
    QVarLengthArray<Line, 8> lines;
    Line line;
    qsizetype from = 0;
    // Finding the break opportunities costs about what the rest does: only for a reason that
    // does not fit on one line.
    std::optional<QTextBoundaryFinder> breaks;
    // The finder's working memory, on the stack rather than allocated (reasons are at most 2000
    // characters here).
    unsigned char breakBuffer[2048];
    const auto next = [&]() -> qsizetype {
        if (from == length) {
            return -1;
        }
        if (!breaks) {
            if (total + chars[length - 1].overhang <= m_width) {
                return length;
            }
            if (byPairs) {
                qsizetype at = from + 1;
                while (at < length && !breaksBetween(text[at - 1], text[at])) {
                    ++at;
                }
                return at;
            }
            breaks.emplace(QTextBoundaryFinder::Line, text, length, breakBuffer,
                           qsizetype(sizeof breakBuffer));
        }
        return breaks->toNextBoundary();
    };
    for (qsizetype to = next(); to > 0; to = next()) {
        qreal piece = 0;
        qreal pieceDrawn = 0;
        int pieceKind = 0;
        for (qsizetype i = from; i < to; ++i) {
            piece += chars[i].advance;
            pieceDrawn += chars[i].drawn;
            pieceKind |= chars[i].kind;
        }
        const qreal overhang = chars[to - 1].overhang;
        if (line.width + piece + overhang <= m_width) {
            line.width += piece;
            line.drawn += pieceDrawn;
            line.kind |= pieceKind;
        } else {
            if (line.kind == 0 || piece + overhang > m_width) {
                return laidOut(reason); // a piece wider than a line
            }
            lines.append(line);
            line = {piece, pieceDrawn, pieceKind};
        }
        from = to;
    }
    lines.append(line);
    qreal widest = 0;
    const int lineHeight = linesHeight(lines.first().kind, 1);
    for (const Line& l : lines) {
        // A line is as tall as the fonts it draws with; lines of different heights are left to
        // the full layout.
        if (l.kind != lines.first().kind && linesHeight(l.kind, 1) != lineHeight) {
            return laidOut(reason);
        }
        widest = std::max(widest, l.drawn);
    }
    return {std::min(m_width, int(std::ceil(widest))),
            linesHeight(lines.first().kind, int(lines.size()))};
}
