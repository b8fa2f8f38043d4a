/*
 * Paints one picture into a rectangle worked out afresh at each paint from the widget's size and
 * the content mode. The setters store their value and request a repaint, and setImage also
 * announces the new picture and its size hint. A flip is a 0 to 1 animation whose ticks only
 * request repaints; paintEvent turns its current value into a horizontal squeeze.
 */
#include "platform/ImageView.h"

#include "platform/WebImageLoading.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

ImageView::ImageView(QWidget* parent) : QWidget(parent)
{
    m_flip.setStartValue(0.0);
    m_flip.setEndValue(1.0);
    connect(&m_flip, &QVariantAnimation::valueChanged, this, [this] { update(); });
}

ImageView::ImageView(const QImage& image, QWidget* parent) : ImageView(parent)
{
    m_image = image;
    if (!image.isNull()) {
        resize(image.deviceIndependentSize().toSize());
    }
}

void ImageView::setImage(const QImage& image)
{
    WebImageLoading::voidPending(this);
    m_flip.stop();
    m_image = image;
    updateGeometry();
    update();
    emit imageChanged();
}

void ImageView::setImageWithFlipFromRight(const QImage& image, int ms)
{
    // setImage stops a running flip, so it has to come before start; the duration is kept at 1 ms
    // or more.
    setImage(image);
    m_flip.setDuration(std::max(1, ms));
    m_flip.start();
}

bool ImageView::isTransitioning() const
{
    return m_flip.state() == QAbstractAnimation::Running;
}

void ImageView::setContentMode(ContentMode mode)
{
    m_contentMode = mode;
    update();
}

void ImageView::setCornerRadius(qreal radius)
{
    m_cornerRadius = radius;
    update();
}

QSize ImageView::sizeHint() const
{
    return m_image.isNull() ? QSize(0, 0) : m_image.deviceIndependentSize().toSize();
}

// Sizes are in device independent units. A 200x100 picture in a 100x100 view becomes 100x50 at y
// 25 with AspectFit, and 200x100 at x -50 with AspectFill, the sides falling outside.
QRectF ImageView::targetRect() const
{
    const QRectF bounds = rect();
    const QSizeF picture = m_image.deviceIndependentSize();
    if (picture.isEmpty()) {
        return bounds;
    }
    QSizeF size = picture;
    switch (m_contentMode) {
    case ContentMode::ScaleToFill:
        return bounds;
    case ContentMode::AspectFit:
        size = picture.scaled(bounds.size(), Qt::KeepAspectRatio);
        break;
    case ContentMode::AspectFill:
        size = picture.scaled(bounds.size(), Qt::KeepAspectRatioByExpanding);
        break;
    case ContentMode::Center:
        break;
    }
    return QRectF(bounds.center().x() - size.width() / 2, bounds.center().y() - size.height() / 2,
                  size.width(), size.height());
}

void ImageView::paintEvent(QPaintEvent*)
{
    if (m_image.isNull()) {
        return;
    }
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setRenderHint(QPainter::Antialiasing);
    if (m_cornerRadius > 0) {
        QPainterPath clip;
        clip.addRoundedRect(QRectF(rect()), m_cornerRadius, m_cornerRadius);
        p.setClipPath(clip);
    } else if (m_contentMode == ContentMode::AspectFill || m_contentMode == ContentMode::Center) {
        p.setClipRect(rect());
    }
    if (isTransitioning()) {
        // The new picture turns in about the vertical axis, its far edge coming from the right.
        const qreal t = m_flip.currentValue().toReal();
        // The width grows as a quarter cosine: at t 0 the 0.02 floor applies, at 0.5 it is about
        // 0.71, at 1 it is full. The floor keeps the scale from reaching zero.
        const qreal scale = std::max(0.02, std::abs(std::cos((1.0 - t) * M_PI / 2)));
        // The two translations make the scaling work about the vertical middle line instead of the
        // left edge.
        p.translate(width() / 2.0, 0);
        p.scale(scale, 1.0);
        p.translate(-width() / 2.0, 0);
    }
    p.drawImage(targetRect(), m_image);
}
