/*
 * Keeps an unscaled size, a scale, an offset and an origin, and derives the geometry of the zoomed
 * view and its children from them in layoutZoomView(). Setters that change the placement store
 * their value and lay out again. Changes of scale, direct or from an animation frame, pass through
 * applyScale(), which also corrects the offset and calls didZoom.
 */
#include "ui/ZoomScrollView.h"

#include "platform/ViewController.h"

#include <QVariant>
#include <algorithm>

namespace
{
// Name of the dynamic property that holds a child's unscaled frame; layout leaves children without
// it alone.
const char* const kBaseFrame = "zoomBaseFrame";
}

ZoomScrollView::ZoomScrollView(QWidget* parent) : QWidget(parent)
{
    m_zoomAnimation.setDuration(250);
    m_zoomAnimation.setEasingCurve(QEasingCurve::InOutQuad);
    connect(&m_zoomAnimation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { applyScale(value.toReal()); });
}

void ZoomScrollView::setZoomView(QWidget* view)
{
    m_zoomView = view;
    if (view) {
        view->setParent(this);
        view->show();
    }
    layoutZoomView();
}

void ZoomScrollView::setZoomViewBounds(const QSizeF& size)
{
    m_baseSize = size;
    // A smaller size can leave the old offset beyond the end of the content.
    m_offset = clamped(m_offset);
    layoutZoomView();
}

void ZoomScrollView::setZoomViewOrigin(const QPointF& origin)
{
    m_origin = origin;
    layoutZoomView();
}

void ZoomScrollView::setZoomedChildFrame(QWidget* child, const QRectF& frame)
{
    if (!child) {
        return;
    }
    child->setProperty(kBaseFrame, frame);
    layoutZoomView();
}

QRectF ZoomScrollView::zoomedChildFrame(QWidget* child) const
{
    return child ? child->property(kBaseFrame).toRectF() : QRectF();
}

void ZoomScrollView::setZoomScale(qreal scale, bool animated)
{
    // The upper limit is raised to the minimum when it lies below it, because std::clamp needs
    // ordered bounds.
    scale = std::clamp(scale, m_minScale, std::max(m_minScale, m_maxScale));
    // Stopped first, or the next frame of a running animation would overwrite the new scale.
    m_zoomAnimation.stop();
    if (animated && ViewController::areAnimationsEnabled() && !qFuzzyCompare(scale, m_scale)) {
        m_zoomAnimation.setStartValue(m_scale);
        m_zoomAnimation.setEndValue(scale);
        m_zoomAnimation.start();
        return;
    }
    applyScale(scale);
}

void ZoomScrollView::applyScale(qreal scale)
{
    const qreal old = m_scale;
    m_scale = scale;
    // Keep the point under the centre of the view where it was.
    const QPointF centre(width() / 2.0, height() / 2.0);
    if (old > 0) {
        // In a view 200 wide with content 200 wide, going from scale 1 to 2 at offset 0 gives (0 +
        // 100) * 2 - 100 = 100, the middle of the new range 0 to 200. m_scale must already be the
        // new one, as clamped() measures the content with it.
        m_offset = clamped((m_offset + centre) * (scale / old) - centre);
    }
    layoutZoomView();
    if (didZoom) {
        didZoom();
    }
}

void ZoomScrollView::setContentOffset(const QPointF& offset)
{
    m_offset = clamped(offset);
    layoutZoomView();
}

bool ZoomScrollView::canPan() const
{
    const QSizeF content = contentSize();
    // Half a pixel of slack keeps a fitted size with a rounding error from counting as larger than
    // the view.
    return content.width() > width() + 0.5 || content.height() > height() + 0.5;
}

QPointF ZoomScrollView::clamped(const QPointF& offset) const
{
    const QSizeF content = contentSize();
    // Content smaller than the view has the range 0 to 0, so its offset is always 0.
    const qreal maxX = std::max(0.0, content.width() - width());
    const qreal maxY = std::max(0.0, content.height() - height());
    return {std::clamp(offset.x(), 0.0, maxX), std::clamp(offset.y(), 0.0, maxY)};
}

void ZoomScrollView::layoutZoomView()
{
    if (!m_zoomView) {
        return;
    }
    // Origin and offset are in view pixels and are not scaled: size 100 x 50 at scale 2, origin
    // (0, 25) and offset (30, 0) give a 200 x 100 frame at (-30, 25).
    const QRectF frame(m_origin - m_offset, m_baseSize * m_scale);
    m_zoomView->setGeometry(frame.toRect());
    for (QObject* object : m_zoomView->children()) {
        auto* child = qobject_cast<QWidget*>(object);
        if (!child) {
            continue;
        }
        const QVariant base = child->property(kBaseFrame);
        if (base.isValid()) {
            const QRectF r = base.toRectF();
            child->setGeometry(QRectF(r.topLeft() * m_scale, r.size() * m_scale).toRect());
        }
    }
}

void ZoomScrollView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_offset = clamped(m_offset);
    layoutZoomView();
}
