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
#include <memory>

class LeaveReasonMeasure
{
public:
    LeaveReasonMeasure(int pixelSize, int width);

    // The size of reason wrapped at the width: the lines a full layout gives it, each at
    // least as wide as there.
    QSize size(const QString& reason);
    // The full layout, always.
    QSize laidOut(const QString& reason) const;

private:
    struct Glyph {
        qreal advance = -1; // not shaped yet
        qreal overhang = 0; // how far the drawn glyph reaches past its advance
    };
    // The characters' glyphs in blocks of 256 by their high byte: a page of reasons looks up
    // every character, and a reason's characters mostly share a few blocks.
    using GlyphBlock = std::array<Glyph, 256>;
    enum Kind { Latin = 1, Wide = 2 };

    // Every character of every reason is looked up: the lookup of one already shaped stays
    // inline.
    const Glyph& glyphOf(QChar ch)
    {
        if (const GlyphBlock* block = m_glyphs[ch.unicode() >> 8].get()) {
            const Glyph& glyph = (*block)[ch.unicode() & 0xFF];
            if (glyph.advance >= 0) {
                return glyph;
            }
        }
        return shape(ch);
    }
    const Glyph& shape(QChar ch);
    qreal kerning(QChar left, QChar right);
    bool breaksBetween(QChar left, QChar right);
    int linesHeight(int kind, int lines);

    QFont m_font;
    QFontMetricsF m_metrics;
    int m_width;
    std::array<std::unique_ptr<GlyphBlock>, 256> m_glyphs;
    QHash<quint32, qreal> m_kerning; // what a pair of Latin letters adds to the left one
    QHash<quint32, bool> m_breaks;   // whether a line may break inside a pair of characters
    QHash<int, int> m_heights;       // kind * 1000 + lines -> height of that many lines
    // The heights of a few lines, asked for by every note, by kind * kFewLines + lines; 0 while
    // not measured.
    static constexpr int kFewLines = 8;
    std::array<int, 4 * kFewLines> m_fewHeights{};
};
