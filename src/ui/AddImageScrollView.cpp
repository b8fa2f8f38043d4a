/*
 * Zooms one child view inside a scroll area and sorts mouse clicks into single and double taps.
 * Scale changes, animated or not, end in applyScale(), which resizes the content, restores the
 * scroll position and calls didZoom. A timer holds back the single tap until the double-click
 * interval has passed.
 */
#include "ui/AddImageScrollView.h"

#include "platform/ViewController.h"

#include <QApplication>
#include <QMouseEvent>
#include <QScrollBar>
#include <QWheelEvent>

AddImageScrollView::AddImageScrollView(QWidget* parent)
    : QScrollArea(parent), m_content(new QWidget)
{
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setStyleSheet(QStringLiteral("background: transparent;"));
    m_content->setAttribute(Qt::WA_TranslucentBackground);
    setWidget(m_content);
    m_singleTap.setSingleShot(true);
    connect(&m_singleTap, &QTimer::timeout, this, [this] {
        if (tapped)
            tapped(this, 1);
    });
    m_animation.setDuration(300);
    m_animation.setEasingCurve(QEasingCurve::InOutQuad);
    connect(&m_animation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { applyScale(value.toReal()); });
}

void AddImageScrollView::setZoomView(QWidget* view, const QSizeF& baseSize)
{
    if (m_zoomView != view) {
        m_zoomView = view;
        if (view)
            view->setParent(m_content);
    }
    // The scale is kept when the view or its base size changes; applying it again fits the sizes
    // and also calls didZoom.
    m_baseSize = baseSize;
    applyScale(m_zoomScale);
    // QWidget::setParent() hides the widget, so it has to be shown again.
    if (view)
        view->show();
}

bool AddImageScrollView::isZoomAnimating() const
{
    return m_animation.state() == QAbstractAnimation::Running;
}

void AddImageScrollView::setZoomScale(qreal scale, bool animated)
{
    // The inner qMax keeps the upper bound from falling below the lower one, which qBound
    // requires.
    scale = qBound(minimumZoomScale, scale, qMax(minimumZoomScale, maximumZoomScale));
    // A running animation would overwrite the new scale at its next step.
    m_animation.stop();
    if (!animated || !ViewController::areAnimationsEnabled() || qFuzzyCompare(scale, m_zoomScale)) {
        applyScale(scale);
        return;
    }
    m_animation.setStartValue(m_zoomScale);
    m_animation.setEndValue(scale);
    m_animation.start();
}

void AddImageScrollView::applyScale(qreal scale)
{
    // Keep the point in the middle of the viewport where it is while the scale changes.
    const QSize port = viewport()->size();
    // Example: a 400 wide viewport scrolled to 100 has its middle at 300; doubling the scale moves
    // that point to 600, so the bar goes to 400.
    const qreal ratio = m_zoomScale > 0 ? scale / m_zoomScale : 1;
    const QPointF middle(horizontalScrollBar()->value() + port.width() / 2.0,
                         verticalScrollBar()->value() + port.height() / 2.0);
    // Must be set before contentSize(), which multiplies by it.
    m_zoomScale = scale;
    const QSizeF zoomed = contentSize();
    m_content->resize(qMax(port.width(), qCeil(zoomed.width())),
                      qMax(port.height(), qCeil(zoomed.height())));
    if (m_zoomView)
        m_zoomView->resize(qRound(zoomed.width()), qRound(zoomed.height()));
    // The bars come after the resize because their ranges follow the content's size and setValue()
    // clamps to the range.
    horizontalScrollBar()->setValue(qRound(middle.x() * ratio - port.width() / 2.0));
    verticalScrollBar()->setValue(qRound(middle.y() * ratio - port.height() / 2.0));
    if (didZoom)
        didZoom(this);
}

void AddImageScrollView::resizeEvent(QResizeEvent* event)
{
    QScrollArea::resizeEvent(event);
    // The ratio is 1 here; the call makes the content fill the new viewport again and lets didZoom
    // place the view.
    applyScale(m_zoomScale);
}

bool AddImageScrollView::viewportEvent(QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        m_pressed = true;
        break;
    case QEvent::MouseButtonRelease:
        // A double click arrives as press, release, double click, release. The first release
        // starts the wait, the double click stops it and clears m_pressed, so the last release
        // starts nothing.
        if (m_pressed && !m_singleTap.isActive())
            m_singleTap.start(QApplication::doubleClickInterval());
        m_pressed = false;
        break;
    case QEvent::MouseButtonDblClick:
        m_singleTap.stop();
        m_pressed = false;
        if (tapped)
            tapped(this, 2);
        return true;
    case QEvent::Wheel: {
        auto* wheel = static_cast<QWheelEvent*>(event);
        if (wheel->modifiers() & Qt::ControlModifier) {
            // One usual wheel notch is 120 units, so 240 gives two steps and a factor of 1.25 *
            // 1.25 = 1.5625, before clamping.
            const qreal steps = wheel->angleDelta().y() / 120.0;
            setZoomScale(m_zoomScale * std::pow(1.25, steps));
            return true;
        }
        break;
    }
    default:
        break;
    }
    return QScrollArea::viewportEvent(event);
}
