#include "growth/record/GrowthPictures.h"

#include "platform/ImageNamed.h"
#include "ui/CheckPicture.h"
#include "ui/Theme.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>

namespace
{

const QColor kAccent(47, 186, 204);

QPixmap canvas(const QSize& size)
{
    QPixmap pixmap(size);
    // A new QPixmap holds undefined pixels, so it must be cleared before shapes are painted that
    // leave parts uncovered.
    pixmap.fill(Qt::transparent);
    return pixmap;
}

QPixmap heart(const QSize& size, bool filled)
{
    QPixmap pixmap = canvas(size);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal w = size.width(), h = size.height();
    QPainterPath path;
    // The outline runs from the bottom tip up the left side to the notch, then back down a
    // mirrored right side. The control points at -0.1 w and 1.1 w lie outside the canvas, but the
    // curve does not: halfway along the left side x is about 0.16 w.
    path.moveTo(w / 2, h * 0.85);
    path.cubicTo(w * -0.1, h * 0.45, w * 0.2, h * 0.0, w / 2, h * 0.3);
    path.cubicTo(w * 0.8, h * 0.0, w * 1.1, h * 0.45, w / 2, h * 0.85);
    p.setPen(QPen(filled ? QColor(235, 87, 87) : kAccent, 1.5));
    p.setBrush(filled ? QColor(235, 87, 87) : Qt::transparent);
    p.drawPath(path);
    return pixmap;
}

QPixmap bubble(const QSize& size)
{
    QPixmap pixmap = canvas(size);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal w = size.width(), h = size.height();
    p.setPen(QPen(kAccent, 1.5));
    // The inset of 1 keeps the 1.5-wide pen, which is centred on the edge, inside the canvas.
    p.drawRoundedRect(QRectF(1, 1, w - 2, h * 0.7), 3, 3);
    p.drawLine(QPointF(w * 0.3, h * 0.7 + 1), QPointF(w * 0.25, h - 1));
    return pixmap;
}

QPixmap captioned(const QSize& size, const QString& caption, const QColor& colour)
{
    QPixmap pixmap = canvas(size);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    // A radius of half the height rounds the ends into a pill.
    p.drawRoundedRect(QRectF(0, 0, size.width(), size.height()), size.height() / 2.0,
                      size.height() / 2.0);
    QFont font = p.font();
    // The font follows the height alone: 30 gives 13 pixels, and 16 would give 7 but is held at 9.
    // The caption is not shrunk to the width, so a narrow size cuts off a long one.
    font.setPixelSize(qMax(9, int(size.height() * 0.45)));
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(pixmap.rect(), Qt::AlignCenter, caption);
    return pixmap;
}

QPixmap more(const QSize& size)
{
    QPixmap pixmap = canvas(size);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(220, 220, 220));
    p.drawEllipse(pixmap.rect());
    p.setBrush(QColor(120, 120, 120));
    // The dots' centres are 4 r apart, so the three span 10 of the 14 r across. At a width of 42,
    // r is 3 and the centres are at 9, 21 and 33.
    const qreal r = size.width() / 14.0;
    for (int i = -1; i <= 1; ++i) {
        p.drawEllipse(QPointF(size.width() / 2.0 + i * 4 * r, size.height() / 2.0), r, r);
    }
    return pixmap;
}

QPixmap classTile(const QSize& size)
{
    QPixmap pixmap = canvas(size);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal w = size.width(), h = size.height();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(224, 242, 246));
    p.drawRoundedRect(QRectF(0, h * 0.25, w, h * 0.75), 4, 4);
    p.setBrush(kAccent);
    QPainterPath roof;
    // The roof's base at 0.3 h overlaps the wall, which starts at 0.25 h, so no gap shows between
    // them. Filling closes the open path by itself.
    roof.moveTo(w * 0.05, h * 0.3);
    roof.lineTo(w / 2, 0);
    roof.lineTo(w * 0.95, h * 0.3);
    p.drawPath(roof);
    p.drawRect(QRectF(w * 0.4, h * 0.6, w * 0.2, h * 0.4));
    return pixmap;
}

QPixmap arrow(const QSize& size)
{
    QPixmap pixmap = canvas(size);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(160, 160, 160), 2));
    p.drawLine(QPointF(size.width() * 0.3, 2), QPointF(size.width() * 0.7, size.height() / 2.0));
    p.drawLine(QPointF(size.width() * 0.7, size.height() / 2.0),
               QPointF(size.width() * 0.3, size.height() - 2));
    return pixmap;
}

