/*
 * Supplies the "more" icon, drawing three white dots on a transparent square when the named image
 * is not available.
 */
#include "messages/MoreItemPicture.h"

#include "platform/ImageNamed.h"

#include <QPainter>

QPixmap MoreItemPicture::pixmap()
{
    QPixmap named = imageNamed(QStringLiteral("Notification_more"));
    if (!named.isNull()) {
        return named;
    }
    QPixmap pixmap(24, 24);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    for (int i = 0; i < 3; ++i) {
        // Centres fall at x 5, 12 and 19, symmetric within the 24 pixel square.
        p.drawEllipse(QPointF(5 + i * 7, 12), 2.5, 2.5);
    }
    return pixmap;
}
