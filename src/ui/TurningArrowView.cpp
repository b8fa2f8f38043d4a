/*
 * Draws a chevron at m_angle, which setAngle sets directly and m_turn steps through its
 * valueChanged signal, each change asking for a repaint.
 */
#include "ui/TurningArrowView.h"

#include <QPainter>

TurningArrowView::TurningArrowView(const QColor& colour, qreal halfHeight, QWidget* parent)
    : QWidget(parent), m_colour(colour), m_halfHeight(halfHeight)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    connect(&m_turn, &QVariantAnimation::valueChanged, this, [this](const QVariant& angle) {
        m_angle = angle.toReal();
        update();
    });
}

void TurningArrowView::setAngle(qreal degrees)
{
    m_turn.stop();
    m_angle = degrees;
    update();
}

void TurningArrowView::turnTo(qreal degrees, int ms)
{
    // qFuzzyCompare is unreliable against zero, so both angles are shifted by 1: 0 and 0 are
    // compared as 1 and 1.
    if (qFuzzyCompare(m_angle + 1, degrees + 1)) {
        setAngle(degrees);
        return;
    }
    m_turn.stop();
    m_turn.setDuration(ms);
    // A turn replaced at 40 degrees goes on from 40, without a jump.
    m_turn.setStartValue(m_angle);
    m_turn.setEndValue(degrees);
    m_turn.start();
}

void TurningArrowView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(width() / 2.0, height() / 2.0);
    p.rotate(m_angle);
    p.setPen(QPen(m_colour, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolyline(
        QPolygonF({QPointF(-3, -m_halfHeight), QPointF(3, 0), QPointF(-3, m_halfHeight)}));
}
