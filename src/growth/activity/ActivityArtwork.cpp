/*
 * Paints the activity pictures with QPainter on each call and sets up the plain-text labels.
 * loading and defaultPicture both start from plate, a filled image with centred text, and
 * defaultPicture then draws its scene over it. Those two follow the size asked for, while
 * defaultHead and titleMark have fixed sizes with coordinates in pixels.
 */
#include "growth/activity/ActivityArtwork.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>

namespace ActivityArtwork
{

namespace
{

QImage plate(const QSize& size, const QColor& fill, const QString& text)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(fill);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QColor(255, 255, 255, 230));
    QFont font = p.font();
    // A sixth of the height, but at least 12 pixels to stay readable: a height of 180 gives 30,
    // and 60 gives 12 instead of 10.
    font.setPixelSize(std::max(12, size.height() / 6));
    p.setFont(font);
    p.drawText(QRect(QPoint(0, 0), size), Qt::AlignCenter, text);
    return image;
}

} // namespace

QImage loading(const QSize& size)
{
    return plate(size, QColor(226, 230, 233), QStringLiteral("…"));
}

QImage defaultPicture(const QSize& size)
{
    QImage image = plate(size, QColor(155, 214, 222), QString());
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // A flag on a hill: the sign of an activity.
    const int w = size.width();
    const int h = size.height();
    p.setBrush(QColor(110, 190, 150));
    p.setPen(Qt::NoPen);
    // The centre lies below the image, so only the top of the ellipse shows as a hill. At height
    // 180 the centre is at 225 and the radius 108, which puts the top at 117, above the pole's
    // foot at 122.4, so the pole stands in the hill.
    p.drawEllipse(QPointF(w * 0.5, h * 1.25), w * 0.6, h * 0.6);
    p.setPen(QPen(Qt::white, 3));
    p.drawLine(QPointF(w * 0.5, h * 0.68), QPointF(w * 0.5, h * 0.2));
    p.setPen(Qt::NoPen);
    p.setBrush(accent().darker(115));
    QPainterPath flag;
    flag.moveTo(w * 0.5, h * 0.2);
    // The tip's reach comes from the height, not the width, so the flag keeps its proportions in a
    // wide or narrow picture.
    flag.lineTo(w * 0.5 + h * 0.28, h * 0.28);
    flag.lineTo(w * 0.5, h * 0.36);
    p.drawPath(flag);
    return image;
}

QImage defaultHead()
{
    QImage image(60, 60, QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(210, 222, 228));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(30, 24), 11, 11);
    // The shoulders span 40 to 76 vertically, so the lower edge of the 60-pixel image cuts them
    // off.
    p.drawEllipse(QPointF(30, 58), 21, 18);
    return image;
}

QLabel* label(QWidget* parent, const QString& name, int pixelSize, const QColor& colour)
{
    auto* l = new QLabel(parent);
    styleLabel(l, name, pixelSize, colour);
    return l;
}

void styleLabel(QLabel* label, const QString& name, int pixelSize, const QColor& colour)
{
    label->setObjectName(name);
    // QLabel would otherwise guess the format and could render tags in a text as markup.
    label->setTextFormat(Qt::PlainText);
    QFont font = label->font();
    font.setPixelSize(pixelSize);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
}

QPixmap titleMark()
{
    QPixmap pixmap(42, 42);
    // A new pixmap's content is undefined, so it is cleared before the mark is drawn.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(accent());
    p.drawRoundedRect(QRectF(2, 2, 38, 38), 9, 9);
    p.setBrush(Qt::white);
    QPainterPath horn;
    horn.moveTo(11, 16);
    horn.lineTo(18, 16);
    horn.lineTo(29, 9);
    horn.lineTo(29, 33);
    horn.lineTo(18, 26);
    horn.lineTo(11, 26);
    horn.closeSubpath();
    p.drawPath(horn);
    return pixmap;
}

} // namespace ActivityArtwork
