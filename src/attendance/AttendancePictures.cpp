/*
 * Supplies pixmaps by image name and paints a substitute with QPainter when the lookup returns a
 * null pixmap. Both public functions pass their shape as a lambda to one shared helper.
 */
#include "attendance/AttendancePictures.h"

#include "platform/ImageNamed.h"
#include "ui/UiPictures.h"

#include <QPainter>
#include <functional>

namespace
{
// The size and draw arguments matter only for the substitute: a found image is returned in its own
// dimensions, which can differ from size.
QPixmap namedOrDrawn(const QString& name, QSize size, const std::function<void(QPainter&)>& draw)
{
    const QPixmap image = imageNamed(name);
    if (!image.isNull()) {
        return image;
    }
    QPixmap pixmap(size);
    // A new QPixmap starts with undefined pixels, so it is cleared before the antialiased edges
    // are blended in.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    draw(p);
    return pixmap;
}
} // namespace

QPixmap AttendancePictures::checkBox(bool selected)
{
    return namedOrDrawn(selected ? QStringLiteral("checkbox-on") : QStringLiteral("checkbox-off"),
                        {18, 18}, [selected](QPainter& p) {
                            const QColor blue(54, 150, 240);
                            p.setPen(QPen(selected ? blue : QColor(180, 180, 180), 1.5));
                            p.setBrush(selected ? QBrush(blue) : QBrush(Qt::white));
                            // The 1.5 wide pen is centred on the outline, so its outer edge
                            // reaches 16.5 + 0.75 = 17.25 and stays inside the 18 pixels.
                            p.drawRoundedRect(QRectF(1.5, 1.5, 15, 15), 3, 3);
                            if (selected) {
                                p.setPen(QPen(Qt::white, 2));
                                p.drawPolyline(QPolygonF({{5, 9}, {8, 12}, {13, 6}}));
                            }
                        });
}

QPixmap AttendancePictures::next()
{
    return namedOrDrawn(QStringLiteral("next"), {10, 22}, [](QPainter& p) {
        p.setPen(QPen(QColor(160, 160, 160), 2));
        p.drawPolyline(QPolygonF({{2, 4}, {8, 11}, {2, 18}}));
    });
}