QPixmap camera(const QSize& size)
{
    QPixmap pixmap = canvas(size);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal w = size.width(), h = size.height();
    p.setPen(QPen(kAccent, 2));
    p.drawRoundedRect(QRectF(1, h * 0.2, w - 2, h * 0.78), 3, 3);
    // Both radii come from the height, so the lens stays round whatever the width.
    p.drawEllipse(QPointF(w / 2, h * 0.58), h * 0.22, h * 0.22);
    p.drawLine(QPointF(w * 0.35, h * 0.2), QPointF(w * 0.42, 1));
    p.drawLine(QPointF(w * 0.42, 1), QPointF(w * 0.58, 1));
    p.drawLine(QPointF(w * 0.58, 1), QPointF(w * 0.65, h * 0.2));
    return pixmap;
}

QPixmap plate(const QSize& size, const QColor& colour)
{
    QPixmap pixmap = canvas(size);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawRoundedRect(QRectF(0, 0, size.width(), size.height()), 4, 4);
    return pixmap;
}

} // namespace

QPixmap GrowthPictures::named(const QString& name, const QSize& size)
{
    const QPixmap shipped = imageNamed(name);
    if (!shipped.isNull()) {
        // An empty size means the image's natural size; any other is met exactly, even if that
        // stretches the image.
        return size.isEmpty()
                   ? shipped
                   : shipped.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    // A painted picture has no natural size, so without one the result is a null pixmap.
    if (size.isEmpty()) {
        return {};
    }
    static const QHash<QString, QString> captions{
        {QStringLiteral("GrowthProcess_mypublish_new"), QStringLiteral("我发布的")},
        {QStringLiteral("GrowthProcess_choosetagert_new"), QStringLiteral("选择对象")},
        {QStringLiteral("aboutmychild"), QStringLiteral("关于我的孩子")},
        {QStringLiteral("teacherpublish"), QStringLiteral("老师发布的")},
        {QStringLiteral("GrowthProcess_delete"), QStringLiteral("删除")}};
    if (captions.contains(name)) {
        const QColor colour =
            name == QLatin1String("GrowthProcess_delete") ? QColor(200, 200, 200) : kAccent;
        return captioned(size, captions.value(name), colour);
    }
    if (name == QLatin1String("GrowthProcess_good")) {
        return heart(size, false);
    }
    if (name == QLatin1String("growthProcess_cancel")) {
        return heart(size, true);
    }
    if (name == QLatin1String("GrowthProcess_charge")) {
        return bubble(size);
    }
    if (name == QLatin1String("process_more")) {
        return more(size);
    }
    if (name == QLatin1String("GrowthProcess_class")) {
        return classTile(size);
    }
    if (name == QLatin1String("arrow_right")) {
        return arrow(size);
    }
    if (name == QLatin1String("camera")) {
        return camera(size);
    }
    if (name.startsWith(QLatin1String("GrowthProcess_checkbox"))) {
        // The ending of the name alone decides the state: "GrowthProcess_checkbox-off" passes
        // false. The shorter side is used so that the box fits a size that is not square.
        return CheckPicture::named(QStringLiteral("checkbox-on"),
                                   name.endsWith(QLatin1String("-on")),
                                   qMin(size.width(), size.height()));
    }
    if (name == QLatin1String("GrowthProcess_monthbg")) {
        return plate(size, kAccent);
    }
    // Any name not matched above ends here, so a mistyped name shows as a blank white plate and
    // not as an error.
    return plate(size, Qt::white);
}

QImage GrowthPictures::defaultHead(int side)
{
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(224, 242, 246));
    p.drawEllipse(image.rect());
    p.setBrush(Theme::kBrand);
    const qreal d = side;
    p.drawEllipse(QPointF(d / 2, d * 0.38), d * 0.18, d * 0.18);
    QPainterPath body;
    // The shoulders are an ellipse that runs past the lower edge: for a side of 100 it spans y 62
    // to 122. Intersecting it with the full circle trims it to the disc's rim.
    body.addEllipse(QRectF(d * 0.2, d * 0.62, d * 0.6, d * 0.6));
    QPainterPath circle;
    circle.addEllipse(QRectF(0, 0, d, d));
    p.drawPath(body.intersected(circle));
    return image;
}

QImage GrowthPictures::picturePlaceholder(int side)
{
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(235, 235, 235));
    return image;
}
