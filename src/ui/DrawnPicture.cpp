/*
 * Doubles the pixels and sets a ratio of 2, so the callback draws in point coordinates.
 */
#include "ui/DrawnPicture.h"

#include <QPainter>

QPixmap DrawnPicture::make(QSize size, const std::function<void(QPainter& painter)>& draw)
{
    QPixmap pixmap(size * 2);
    pixmap.setDevicePixelRatio(2);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    draw(p);
    return pixmap;
}
