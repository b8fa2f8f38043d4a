/*
 * Shows one picture fitted to the view and lets the user zoom, pan and tap it. A picture given
 * directly goes to setImageViewWithImg(); an address goes through startLoad(), which shows a
 * spinner and a percentage, and endLoad(), which shows the picture or a reload button. The picture
 * sits in a container that the scroll view scales, and each change of scale comes back through
 * didZoom to centre it. A filter on the container turns mouse events into pans, double-tap zooms
 * or a delayed single tap that runs the dismiss callback.
 */
#include "ui/ZoomablePictureView.h"

#include "platform/ImageNamed.h"
#include "platform/ImageView.h"
#include "platform/WebImageManager.h"
#include "ui/UiLog.h"
#include "ui/ZoomImageCache.h"
#include "ui/ZoomScrollView.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

namespace
{

constexpr int kSpinnerSide = 80;
constexpr int kLabelHeight = 30;
// A press that moves no further than this, counted as horizontal plus vertical distance, is still
// a tap.
constexpr int kPanThreshold = 6;

// The white spinning wheel shown while a picture loads.
class ActivitySpinner : public QWidget
{
public:
    explicit ActivitySpinner(QWidget* parent) : QWidget(parent)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        m_timer.setInterval(80);
        QObject::connect(&m_timer, &QTimer::timeout, this, [this] {
            // Twelve steps of 80 ms make one turn in just under a second.
            m_step = (m_step + 1) % 12;
            update();
        });
    }
    void startAnimating() { m_timer.start(); }
    void stopAnimating() { m_timer.stop(); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.translate(width() / 2.0, height() / 2.0);
        const qreal r = std::min(width(), height()) / 8.0;
        for (int i = 0; i < 12; ++i) {
            QColor c(Qt::white);
            // The spoke at m_step is the faintest and the one before it the brightest: with m_step
            // 3, spoke 3 gets 0.2, spoke 4 about 0.27 and spoke 2 the full 1.0. Each tick moves
            // the bright spoke on by one place.
            c.setAlphaF(0.2 + 0.8 * ((i + 12 - m_step) % 12) / 11.0);
            p.setPen(QPen(c, 3, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(0, -r), QPointF(0, -r * 1.9));
            p.rotate(30);
        }
    }

private:
    QTimer m_timer;
    int m_step = 0;
};

} // namespace

ZoomablePictureView::ZoomablePictureView(QWidget* parent) : QWidget(parent)
{
    build();
}

ZoomablePictureView::ZoomablePictureView(const QRect& frame, QWidget* parent) : QWidget(parent)
{
    setGeometry(frame);
    build();
}

void ZoomablePictureView::build()
{
    // Children are clipped to the view by QWidget itself.
    m_scrollView = new ZoomScrollView(this);
    m_scrollView->setObjectName(QStringLiteral("scrollView"));
    m_scrollView->setGeometry(rect());
    m_scrollView->setShowsScrollIndicators(false);
    m_scrollView->setBounces(false);
    // Set before the first setZoomScale() below, so that call already centres the container.
    m_scrollView->didZoom = [this] { scrollViewDidZoom(m_scrollView); };

    m_containerView = new QWidget;
    m_containerView->setObjectName(QStringLiteral("containerView"));
    m_scrollView->setZoomView(m_containerView);
    m_scrollView->setZoomViewBounds(size());

    m_imageView = new ImageView(m_containerView);
    m_imageView->setObjectName(QStringLiteral("imageView"));
    // Lets mouse events fall through to the container, where the event filter handles them.
    m_imageView->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_scrollView->setZoomedChildFrame(m_imageView, QRectF(QPointF(0, 0), size()));

    m_singleTapTimer = new QTimer(this);
    m_singleTapTimer->setSingleShot(true);
    connect(m_singleTapTimer, &QTimer::timeout, this, [this] { TapsAction(1); });
    m_containerView->installEventFilter(this);
    setAttribute(Qt::WA_AcceptTouchEvents);

    // The limits come before the scale, because setZoomScale() clamps to them.
    m_scrollView->setMaximumZoomScale(kMaximumZoomScale);
    m_scrollView->setMinimumZoomScale(kMinimumZoomScale);
    m_scrollView->setZoomScale(1.0);
}

