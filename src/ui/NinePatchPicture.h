#pragma once
// Stretchable pictures: a named picture with cap insets that stay unscaled while the middle
// stretches (nine-patch drawing).
#include <QMargins>
#include <QPixmap>

class QPainter;

struct ResizableImage {
    QPixmap pixmap;
    QMargins capInsets; // left, top, right, bottom in the picture's points

    bool isNull() const { return pixmap.isNull(); }
    void draw(QPainter& painter, const QRect& target) const;
};

class NinePatchPicture
{
public:
    // Left cap = whole part of leftRatio × width, top cap = whole part of topRatio × height.
    static ResizableImage imageStrechWithImage(const QString& name, float leftRatio,
                                               float topRatio);
    static ResizableImage imageResizableWithImage(const QString& name, float top, float left,
                                                  float buttom, float right);
    static ResizableImage resizeImage(const QString& name);
};
