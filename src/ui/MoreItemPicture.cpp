/*
 * Supplies the named picture when it loads and otherwise paints a substitute, so the caller gets a
 * picture either way.
 */
#include "ui/MoreItemPicture.h"

#include "platform/ImageNamed.h"

#include <QPainter>

namespace
{
// Three white dots across a 24-point square.
QPixmap drawnDots()
{
    QPixmap dots(24, 24);
    dots.fill(Qt::transparent);
    QPainter painter(&dots);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    for (int i = 0; i < 3; ++i) {
        // The centres fall at x = 5, 12 and 19, which leaves equal margins on both sides of the
        // 24-point square.
        painter.drawEllipse(QPointF(5 + i * 7, 12), 2.5, 2.5);
    }
    return dots;
}
} // namespace

QPixmap MoreItemPicture::pixmap()
{
    const QPixmap named = imageNamed(QStringLiteral("Notification_more"));
    return named.isNull() ? drawnDots() : named;
}