QImage ZoomablePictureView::image() const
{
    return m_imageView ? m_imageView->image() : QImage();
}

void ZoomablePictureView::setImage(const QImage& image)
{
    if (!m_imageView) {
        m_imageView = new ImageView(m_containerView);
        m_imageView->setObjectName(QStringLiteral("imageView"));
        m_imageView->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_scrollView->setZoomedChildFrame(m_imageView, QRectF(QPointF(0, 0), size()));
        // A child added to a parent that is already visible stays hidden until it is shown.
        m_imageView->show();
    }
    m_imageView->setImage(image);
}

bool ZoomablePictureView::isViewing() const
{
    // True while the picture is zoomed away from its smallest scale.
    return !qFuzzyCompare(m_scrollView->zoomScale(), m_scrollView->minimumZoomScale());
}

void ZoomablePictureView::resetViewFrame(const QRect& frame)
{
    setGeometry(frame);
    m_scrollView->setGeometry(rect());
    // The content is the whole frame for now; setImageViewWithImg() narrows it to the fitted
    // picture, which it measures against this view's size. The frame therefore has to be set
    // before the picture.
    m_scrollView->setZoomViewBounds(size());
    if (m_containerView) {
        m_containerView->resize(size());
    }
}

void ZoomablePictureView::updateImage(const QString& imageName)
{
    m_scrollView->setScrollEnabled(true);
    setImageViewWithImg(imageNamed(imageName).toImage());
}

void ZoomablePictureView::updateImage_file(const QImage& image)
{
    m_scrollView->setScrollEnabled(true);
    setImageViewWithImg(image);
}

void ZoomablePictureView::uddateImageWithUrl(const QString& urlString)
{
    // Panning stays off until setImageViewWithImg() is given a picture, and the old picture is
    // cleared so that it does not show under the spinner.
    m_scrollView->setScrollEnabled(false);
    setImage(QImage());
    m_urlString = urlString;
    startLoad();
}

void ZoomablePictureView::reloadImage(QObject* sender)
{
    Q_UNUSED(sender)
    if (m_reloadButton) {
        m_reloadButton->hide();
        // This runs inside the button's own clicked signal, so the button is hidden at once but
        // deleted only when control is back in the event loop.
        m_reloadButton->deleteLater();
        m_reloadButton = nullptr;
    }
    WebImageManager::shared().forgetFailure(QUrl(m_urlString));
    startLoad();
}

void ZoomablePictureView::dismissSelf(std::function<void()> dismiss)
{
    m_dismiss = std::move(dismiss);
}

void ZoomablePictureView::startLoad()
{
    // A cell shown for another row, or a second reload, replaces what an earlier load shows;
    // that load's reply is then dropped (see the generation check).
    removeLoadingViews();
    if (m_reloadButton) {
        m_reloadButton->hide();
        m_reloadButton->deleteLater();
        m_reloadButton = nullptr;
    }
    // Each load takes a new number and its callbacks keep a copy. If load 1 answers after load 2
    // has begun, 1 differs from 2 and the answer is ignored.
    const quint64 generation = ++m_loadGeneration;

    auto* spinner = new ActivitySpinner(this);
    spinner->setObjectName(QStringLiteral("spinner"));
    spinner->setGeometry((width() - kSpinnerSide) / 2, (height() - kSpinnerSide) / 2, kSpinnerSide,
                         kSpinnerSide);
    spinner->show();
    spinner->raise();
    spinner->startAnimating();
    m_spinner = spinner;

    auto* label = new QLabel(this);
    label->setObjectName(QStringLiteral("progressLabel"));
    // QRect::bottom() is the last row inside the spinner, hence the + 1 to start right below it.
    label->setGeometry(spinner->x(), spinner->geometry().bottom() + 1, kSpinnerSide, kLabelHeight);
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    label->show();
    label->raise();
    m_progressLabel = label;

    const QUrl url(m_urlString);
    WebImageManager::shared().loadImage(
        url, this,
        [this, generation, url](QImage image, bool finished) {
            // A picture that comes with finished false is not the final one and is passed over. A
            // null picture ends the load as failed, whatever finished says.
            if (generation != m_loadGeneration || (!finished && !image.isNull())) {
                return;
            }
            if (image.isNull()) {
                LPLOG(lcUi) << "picture not loaded:" << url.toString();
            }
            endLoad(image);
        },
        [this, generation](qint64 received, qint64 total) {
            // The label is checked as well as the number, since endLoad() removes it without
            // starting a new generation.
            if (generation == m_loadGeneration && m_progressLabel) {
                m_progressLabel->setText(progressText(received, total));
            }
        });
}

