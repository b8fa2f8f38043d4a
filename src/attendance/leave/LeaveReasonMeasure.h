#pragma once
// Measures the reasons of a page of leave notes at one width. Shaping a text is most of what a
// note costs, so a reason of Latin letters and CJK characters is measured from the advances of
// its characters, each shaped once per page, and wrapped at the break opportunities a full
// layout would use; only a reason whose lines the advances cannot settle is laid out in full.
#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QSize>
#include <QString>

#include <array>
#include <limits>
#include <memory>

class LeaveReasonMeasure
{
public:
    LeaveReasonMeasure(int pixelSize, int width);

    // The size of reason wrapped at the width: the lines a full layout gives it, each at
    // least as wide as there.
    QSize size(const QString& reason);
    // The full layout, always. Lines break at word boundaries, and inside a word only where it
    // is wider than a line, as the reason is drawn.
    QSize laidOut(const QString& reason) const;

private:
    // A run of text is shaped in the font chosen for its script, and digits and punctuation take
    // the script of the letters before them (or, at the start, after them): next to kana they
    // may be drawn in another font than alone. Scripts that choose the same font share a context.
    enum Context { CommonOrLatin, HanContext, HiraganaContext, KatakanaContext, kContexts };
    // The script a character starts a run in; Common ones join the run around them.
    enum class Script : qint8 { Unsupported, Common, Latin, Han, Hiragana, Katakana };
    struct Glyph {
        qreal advance = -1; // not shaped yet
        qreal overhang = 0; // how far the drawn glyph reaches past its advance
        qint8 kind = 0;     // Latin or Wide: the font it is drawn in; 0 if not measured quickly
        Script script = Script::Unsupported;
        // In a run of ideographs, what an ideograph before it kerns, and it before one; NaN
        // while not asked.
        float afterIdeograph = std::numeric_limits<float>::quiet_NaN();
        float beforeIdeograph = std::numeric_limits<float>::quiet_NaN();
    };
    // The characters' glyphs in blocks of 256 by their high byte: a page of reasons looks up
    // every character, and a reason's characters mostly share a few blocks.
    using GlyphBlock = std::array<Glyph, 256>;
    using GlyphTable = std::array<std::unique_ptr<GlyphBlock>, 256>;
    enum Kind { Latin = 1, Wide = 2 };

    // Every character of every reason is looked up: the lookup of one already shaped stays
    // inline. A character with a script of its own is drawn alike in every context and kept
    // in the first.
    Glyph& glyphOf(int context, QChar ch)
    {
        if (GlyphBlock* block = m_glyphs[context][ch.unicode() >> 8].get()) {
            Glyph& glyph = (*block)[ch.unicode() & 0xFF];
            if (glyph.advance >= 0) {
                return glyph;
            }
        }
        return shape(context, ch);
    }
    Glyph& shape(int context, QChar ch);
    static Script scriptOf(QChar ch);
    static int contextOf(Script run)
    {
        return run >= Script::Han ? HanContext + int(run) - int(Script::Han) : CommonOrLatin;
    }
    static Script scriptOfContext(int context);
    // A letter of the script that keeps a Common character in a run of it.
    static QString anchorOf(Script run);
    // Asked of each pair of letters, digits or punctuation side by side in a run and a font:
    // the pairs met last stay in a small table in front of the hash, looked up inline.
    qreal kerning(Script run, QChar left, QChar right)
    {
        const quint64 key =
            (quint64(run) << 32) | (quint64(left.unicode()) << 16) | quint64(right.unicode());
        if (m_recentKerning) {
            const KernedPair& pair = (*m_recentKerning)[slotOf(key)];
            if (pair.key == key) {
                return pair.kerning;
            }
        }
        return measureKerning(key, run, left, right);
    }
    qreal measureKerning(quint64 key, Script run, QChar left, QChar right);
    qreal pairKerning(Script run, QChar left, QChar right);
    static size_t slotOf(quint64 key) { return size_t((key * 0x9E3779B97F4A7C15ULL) >> 54); }
    bool breaksBetween(QChar left, QChar right);
    int linesHeight(int kind, int lines);

    QFont m_font;
    QFontMetricsF m_metrics;
    QString m_mainFamily; // the family the font resolves to, for telling which glyphs fall back
    int m_width;
    std::array<GlyphTable, kContexts> m_glyphs;
    QHash<quint64, qreal> m_kerning; // what a pair adds to its left character, by run script
    QHash<quint32, qreal> m_tails;   // the width of a right one with its anchor, by run script
    struct KernedPair {
        quint64 key = ~quint64(0);
        qreal kerning = 0;
    };
    std::unique_ptr<std::array<KernedPair, 1024>> m_recentKerning; // by slotOf(key)
    QHash<quint32, bool> m_breaks; // whether a line may break inside a pair of characters
    QHash<int, int> m_heights;     // kind * 1000 + lines -> height of that many lines
    // The heights of a few lines, asked for by every note, by kind * kFewLines + lines; 0 while
    // not measured.
    static constexpr int kFewLines = 8;
    std::array<int, 4 * kFewLines> m_fewHeights{};
};
