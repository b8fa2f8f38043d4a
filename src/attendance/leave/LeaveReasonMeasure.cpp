#include "attendance/leave/LeaveReasonMeasure.h"

#include <QFontMetrics>
#include <QGlyphRun>
#include <QRawFont>
#include <QTextBoundaryFinder>
#include <QTextLayout>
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

// CJK ideographs, kana, full-width forms and CJK punctuation, drawn in the CJK font.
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
    qint32 start; // where the run it is shaped in starts
    qint8 kind;
    qint8 run; // the script of that run
    bool ideograph;
};

struct Line {
    qreal width = 0;
    qreal drawn = 0; // at least the width the line is drawn in: kerning left out
    int kind = 0;
    qreal overhang = 0; // of its last glyph, which the line's width takes in
};
} // namespace

LeaveReasonMeasure::LeaveReasonMeasure(int pixelSize, int width)
    : m_font(fontOf(pixelSize)), m_metrics(m_font), m_width(std::max(1, width))
{
}

QSize LeaveReasonMeasure::laidOut(const QString& reason) const
{
    const QRect box(0, 0, m_width, INT_MAX);
    const QSize size = QFontMetrics(m_font).boundingRect(box, Qt::TextWordWrap, reason).size();
    if (size.width() <= m_width) {
        return size;
    }
    // Wider than the line: a word does not fit on one (a long run of letters, an address), or a
    // line's last glyph reaches past it. A word is broken inside, as the label draws it, rather
    // than left to run past the status beside it; its lines are set as above.
    QString text = reason;
    text.replace(QLatin1Char('\n'), QChar::LineSeparator);
    const qreal leading = QFontMetricsF(m_font).leading();
    const auto layOut = [&](QTextOption::WrapMode mode, qreal* height) {
        QTextLayout layout(text, m_font);
        QTextOption option;
        option.setWrapMode(mode);
        layout.setTextOption(option);
        QList<int> starts;
        *height = -leading;
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(m_width);
            starts.append(line.textStart());
            *height = std::ceil(*height + leading) + line.height();
        }
        layout.endLayout();
        return starts;
    };
    qreal height = 0;
    const QList<int> starts = layOut(QTextOption::WrapAtWordBoundaryOrAnywhere, &height);
    qreal wordsHeight = 0;
    if (starts == layOut(QTextOption::WordWrap, &wordsHeight)) {
        return size; // every word fits
    }
    // The label wraps at the whole width, as here.
    return {m_width, int(std::ceil(height))};
}

LeaveReasonMeasure::Glyph& LeaveReasonMeasure::shape(int context, QChar ch)
{
    std::unique_ptr<GlyphBlock>& block = m_glyphs[context][ch.unicode() >> 8];
    if (!block) {
        block = std::make_unique<GlyphBlock>();
    }
    Glyph& glyph = (*block)[ch.unicode() & 0xFF];
    if (context == CommonOrLatin) {
        // Alone, a character is drawn in the font of its own script, or of a Common run.
        // Kind 0 leaves a reason with it to the full layout.
        const char16_t c = ch.unicode();
        const Script script = scriptOf(ch);
        glyph = {m_metrics.horizontalAdvance(ch), std::max<qreal>(0, -m_metrics.rightBearing(ch)),
                 qint8(script == Script::Unsupported ? 0
                       : isWide(c)                   ? Wide
                       : isLatin(c)                  ? Latin
                                                     : 0),
                 script};
        return glyph;
    }
    // A Common character in a run of kana or ideographs, drawn in whichever font that run
    // chooses: the advance of the glyph the layout picks, in its own font, and the bearing the
    // layout adds to the line it ends.
    glyph = {0, 0, 0, Script::Common};
    QTextLayout layout(anchorOf(scriptOfContext(context)) + ch, m_font);
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    const QList<QGlyphRun> runs = layout.glyphRuns(1, 1);
    if (runs.size() == 1 && runs.first().glyphIndexes().size() == 1) {
        const QRawFont font = runs.first().rawFont();
        const quint32 index = runs.first().glyphIndexes().first();
        if (m_mainFamily.isEmpty()) {
            m_mainFamily = QRawFont::fromFont(m_font).familyName();
        }
        glyph.advance = font.advancesForGlyphIndexes({index}).value(0).x();
        glyph.overhang = std::max<qreal>(
            0, line.naturalTextWidth() - runs.first().positions().value(0).x() - glyph.advance);
        glyph.kind = qint8(font.familyName() == m_mainFamily ? Latin : Wide);
    }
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
        // Not wrapped: a sample line wider than a narrow width must stay one line.
        const QRect rect(0, 0, m_width, INT_MAX);
        it = m_heights.insert(
            key, QFontMetrics(m_font).boundingRect(rect, 0, rows.join(QLatin1Char('\n'))).height());
    }
    if (few) {
        *few = *it;
    }
    return *it;
}