QString ZoomablePictureView::progressText(qint64 receivedSize, qint64 expectedSize)
{
    // An unknown size comes as -1; 0 is treated alike rather than dividing by it.
    if (expectedSize <= 0) {
        return QStringLiteral("0%");
    }
    const double percent = double(receivedSize) * 100.0 / double(expectedSize);
    // Rounded to a whole number: 512 of 2048 bytes gives "25%", 1 of 3 gives "33%".
    return QString::asprintf("%.f", percent) + QStringLiteral("%");
}

void ZoomablePictureView::removeLoadingViews()
{
    if (m_spinner) {
        // The cast holds because startLoad() puts only an ActivitySpinner here; that class has no
        // Q_OBJECT, so qobject_cast cannot be used for it.
        static_cast<ActivitySpinner*>(m_spinner.data())->stopAnimating();
        m_spinner->hide();
        m_spinner->deleteLater();
        m_spinner = nullptr;
    }
    if (m_progressLabel) {
        m_progressLabel->hide();
        m_progressLabel->deleteLater();
        m_progressLabel = nullptr;
    }
}

void ZoomablePictureView::endLoad(const QImage& image)
{
    removeLoadingViews();
    if (!image.isNull()) {
        // The picture is in place before the signal goes out, so a receiver can already read
        // image() and the scale.
        setImageViewWithImg(image);
        emit imageLoadFinished(true);
        return;
    }
    auto* button = new QPushButton(QStringLiteral("重新加载"), this);
    button->setObjectName(QStringLiteral("reloadButton"));
    button->setGeometry((width() - 100) / 2, (height() - 30) / 2, 100, 30);
    button->setStyleSheet(QStringLiteral("QPushButton { color: white; background: transparent;"
                                         " border: 1px solid white; border-radius: 3px; }"));
    // The reload uses the address kept in m_urlString, so the button needs to carry no state of
    // its own.
    connect(button, &QPushButton::clicked, this, [this, button] { reloadImage(button); });
    button->show();
    button->raise();
    m_reloadButton = button;
    emit imageLoadFinished(false);
}

void ZoomablePictureView::setImageViewWithImg(const QImage& image)
{
    m_scrollView->setScrollEnabled(true);
    setImage(image);
    // Sizes are in device-independent pixels: a picture of 400 x 200 pixels with ratio 2 counts as
    // 200 x 100. A null picture gives an empty content size.
    const QSizeF pictureSize =
        image.isNull() ? QSizeF(0, 0) : QSizeF(image.size()) / image.devicePixelRatio();
    const QSizeF fitted = newSizeByoriginalSize(pictureSize, QSizeF(size()));
    m_scrollView->setZoomedChildFrame(m_imageView, QRectF(QPointF(0, 0), fitted));
    // Ends any zoom animation still running and drops the zoom and pan of the previous picture
    // before the new size comes in.
    m_scrollView->setZoomScale(1.0);
    m_scrollView->setContentOffset(QPointF(0, 0));
    m_scrollView->setZoomViewBounds(fitted);
    // Setting the bounds does not call didZoom, so the centring for the new size happens only from
    // here on.
    m_scrollView->setZoomScale(m_scrollView->minimumZoomScale());
    scrollViewDidZoom(m_scrollView);
}

