#pragma once
// A scroll view that zooms one view between a minimum and a maximum scale and tells its
// owner about single and double taps (a single tap waits until a double tap can no longer
// come). The owner places the zoomed view after each zoom step.
#include <QPointer>
#include <QScrollArea>
#include <QTimer>
#include <QVariantAnimation>
#include <functional>

class AddImageScrollView : public QScrollArea
{
    Q_OBJECT
public:
    explicit AddImageScrollView(QWidget* parent = nullptr);

    qreal minimumZoomScale = 1;
    qreal maximumZoomScale = 1;

    // The view that zooms (owned by the scroll view's content) and its size at scale 1.
    void setZoomView(QWidget* view, const QSizeF& baseSize);
    QWidget* zoomView() const { return m_zoomView; }
    QSizeF baseSize() const { return m_baseSize; }
    // The zoomed view's size at the current scale.
    QSizeF contentSize() const { return m_baseSize * m_zoomScale; }

    qreal zoomScale() const { return m_zoomScale; }
    // Clamped to the limits; animated over 0.3 s when screen animations are on.
    void setZoomScale(qreal scale, bool animated = false);
    bool isZoomAnimating() const;

    // Called after every change of scale (scrollViewDidZoom).
    std::function<void(AddImageScrollView*)> didZoom;
    // Called with 1 or 2 taps (the tap recognizers).
    std::function<void(AddImageScrollView*, int numberOfTaps)> tapped;

protected:
    bool viewportEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void applyScale(qreal scale);

    QWidget* m_content;
    QPointer<QWidget> m_zoomView;
    QSizeF m_baseSize;
    qreal m_zoomScale = 1;
    QVariantAnimation m_animation;
    QTimer m_singleTap;
    bool m_pressed = false;
};
