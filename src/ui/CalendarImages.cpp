/*
 * Looks a calendar picture up among the shipped ones first and paints one only when that lookup
 * gives a null pixmap. The name then picks the shape: an arrow for the month buttons, a disc for
 * marks and selections. A shipped picture comes back as it is, since side applies only to painted
 * ones.
 */
#include "ui/CalendarImages.h"

#include "platform/ImageNamed.h"
#include "ui/Theme.h"

#include <QPainter>
#include <QPainterPath>

namespace calendarimages
{

QColor accent()
{
    return QColor(43, 173, 195);
}

namespace
{

// An invalid colour leaves that part out, so QColor() as fill gives a bare ring. The inset of 1
// keeps the 1.5 wide ring, which reaches 0.75 beyond the ellipse, inside the pixmap.
QPixmap disc(int side, const QColor& fill, const QColor& ring)
{
    QPixmap pm(side, side);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(ring.isValid() ? QPen(ring, 1.5) : Qt::NoPen);
    p.setBrush(fill.isValid() ? QBrush(fill) : Qt::NoBrush);
    p.drawEllipse(QRectF(1, 1, side - 2, side - 2));
    return pm;
}

QPixmap arrow(int side, bool left)
{
    QPixmap pm(side, side);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::darkGray, 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    const qreal a = side * 0.3;
    const qreal b = side * 0.7;
    QPainterPath path;
    // With side 30 the left arrow runs (21, 6), (9, 15), (21, 24); the right one swaps 21 and 9.
    path.moveTo(left ? b : a, side * 0.2);
    path.lineTo(left ? a : b, side * 0.5);
    path.lineTo(left ? b : a, side * 0.8);
    p.drawPath(path);
    return pm;
}

} // namespace

QPixmap image(const QString& name, int side)
{
    const QPixmap shipped = imageNamed(name);
    if (!shipped.isNull()) {
        return shipped;
    }
    if (name == QLatin1String("left_gg") || name == QLatin1String("lastMonthBg")) {
        return arrow(side, true);
    }
    if (name == QLatin1String("calendar_right__gg") || name == QLatin1String("nextMonthBg")) {
        return arrow(side, false);
    }
    if (name == QLatin1String("choose_on_line_gg")) {
        return disc(side, QColor(), accent());
    }
    if (name == QLatin1String("choose_on_gg")) {
        return disc(side, QColor(246, 137, 40), QColor());
    }
    if (name == QLatin1String("selected_bg")) {
        return disc(side, QColor(200, 236, 242), accent());
    }
    if (name == QLatin1String("wating")) {
        return disc(side, Theme::kSeparator, QColor());
    }
    // "header", "choose_on" and anything else: the filled accent disc.
    return disc(side, accent(), QColor());
}

} // namespace calendarimages