QSizeF ZoomablePictureView::newSizeByoriginalSize(const QSizeF& originalSize, const QSizeF& maxSize)
{
    if (originalSize.width() <= 0 || originalSize.height() <= 0) {
        return {0, 0};
    }
    // A picture that fits is shown at its own size and never enlarged.
    if (originalSize.width() <= maxSize.width() && originalSize.height() <= maxSize.height()) {
        return originalSize;
    }
    // The width is tried first: 800 x 600 in 400 x 400 has factor 0.5 and becomes 400 x 300. If
    // the height is then still too large, the height decides: 400 x 800 in 400 x 400 has height
    // factor 0.5 and becomes 200 x 400.
    const qreal widthFactor = maxSize.width() / originalSize.width();
    const qreal height = originalSize.height() * widthFactor;
    if (height <= maxSize.height()) {
        return {maxSize.width(), height};
    }
    const qreal heightFactor = maxSize.height() / originalSize.height();
    return {originalSize.width() * heightFactor, maxSize.height()};
}

float ZoomablePictureView::getImgWidthFactor() const
{
    const QImage picture = image();
    // Without a picture the factor is 0, which also avoids dividing by a width of zero.
    return picture.isNull() ? 0.0f : float(width()) / float(picture.width());
}

float ZoomablePictureView::getImgHeightFactor() const
{
    const QImage picture = image();
    return picture.isNull() ? 0.0f : float(height()) / float(picture.height());
}

QWidget* ZoomablePictureView::viewForZoomingInScrollView(ZoomScrollView* scrollView) const
{
    Q_UNUSED(scrollView)
    return m_containerView;
}

void ZoomablePictureView::scrollViewDidZoom(ZoomScrollView* scrollView)
{
    const QMargins inset = scrollView->contentInset();
    const qreal visibleWidth = scrollView->width() - inset.left() - inset.right();
    const qreal visibleHeight = scrollView->height() - inset.top() - inset.bottom();
    const QSizeF container = scrollView->contentSize();
    // Centres content smaller than the visible area and puts larger content at 0: in 400 x 400,
    // content of 400 x 300 gets the origin (0, 50), and at scale 2, as 800 x 600, it gets (0, 0).
    // The scroll view's offset takes over from there.
    scrollView->setZoomViewOrigin(QPointF(std::max(0.0, (visibleWidth - container.width()) / 2),
                                          std::max(0.0, (visibleHeight - container.height()) / 2)));
}

void ZoomablePictureView::TapsAction(int numberOfTaps)
{
    if (numberOfTaps == 2) {
        const qreal scale = m_scrollView->zoomScale();
        const qreal minimum = m_scrollView->minimumZoomScale();
        const qreal maximum = m_scrollView->maximumZoomScale();
        // Double taps step up and then back to the start. With limits of 1 and 4, for example,
        // scale 1 goes to 2, 2 goes to 4, and 4 goes back to 1. A scale in between goes to the
        // next step up: 1.5 to 2, and 3 to 4.
        if (scale >= minimum && maximum > scale * 2) {
            m_scrollView->setZoomScale(maximum / 2, true);
        } else if (scale < maximum && scale >= maximum / 2) {
            m_scrollView->setZoomScale(maximum, true);
        } else {
            m_scrollView->setZoomScale(minimum, true);
        }
        return;
    }
    if (numberOfTaps == 1 && m_dismiss) {
        // The callback may delete this view; keep it alive until the call returns.
        const auto dismiss = m_dismiss;
        dismiss();
    }
}

ZoomImageCache& ZoomablePictureView::shareInstance()
{
    return ZoomImageCache::shared();
}

void ZoomablePictureView::zoomBy(qreal factor)
{
    // The factor multiplies the current scale, and setZoomScale() keeps the result within the
    // limits. It is not animated, so the picture follows the wheel or the fingers directly.
    m_scrollView->setZoomScale(m_scrollView->zoomScale() * factor);
}

