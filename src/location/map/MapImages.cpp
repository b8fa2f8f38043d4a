/*
 * Keeps the map's pictures by name, as images and as PNG data addresses. The built-in ones are
 * painted in code at the first lookup, and registerImage adds to the same table or replaces an
 * entry. Data addresses are encoded on first request and kept in a second table, from which
 * registerImage drops the stale entry. Neither table has a lock, so calls belong on one thread.
 */
#include "location/map/MapImages.h"

#include <QBuffer>
#include <QHash>
#include <QPainter>
#include <QPainterPath>

namespace
{
QImage blank(int w, int h)
{
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so it has to be cleared before something is painted
    // that leaves parts uncovered.
    image.fill(Qt::transparent);
    return image;
}

// A drop-shaped position mark with a white dot, its tip at the bottom centre.
QImage positionPoint(const QColor& color)
{
    QImage image = blank(28, 36);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath drop;
    drop.moveTo(14, 35);
    drop.cubicTo(14, 35, 2, 21, 2, 13);
    // Sweeps clockwise over the top from (2, 13) to (26, 13). The circle's centre is (14, 13),
    // where the white dot goes.
    drop.arcTo(QRectF(2, 1, 24, 24), 180, -180);
    drop.cubicTo(26, 21, 14, 35, 14, 35);
    p.setPen(QPen(Qt::white, 2));
    p.setBrush(color);
    p.drawPath(drop);
    p.setBrush(Qt::white);
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(14, 13), 4.5, 4.5);
    return image;
}

QImage arrow()
{
    QImage image = blank(27, 27);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QPolygonF head;
    // Points straight up when not turned; the third point, at (13.5, 18), makes the notch in its
    // tail.
    head << QPointF(13.5, 2) << QPointF(23, 24) << QPointF(13.5, 18) << QPointF(4, 24);
    p.setPen(QPen(Qt::white, 1.5));
    p.setBrush(QColor(30, 136, 229));
    p.drawPolygon(head);
    return image;
}

QImage school()
{
    QImage image = blank(40, 40);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(120, 40, 20), 1.5));
    p.setBrush(QColor(214, 84, 52));
    p.drawRect(QRectF(8, 16, 24, 18));
    QPolygonF roof;
    roof << QPointF(4, 17) << QPointF(20, 5) << QPointF(36, 17);
    p.drawPolygon(roof);
    p.setBrush(Qt::white);
    // The door is painted after the wall it stands in, which would cover it otherwise.
    p.drawRect(QRectF(17, 24, 6, 10));
    p.drawLine(QPointF(20, 5), QPointF(20, 0));
    p.setBrush(QColor(220, 30, 30));
    p.drawRect(QRectF(20, 0, 7, 4));
    return image;
}

QImage pin()
{
    QImage image = blank(24, 40);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(90, 90, 90), 2));
    // The needle comes first: the head reaches down to y 21 and covers its upper end at y 20.
    p.drawLine(QPointF(12, 20), QPointF(12, 39));
    p.setBrush(QColor(229, 57, 53));
    p.setPen(QPen(Qt::white, 1.5));
    p.drawEllipse(QPointF(12, 11), 10, 10);
    return image;
}

QHash<QString, QImage>& registry()
{
    // Filled once, at the first call. The reference is not const because registerImage writes into
    // the same table.
    static QHash<QString, QImage> images = [] {
        QHash<QString, QImage> drawn;
        drawn.insert(QStringLiteral("Map_location_position_point"),
                     positionPoint(QColor(47, 186, 204)));
        drawn.insert(QStringLiteral("Map_location_position_point_selected"),
                     positionPoint(QColor(255, 112, 67)));
        drawn.insert(QStringLiteral("Map_location_arrow"), arrow());
        drawn.insert(QStringLiteral("Map_location_school"), school());
        drawn.insert(QStringLiteral("Map_pin"), pin());
        return drawn;
    }();
    return images;
}

QHash<QString, QByteArray>& urls()
{
    static QHash<QString, QByteArray> cache;
    return cache;
}
} // namespace

QImage MapImages::image(const QString& name)
{
    const QHash<QString, QImage>& images = registry();
    const auto it = images.constFind(name);
    // An unknown name gets the ordinary position mark, so a marker is drawn in any case.
    return it != images.constEnd() ? *it
                                   : images.value(QStringLiteral("Map_location_position_point"));
}

void MapImages::registerImage(const QString& name, const QImage& image)
{
    registry().insert(name, image);
    // Without this dataUrl would go on returning the address of the picture just replaced.
    urls().remove(name);
}

QByteArray MapImages::dataUrl(const QString& name)
{
    auto it = urls().constFind(name);
    if (it != urls().constEnd()) {
        return *it;
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    // Goes through image, so an unknown name is encoded as the position mark and cached under that
    // name until registerImage supplies its own picture.
    image(name).save(&buffer, "PNG");
    const QByteArray url = "data:image/png;base64," + png.toBase64();
    urls().insert(name, url);
    return url;
}
