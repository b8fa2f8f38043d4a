/*
 * Draws a spinner whose spokes stay in place while their opacity moves round. A timer advances
 * m_step and asks for a repaint, and paintEvent derives the opacity of each spoke from that step.
 */
#include "platform/ActivityIndicatorView.h"

#include <QPainter>

namespace
{
constexpr int kSpokes = 12;
}

ActivityIndicatorView::ActivityIndicatorView(Style style, QWidget* parent)
    : QWidget(parent), m_style(style)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    resize(sizeHint());
    m_timer.setInterval(80);
    // Twelve steps of 80 ms make one turn in 960 ms.
    connect(&m_timer, &QTimer::timeout, this, [this] {
        m_step = (m_step + 1) % kSpokes;
        update();
    });
    hide();
}

void ActivityIndicatorView::startAnimating()
{
    m_timer.start();
    show();
}

void ActivityIndicatorView::stopAnimating()
{
    m_timer.stop();
    hide();
}

QSize ActivityIndicatorView::sizeHint() const
{
    return m_style == Style::WhiteLarge ? QSize(37, 37) : QSize(20, 20);
}

void ActivityIndicatorView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal side = std::min(width(), height());
    // A larger widget does not enlarge the spinner, while a smaller one shrinks it.
    const qreal spinner = std::min(side, qreal(sizeHint().width()));
    p.translate(width() / 2.0, height() / 2.0);
    const QColor base = m_style == Style::Gray ? QColor(120, 120, 120) : QColor(Qt::white);
    QPen pen(base, std::max(2.0, spinner / 10), Qt::SolidLine, Qt::RoundCap);
    for (int i = 0; i < kSpokes; ++i) {
        QColor c = base;
        // At step 3 spoke 3 is faintest at 0.25 and spoke 2 strongest at 0.25 + 0.75 * 11 / 12,
        // about 0.94. Adding kSpokes keeps the remainder from going negative.
        c.setAlphaF(0.25f + 0.75f * float((i - m_step + kSpokes) % kSpokes) / kSpokes);
        pen.setColor(c);
        p.setPen(pen);
        p.drawLine(QPointF(0, -spinner / 4), QPointF(0, -spinner / 2 + pen.widthF() / 2));
        p.rotate(360.0 / kSpokes);
    }
}
