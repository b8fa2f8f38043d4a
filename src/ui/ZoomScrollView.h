#pragma once
// A scroll view that zooms one child view between a minimum and a maximum scale and pans it
// when it is larger than the view. The zoomed view's own children are scaled with it.
#include <QMargins>
#include <QPointF>
#include <QPointer>
#include <QSizeF>
#include <QVariantAnimation>
#include <QWidget>
#include <functional>

class ZoomScrollView : public QWidget
{
    Q_OBJECT
public:
    explicit ZoomScrollView(QWidget* parent = nullptr);

    // The view that zooms (taken over as a child) and its size at scale 1.
    QWidget* zoomView() const { return m_zoomView; }
    void setZoomView(QWidget* view);
    QSizeF zoomViewBounds() const { return m_baseSize; }
    void setZoomViewBounds(const QSizeF& size);
    // Where the zoomed view lies in the content at the current scale (used for centring).
    QPointF zoomViewOrigin() const { return m_origin; }
    void setZoomViewOrigin(const QPointF& origin);
    // A child of the zoomed view, placed at frame (unscaled) and scaled with it.
    void setZoomedChildFrame(QWidget* child, const QRectF& frame);
    QRectF zoomedChildFrame(QWidget* child) const;

    qreal zoomScale() const { return m_scale; }
    // Zooms about the centre of the view; the animation is skipped while screen transitions
    // do not animate.
    void setZoomScale(qreal scale, bool animated = false);
    qreal minimumZoomScale() const { return m_minScale; }
    void setMinimumZoomScale(qreal scale) { m_minScale = scale; }
    qreal maximumZoomScale() const { return m_maxScale; }
    void setMaximumZoomScale(qreal scale) { m_maxScale = scale; }
    bool isZoomAnimating() const { return m_zoomAnimation.state() == QAbstractAnimation::Running; }

    QSizeF contentSize() const { return m_baseSize * m_scale; }
    QPointF contentOffset() const { return m_offset; }
    void setContentOffset(const QPointF& offset);
    QMargins contentInset() const { return m_inset; }
    void setContentInset(const QMargins& inset) { m_inset = inset; }
    // True when the content is wider or higher than the view, so a drag pans it.
    bool canPan() const;

    bool isScrollEnabled() const { return m_scrollEnabled; }
    void setScrollEnabled(bool enabled) { m_scrollEnabled = enabled; }
    // Kept for the callers' settings; this view never bounces or draws indicators.
    void setBounces(bool bounces) { m_bounces = bounces; }
    void setShowsScrollIndicators(bool shows) { m_showsIndicators = shows; }

    // The delegate: called after every change of scale.
    std::function<void()> didZoom;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void applyScale(qreal scale);
    QPointF clamped(const QPointF& offset) const;
    void layoutZoomView();

    QPointer<QWidget> m_zoomView;
    QSizeF m_baseSize;
    QPointF m_origin;
    QPointF m_offset;
    QMargins m_inset;
    qreal m_scale = 1.0;
    qreal m_minScale = 1.0;
    qreal m_maxScale = 1.0;
    bool m_scrollEnabled = true;
    bool m_bounces = true;
    bool m_showsIndicators = true;
    QVariantAnimation m_zoomAnimation;
};