qreal LeaveReasonMeasure::pairKerning(Script run, QChar left, QChar right)
{
    // Shaped in a run of its script: a letter of that script after the pair keeps Common
    // characters in it, and what it kerns with the right one is in both widths.
    const QString tail = QString(right) + anchorOf(run);
    const quint32 key = (quint32(run) << 16) | right.unicode();
    auto it = m_tails.constFind(key);
    if (it == m_tails.constEnd()) {
        it = m_tails.insert(key, m_metrics.horizontalAdvance(tail));
    }
    const qreal pair = m_metrics.horizontalAdvance(left + tail) - *it;
    const Glyph& alone = glyphOf(CommonOrLatin, left);
    return pair -
           (alone.script == Script::Common ? glyphOf(contextOf(run), left).advance : alone.advance);
}

qreal LeaveReasonMeasure::measureKerning(quint64 key, Script run, QChar left, QChar right)
{
    auto it = m_kerning.constFind(key);
    if (it == m_kerning.constEnd()) {
        it = m_kerning.insert(key, pairKerning(run, left, right));
    }
    if (!m_recentKerning) {
        m_recentKerning = std::make_unique<std::array<KernedPair, 1024>>();
    }
    (*m_recentKerning)[slotOf(key)] = {key, *it};
    return *it;
}

LeaveReasonMeasure::Script LeaveReasonMeasure::scriptOf(QChar ch)
{
    switch (ch.script()) {
    case QChar::Script_Common:
        return Script::Common;
    case QChar::Script_Latin:
        return Script::Latin;
    case QChar::Script_Han:
        return Script::Han;
    case QChar::Script_Hiragana:
        return Script::Hiragana;
    case QChar::Script_Katakana:
        return Script::Katakana;
    default:
        return Script::Unsupported; // combining marks, Hangul and the rest
    }
}

LeaveReasonMeasure::Script LeaveReasonMeasure::scriptOfContext(int context)
{
    return context == HanContext        ? Script::Han
           : context == HiraganaContext ? Script::Hiragana
           : context == KatakanaContext ? Script::Katakana
                                        : Script::Common;
}

QString LeaveReasonMeasure::anchorOf(Script run)
{
    switch (run) {
    case Script::Latin:
        return QStringLiteral("a");
    case Script::Han:
        return QStringLiteral("国");
    case Script::Hiragana:
        return QStringLiteral("あ");
    case Script::Katakana:
        return QStringLiteral("ア");
    default:
        return {};
    }
}

