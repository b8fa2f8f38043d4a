/*
 * Supplies three small icons, each from a shipped picture if there is one and otherwise painted on
 * the spot. Each function passes its picture name, its size and a painting routine to one shared
 * helper, which makes the choice.
 */
#include "study/StudyPictures.h"

#include "platform/ImageNamed.h"
#include "ui/DrawnPicture.h"
#include "ui/Theme.h"

#include <QPainter>
#include <QPainterPath>

namespace
{
// The painting routine is used only when no picture is found under the name, so a shipped picture
// keeps its own size and size applies to the drawn one alone.
QPixmap namedOr(const QString& name, QSize size, const std::function<void(QPainter&)>& draw)
{
    const QPixmap named = imageNamed(name);
    return named.isNull() ? DrawnPicture::make(size, draw) : named;
}
} // namespace

namespace StudyPictures
{
QPixmap refresh()
{
    return namedOr(QStringLiteral("TimeTable_refresh"), {22, 22}, [](QPainter& p) {
        p.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        // Three quarters of a circle, open at the top right, with the arrow head there.
        p.drawArc(QRectF(4, 4, 14, 14), 60 * 16, 290 * 16);
        QPainterPath head;
        head.moveTo(19.5, 2.5);
        head.lineTo(19.5, 9.0);
        head.lineTo(13.0, 9.0);
        head.closeSubpath();
        // Without this the 2 px round pen would also outline the head and make it thicker.
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawPath(head);
    });
}

QPixmap trendChart()
{
    return namedOr(QStringLiteral("GradeDetail_chart-icon"), {22, 22}, [](QPainter& p) {
        const QColor link(47, 186, 204);
        p.setPen(QPen(link, 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolyline(QPolygonF({{3, 3}, {3, 19}, {19, 19}}));
        p.setPen(QPen(link, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolyline(QPolygonF({{6, 15}, {10, 10}, {13, 13}, {18, 6}}));
        p.setPen(Qt::NoPen);
        p.setBrush(link);
        // The dot sits on the last point of the line, (18, 6).
        p.drawEllipse(QPointF(18, 6), 1.8, 1.8);
    });
}

QPixmap voice()
{
    return namedOr(QStringLiteral("voice"), {20, 20}, [](QPainter& p) {
        const QColor brand = Theme::kBrand;
        p.setPen(Qt::NoPen);
        p.setBrush(brand);
        p.drawPolygon(QPolygonF({{2, 7.5}, {6, 7.5}, {10.5, 3}, {10.5, 17}, {6, 12.5}, {2, 12.5}}));
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(brand, 1.6, Qt::SolidLine, Qt::RoundCap));
        // Qt counts arc angles in sixteenths of a degree from three o'clock, so both waves run
        // from -55 to 55 degrees, facing away from the speaker.
        p.drawArc(QRectF(8, 6, 8, 8), -55 * 16, 110 * 16);
        p.drawArc(QRectF(6, 3, 13, 14), -55 * 16, 110 * 16);
    });
}
} // namespace StudyPictures