bool ZoomablePictureView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_containerView) {
        return QWidget::eventFilter(watched, event);
    }
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* me = static_cast<QMouseEvent*>(event);
        if (me->button() != Qt::LeftButton) {
            // Returning false passes the event on to the container, which as a plain QWidget
            // ignores it and so lets it reach the parents.
            return false;
        }
        m_pressed = true;
        m_moved = false;
        m_panning = false;
        // Global positions are used because the container itself moves during a pan, which would
        // shift positions measured within it.
        m_pressPos = me->globalPosition();
        m_pressOffset = m_scrollView->contentOffset();
        return true;
    }
    case QEvent::MouseMove: {
        if (!m_pressed) {
            return false;
        }
        auto* me = static_cast<QMouseEvent*>(event);
        const QPointF delta = me->globalPosition() - m_pressPos;
        if (!m_moved && delta.manhattanLength() > kPanThreshold) {
            m_moved = true;
            // Decided once, as the press first passes the threshold, and kept for the rest of the
            // drag.
            m_panning = m_scrollView->isScrollEnabled() && m_scrollView->canPan();
        }
        if (m_panning) {
            // Counted from the offset at the press, not from the last move, so rounding does not
            // add up. The minus makes the picture follow the pointer: dragging right lowers the
            // offset.
            m_scrollView->setContentOffset(m_pressOffset - delta);
            return true;
        }
        // A drag of a picture that fits is left to whatever pages the pictures.
        return false;
    }
    case QEvent::MouseButtonRelease: {
        if (!m_pressed) {
            return false;
        }
        m_pressed = false;
        // A double click arrives as press, release, double click, release. This is the last
        // release, and it must not start the single-tap timer again.
        if (m_afterDoubleClick) {
            m_afterDoubleClick = false;
            return true;
        }
        if (!m_moved) {
            // A single tap waits to see whether a second one makes it a double tap.
            m_singleTapTimer->start(QApplication::doubleClickInterval());
            return true;
        }
        // The end of a pan is kept here; the end of any other drag goes on to the parents, as its
        // moves did.
        return m_panning;
    }
    case QEvent::MouseButtonDblClick: {
        // The first release of the pair started this timer; left running, it would run the dismiss
        // callback during the zoom.
        m_singleTapTimer->stop();
        m_pressed = true;
        m_moved = false;
        m_afterDoubleClick = true;
        TapsAction(2);
        return true;
    }
    default:
        return false;
    }
}

void ZoomablePictureView::wheelEvent(QWheelEvent* event)
{
    // The wheel stands in for the pinch.
    const int steps = event->angleDelta().y();
    if (steps == 0) {
        // A purely horizontal turn is left for a parent to use.
        event->ignore();
        return;
    }
    // A usual wheel notch of 120 multiplies the scale by about 1.2, and one of -120 divides it by
    // the same, so equal turns back and forth cancel out unless a limit is reached.
    zoomBy(std::pow(1.0015, steps));
    event->accept();
}

bool ZoomablePictureView::event(QEvent* event)
{
    if (event->type() == QEvent::NativeGesture) {
        auto* gesture = static_cast<QNativeGestureEvent*>(event);
        if (gesture->gestureType() == Qt::ZoomNativeGesture) {
            // The gesture's value is the change since the last event: 0.1 multiplies the scale by
            // 1.1.
            zoomBy(1.0 + gesture->value());
            return true;
        }
    }
    return QWidget::event(event);
}

void ZoomablePictureView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_scrollView->setGeometry(rect());
    if (m_spinner) {
        m_spinner->move((width() - kSpinnerSide) / 2, (height() - kSpinnerSide) / 2);
    }
    // The label takes its place from the spinner, so the spinner has to be moved first.
    if (m_progressLabel && m_spinner) {
        m_progressLabel->move(m_spinner->x(), m_spinner->geometry().bottom() + 1);
    }
    if (m_reloadButton) {
        m_reloadButton->move((width() - 100) / 2, (height() - 30) / 2);
    }
}
