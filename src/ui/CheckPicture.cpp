/*
 * Returns the shipped picture for a name or paints a check box in its place. The on flag matters
 * only for the painted box; for a shipped picture the name alone decides the state.
 */
#include "ui/CheckPicture.h"

#include "platform/ImageNamed.h"
#include "ui/Theme.h"

#include <QPainter>
#include <QPainterPath>

QPixmap CheckPicture::named(const QString& name, bool on, int side)
{
    const QPixmap shipped = imageNamed(name);
    if (!shipped.isNull()) {
        return shipped;
    }
    QPixmap pixmap(side, side);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box(1, 1, side - 2, side - 2);
    if (on) {
        p.setPen(Qt::NoPen);
        p.setBrush(Theme::kBrand);
        p.drawRoundedRect(box, 3, 3);
        // The tick scales with the box: side 18 gives a pen 2.25 wide through about (4.5, 9.4),
        // (7.7, 12.6) and (13.7, 5.8).
        QPen tick(Qt::white, side / 8.0);
        tick.setCapStyle(Qt::RoundCap);
        p.setPen(tick);
        QPainterPath path;
        path.moveTo(side * 0.25, side * 0.52);
        path.lineTo(side * 0.43, side * 0.70);
        path.lineTo(side * 0.76, side * 0.32);
        p.setBrush(Qt::NoBrush);
        p.drawPath(path);
    } else {
        p.setPen(QPen(Theme::kTextTertiary, 1.2));
        p.setBrush(Qt::white);
        p.drawRoundedRect(box, 3, 3);
    }
    return pixmap;
}
