/*
 * Draws a picture as a 3 x 3 grid of pieces, so that corners keep their size while edges and
 * middle stretch to fill the target. The NinePatchPicture functions load a named picture and set
 * its cap insets, from ratios or from given points; ResizableImage::draw then cuts the source and
 * target along those insets.
 */
#include "ui/NinePatchPicture.h"

#include "platform/ImageNamed.h"

#include <QPainter>

void ResizableImage::draw(QPainter& painter, const QRect& target) const
{
    if (pixmap.isNull()) {
        return;
    }
    // The insets are in points but drawPixmap takes the source in pixels, so the source cuts are
    // scaled by this ratio.
    const qreal dpr = pixmap.devicePixelRatio();
    const QSize size = pixmap.deviceIndependentSize().toSize();
    const int l = capInsets.left(), t = capInsets.top(), r = capInsets.right(),
              b = capInsets.bottom();
    const int xs[] = {0, l, size.width() - r, size.width()};
    const int ys[] = {0, t, size.height() - b, size.height()};
    // QRect::right() is the last column inside the rectangle, so 1 is added to get the outer edge.
    const int xd[] = {target.left(), target.left() + l, target.right() + 1 - r, target.right() + 1};
    const int yd[] = {target.top(), target.top() + t, target.bottom() + 1 - b, target.bottom() + 1};
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            const QRect source(
                QPoint(qRound(xs[col] * dpr), qRound(ys[row] * dpr)),
                QPoint(qRound(xs[col + 1] * dpr) - 1, qRound(ys[row + 1] * dpr) - 1));
            const QRect dest(QPoint(xd[col], yd[row]), QPoint(xd[col + 1] - 1, yd[row + 1] - 1));
            // A zero inset, or a target too small for its caps, gives an empty piece, which is
            // skipped.
            if (source.isValid() && dest.isValid()) {
                painter.drawPixmap(dest, pixmap, source);
            }
        }
    }
}

ResizableImage NinePatchPicture::imageStrechWithImage(const QString& name, float leftRatio,
                                                      float topRatio)
{
    ResizableImage image;
    image.pixmap = imageNamed(name);
    const QSizeF size = image.pixmap.deviceIndependentSize();
    // For a width of 31 and a ratio of 0.5 the left cap is 15 and the right cap 31 - 15 - 1 = 15.
    const int left = int(leftRatio * size.width());
    const int top = int(topRatio * size.height());
    // The right and bottom caps leave one point to stretch, as a stretchable picture does.
    image.capInsets = QMargins(left, top, std::max(0, int(size.width()) - left - 1),
                               std::max(0, int(size.height()) - top - 1));
    return image;
}

ResizableImage NinePatchPicture::imageResizableWithImage(const QString& name, float top, float left,
                                                         float buttom, float right)
{
    ResizableImage image;
    image.pixmap = imageNamed(name);
    // QMargins takes left, top, right, bottom, unlike this function's own order.
    image.capInsets = QMargins(int(left), int(top), int(right), int(buttom));
    return image;
}

ResizableImage NinePatchPicture::resizeImage(const QString& name)
{
    return imageStrechWithImage(name, 0.5f, 0.5f);
}