QSize LeaveReasonMeasure::size(const QString& reason)
{
    if (reason.isEmpty() || reason.size() > 2000) {
        return laidOut(reason);
    }
    const qsizetype length = reason.size();
    const QChar* text = reason.constData();
    // Common characters at the start join the run of the first character with a script.
    Script run = Script::Common;
    for (qsizetype i = 0; i < length && run == Script::Common; ++i) {
        run = glyphOf(CommonOrLatin, text[i]).script;
    }
    // Each character's advance in the font its run draws it in, with what its pair with the
    // next character kerns (or joins into a ligature) when both are shaped together: in one
    // run and one font. Ideographs are set full width and kern alike: one stands for them all,
    // and two of them side by side do not kern.
    const QChar ideograph(0x56FD);
    QVarLengthArray<Char, 128> chars(length);
    qreal total = 0;
    qreal kerningLeftOut = 0; // from the width it is drawn in
    int kinds = 0;
    bool byPairs = true;
    Glyph* previous = nullptr;
    for (qsizetype i = 0; i < length; ++i) {
        const QChar ch = text[i];
        byPairs = byPairs && breaksByPair(ch.unicode());
        Glyph* glyph = &glyphOf(CommonOrLatin, ch);
        if (glyph->kind == 0 || (ch == u'f' && i > 0 && text[i - 1] == u'f')) {
            // Spaces, line breaks, emoji, marks, other scripts; and "ff", which may start a
            // ligature of three letters.
            return laidOut(reason);
        }
        if (glyph->script != Script::Common) {
            run = glyph->script;
        } else if (run >= Script::Han) {
            glyph = &glyphOf(contextOf(run), ch);
            if (glyph->kind == 0) {
                return laidOut(reason);
            }
        }
        Char& current = chars[i];
        current = {glyph->advance,
                   glyph->advance,
                   glyph->overhang,
                   qint32(i),
                   glyph->kind,
                   qint8(run),
                   glyph->script == Script::Han};
        if (i > 0 && chars[i - 1].run == current.run) {
            Char& left = chars[i - 1];
            current.start = left.start;
            if (!(left.ideograph && current.ideograph) && left.kind == current.kind) {
                qreal kern = 0;
                if (left.ideograph) {
                    if (std::isnan(glyph->afterIdeograph)) {
                        glyph->afterIdeograph = pairKerning(run, ideograph, ch);
                    }
                    kern = glyph->afterIdeograph;
                } else if (current.ideograph) {
                    if (std::isnan(previous->beforeIdeograph)) {
                        previous->beforeIdeograph = pairKerning(run, text[i - 1], ideograph);
                    }
                    kern = previous->beforeIdeograph;
                } else {
                    kern = kerning(run, text[i - 1], ch);
                }
                left.advance += kern;
                total += kern;
                if (kern > 0) {
                    left.drawn += kern;
                } else {
                    kerningLeftOut -= kern;
                }
            }
        }
        total += current.advance;
        kinds |= current.kind;
        previous = glyph;
    }

    QVarLengthArray<Line, 8> lines;
    if (total + chars[length - 1].overhang <= m_width) {
        lines.append({total, total + kerningLeftOut, kinds, chars[length - 1].overhang});
    } else {
        // Wrapped greedily at the break opportunities, as a full layout does: a piece stays on the
        // line while it fits.
        Line line;
        qsizetype from = 0;
        // Finding the break opportunities costs about what the rest does: a reason that fits on
        // one line has not come here.
        std::optional<QTextBoundaryFinder> breaks;
        // The finder's working memory, on the stack rather than allocated (reasons are at most 2000
        // characters here).
        unsigned char breakBuffer[2048];
        const auto next = [&]() -> qsizetype {
            if (from == length) {
                return -1;
            }
            if (!breaks) {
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
        // The bearing a full layout adds to a line that the piece [from, to) did not fit on: that
        // of the line's last glyph, found by its place in its own run but looked up in the run the
        // piece ends in. Where that is another run, the glyph found there is not known without the
        // glyphs ligatures make: settled only where every glyph of that run has the same bearing,
        // otherwise -1.
        const auto bearingAtBreak = [&](qsizetype from, qsizetype to) -> qreal {
            const qsizetype run = chars[to - 1].start;
            const qsizetype at = std::max(from, run);
            if (chars[at - 1].start == run) {
                return chars[at - 1].overhang;
            }
            const qreal bearing = chars[run].overhang;
            for (qsizetype i = run; i < length && chars[i].start == run; ++i) {
                if (chars[i].overhang != bearing) {
                    return -1;
                }
            }
            return bearing;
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
                line.overhang = overhang;
            } else {
                if (line.kind == 0 || piece + overhang > m_width) {
                    return laidOut(reason); // a piece wider than a line
                }
                line.overhang = bearingAtBreak(from, to);
                if (line.overhang < 0) {
                    return laidOut(reason);
                }
                lines.append(line);
                line = {piece, pieceDrawn, pieceKind, overhang};
            }
            from = to;
        }
        lines.append(line);
    }
    // The label is at most as wide as the line, so that it wraps the reason as measured, unless
    // the full layout reports a line wider than that (the bearing it adds at a break).
    qreal widestDrawn = 0;
    qreal widest = 0;
    const int lineHeight = linesHeight(lines.first().kind, 1);
    for (const Line& l : lines) {
        // A line is as tall as the fonts it draws with; lines of different heights are left to
        // the full layout.
        if (l.kind != lines.first().kind && linesHeight(l.kind, 1) != lineHeight) {
            return laidOut(reason);
        }
        widestDrawn = std::max(widestDrawn, l.drawn + l.overhang);
        widest = std::max(widest, l.width + l.overhang);
    }
    return {std::max(std::min(m_width, int(std::ceil(widestDrawn))), int(std::ceil(widest))),
            linesHeight(lines.first().kind, int(lines.size()))};
}
