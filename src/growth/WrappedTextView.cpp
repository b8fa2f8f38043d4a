/*
 * Wraps, measures and paints a block of plain text. Measuring and painting both run layOut on text
 * cut by ShownText, so with the same font and width they break the lines alike. The setters store
 * their value and ask for a repaint, but do not resize the view: after a change of text or inset,
 * contentHeight gives the height to set.
 */
#include "growth/WrappedTextView.h"

#include "common/ShownText.h"

#include <QPainter>
#include <QTextLayout>
#include <algorithm>
#include <cmath>

namespace
{

// Breaks text into lines of width; answers the height of the lines. The one layout both the
// measure and the drawing use.
qreal layOut(QTextLayout& layout, qreal width)
{
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    qreal y = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // The order matters: line.height() counts the leading only once it is included, and the
        // line takes in its text when the width is set, so both come before the height is read.
        line.setLeadingIncluded(true);
        line.setLineWidth(width);
        line.setPosition(QPointF(0, y));
        y += line.height();
    }
    layout.endLayout();
    return y;
}

} // namespace

WrappedTextView::WrappedTextView(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

int WrappedTextView::heightFor(const QString& text, const QFont& font, int width)
{
    if (text.isEmpty() || width <= 0) {
        return 0;
    }
    QTextLayout layout(ShownText::bounded(text), font);
    // Rounded up, since a height of 40.2 cut to 40 would clip the last line.
    return int(std::ceil(layOut(layout, width)));
}

void WrappedTextView::setText(const QString& text)
{
    m_text = text;
    m_shown = ShownText::bounded(text);
    // The property holds the whole text, not the cut one that is painted.
    setProperty("text", m_text);
    update();
}

void WrappedTextView::setTextColor(const QColor& colour)
{
    m_colour = colour;
    update();
}

void WrappedTextView::setHighlight(int start, int length, const QColor& colour)
{
    m_highlightStart = start;
    m_highlightLength = length;
    m_highlight = colour;
    update();
}

void WrappedTextView::setTopInset(int inset)
{
    m_topInset = inset;
    update();
}

int WrappedTextView::contentHeight() const
{
    return m_topInset + heightFor(m_shown, font(), width());
}

void WrappedTextView::paintEvent(QPaintEvent*)
{
    if (m_shown.isEmpty()) {
        return;
    }
    QPainter p(this);
    QTextLayout layout(m_shown, font());
    QList<QTextLayout::FormatRange> formats;
    QTextCharFormat plain;
    plain.setForeground(m_colour);
    formats.append({0, int(m_shown.size()), plain});
    // The highlight stays within the part shown.
    const int start = std::min(m_highlightStart, int(m_shown.size()));
    // With 10 characters shown, a highlight of 5 from 8 is cut to 2; one from 12 starts at 10 with
    // length 0 and is skipped.
    const int length = std::min(m_highlightLength, int(m_shown.size()) - start);
    if (length > 0) {
        QTextCharFormat marked;
        marked.setForeground(m_highlight);
        formats.append({start, length, marked});
    }
    layout.setFormats(formats);
    layOut(layout, width());
    layout.draw(&p, QPointF(0, m_topInset));
}
