/*
 * Draws label text that wraps at word boundaries, or inside a word when it does not fit. Measuring
 * and painting both go through the same layout routine, so the height reported for a width matches
 * the lines later drawn at it. Each call lays the text out afresh; nothing is cached.
 */
#include "uicore/WrappingLabel.h"

#include <QPainter>
#include <QTextLayout>

#include <cmath>

namespace
{
// QTextLayout takes one paragraph; line breaks of the text become line separators in it.
QString layoutText(QString text)
{
    // One character replaces one, so positions in the text stay the same.
    text.replace(QLatin1Char('\n'), QChar::LineSeparator);
    return text;
}

// Wide enough for a short message on one line, as a label's natural width.
constexpr int kNaturalWidthLimit = 800;
} // namespace

// Fills the caller's layout with lines stacked from y = 0 and returns their total height: three
// lines of 20 give 60.
qreal WrappingLabel::layOut(QTextLayout& layout, qreal width) const
{
    layout.setText(layoutText(text()));
    layout.setFont(font());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    qreal y = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // Margins wider than the label make the width zero or negative, so it is held to at least
        // 1.
        line.setLineWidth(std::max<qreal>(width, 1));
        line.setPosition(QPointF(0, y));
        y += line.height();
    }
    layout.endLayout();
    return text().isEmpty() ? 0 : y;
}

int WrappingLabel::heightForWidth(int width) const
{
    const QMargins margins = contentsMargins();
    QTextLayout layout;
    const qreal height = layOut(layout, width - margins.left() - margins.right());
    // Rounds up so the last line is not cut: 33.2 with margins of 4 and 4 gives 42.
    return int(std::ceil(height)) + margins.top() + margins.bottom();
}

QSize WrappingLabel::sizeHint() const
{
    QTextLayout layout;
    layOut(layout, kNaturalWidthLimit);
    qreal natural = 0;
    for (int i = 0; i < layout.lineCount(); ++i) {
        // The widest line sets the hint, so short text asks for less than the limit.
        natural = std::max(natural, layout.lineAt(i).naturalTextWidth());
    }
    const QMargins margins = contentsMargins();
    const int width = int(std::ceil(natural)) + margins.left() + margins.right();
    return {width, heightForWidth(width)};
}

// The height belongs to the current width, not to the width of 1 returned with it.
QSize WrappingLabel::minimumSizeHint() const
{
    // Any width will do: the text wraps to fit it.
    return {1, heightForWidth(std::max(1, width()))};
}

void WrappingLabel::paintEvent(QPaintEvent* /*event*/)
{
    const QRect area = contentsRect();
    QTextLayout layout;
    const qreal height = layOut(layout, area.width());
    qreal top = area.top();
    if (alignment() & Qt::AlignVCenter) {
        // An area of 100 and text of 40 start the text 30 down; taller text overflows equally
        // above and below.
        top += (area.height() - height) / 2;
    } else if (alignment() & Qt::AlignBottom) {
        top += area.height() - height;
    }
    QPainter painter(this);
    painter.setPen(palette().color(foregroundRole()));
    for (int i = 0; i < layout.lineCount(); ++i) {
        const QTextLine line = layout.lineAt(i);
        qreal left = area.left();
        if (alignment() & Qt::AlignHCenter) {
            left += (area.width() - line.naturalTextWidth()) / 2;
        } else if (alignment() & Qt::AlignRight) {
            left += area.width() - line.naturalTextWidth();
        }
        // The line adds its own y from the layout, so top stays the same for all lines.
        line.draw(&painter, QPointF(left, top));
    }
}
