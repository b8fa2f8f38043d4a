/*
 * Paints a fixed scene in place of the white card that SummaryCard draws, while keeping the base
 * class's tap handling. The scene is built back to front: sky, ground, house, roof, door, pole and
 * flag. Most measures are fractions of the card's size, so it scales with the widget.
 */
#include "app/summary/MapCard.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

MapCard::MapCard(QWidget* parent) : SummaryCard(parent)
{
    // The base class creates these labels and child widgets paint above their parent, so they
    // would cover the scene if left visible.
    titleLbl()->hide();
    iconImg()->hide();
}

void MapCard::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath card;
    card.addRoundedRect(r, 6, 6);
    QLinearGradient sky(r.topLeft(), r.bottomLeft());
    sky.setColorAt(0, QColor(129, 212, 250));
    sky.setColorAt(1, QColor(225, 245, 254));
    p.fillPath(card, sky);
    // The ground runs down to the square corners of the rectangle; the clip cuts it to the rounded
    // card.
    p.setClipPath(card);
    // Rolling ground and a school house with a flag.
    QPainterPath ground;
    ground.moveTo(r.left(), r.bottom() - r.height() * 0.3);
    ground.cubicTo(r.left() + r.width() * 0.3, r.bottom() - r.height() * 0.45,
                   r.left() + r.width() * 0.6, r.bottom() - r.height() * 0.15, r.right(),
                   r.bottom() - r.height() * 0.35);
    ground.lineTo(r.bottomRight());
    ground.lineTo(r.bottomLeft());
    p.fillPath(ground, QColor(129, 199, 132));
    // The house, door and flag scale with h. For a card 101 pixels high, r is 100 high and h is
    // 42, giving a house 67.2 wide and 25.2 high.
    const qreal h = r.height() * 0.42;
    const QRectF house(r.center().x() - h * 0.8, r.bottom() - r.height() * 0.32 - h * 0.6, h * 1.6,
                       h * 0.6);
    p.fillRect(house, QColor(255, 248, 225));
    QPainterPath roof;
    roof.moveTo(house.left() - 6, house.top());
    roof.lineTo(house.center().x(), house.top() - h * 0.4);
    roof.lineTo(house.right() + 6, house.top());
    roof.closeSubpath();
    p.fillPath(roof, QColor(239, 83, 80));
    p.fillRect(QRectF(house.center().x() - h * 0.12, house.bottom() - h * 0.35, h * 0.24, h * 0.35),
               QColor(141, 110, 99));
    // The pole starts at the tip of the roof, so this offset must match the roof's middle point.
    const QPointF pole(house.center().x(), house.top() - h * 0.4);
    p.setPen(QPen(QColor(97, 97, 97), 1.5));
    p.drawLine(pole, pole - QPointF(0, h * 0.35));
    p.fillRect(QRectF(pole.x(), pole.y() - h * 0.35, h * 0.25, h * 0.15), QColor(229, 57, 53));
}
