/*
 * Slides two pictures over each other and turns gestures into requests, leaving the decision to
 * the subclass. A tap, a drag or the space key calls userToggle, and nothing moves until the
 * subclass answers with slideTo. From then on m_targetOn holds the state being headed for, while
 * m_progress follows the animation and places the pictures. A slide's done callback is held in
 * m_done until the slide finishes or a newer one replaces it.
 */
#include "ui/SlidingToggleView.h"

#include "platform/ImageNamed.h"
#include "ui/SwitchGesture.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>
#include <utility>

namespace
{
// Drawn when the program has no picture of that name, so the switch is never blank.
QPixmap drawnToggle(bool on, QSize size)
{
    // An empty size would give a null pixmap that cannot be painted on.
    QPixmap pm(size.isEmpty() ? QSize(51, 31) : size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(pm.rect());
    p.fillRect(r, on ? QColor(37, 192, 96) : QColor(214, 214, 214));
    const qreal d = r.height() - 4;
    // At 51 x 31 the knob is 27 wide, from 22 to 49 when on and from 2 to 29 when off.
    const QRectF knob(on ? r.width() - d - 2 : 2, 2, d, d);
    p.setPen(QPen(QColor(0, 0, 0, 40), 1));
    p.setBrush(Qt::white);
    p.drawEllipse(knob);
    return pm;
}
} // namespace

SlidingToggleView::SlidingToggleView(QWidget* parent)
    : QWidget(parent), m_animation(new QVariantAnimation(this))
{
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        m_progress = v.toReal();
        update();
    });
    connect(m_animation, &QVariantAnimation::finished, this, [this] {
        m_progress = m_targetOn ? 1.0 : 0.0;
        update();
        // Taken out of m_done before it runs, so a callback that starts another slide can store a
        // new one there without it being cleared afterwards.
        if (auto done = std::exchange(m_done, {})) {
            done();
        }
    });
}

SlidingToggleView::~SlidingToggleView()
{
    // The animation outlives this body as a child object; cutting its links keeps a late step or
    // finish from reaching a view being destroyed.
    m_animation->disconnect(this);
}

bool SlidingToggleView::isAnimating() const
{
    return m_animation->state() == QAbstractAnimation::Running;
}

void SlidingToggleView::setCornerRadius(qreal radius)
{
    m_radius = radius;
    update();
}

void SlidingToggleView::slideTo(bool on, int durationMs, std::function<void()> done)
{
    if (isAnimating()) {
        // Stopping in mid-slide does not emit finished, so the callback of the slide being
        // replaced has to be run here.
        m_animation->stop();
        if (auto previous = std::exchange(m_done, {})) {
            previous();
        }
    }
    m_targetOn = on;
    m_done = std::move(done);
    // Starting from the present progress lets a reversed slide turn back from where it is instead
    // of jumping to an end.
    m_animation->setStartValue(m_progress);
    m_animation->setEndValue(on ? 1.0 : 0.0);
    m_animation->setDuration(durationMs);
    m_animation->start();
}

QPixmap SlidingToggleView::picture(bool on) const
{
    const QPixmap named =
        imageNamed(on ? QStringLiteral("toggle-on") : QStringLiteral("toggle-off"));
    return named.isNull() ? drawnToggle(on, size()) : named;
}

void SlidingToggleView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(rect()), m_radius, m_radius);
    p.setClipPath(clip);
    // On look: centre from 0 (off) to w/2 (on); off look: centre from w/2 (off) to w (on).
    const qreal w = width();
    // Both pictures are as wide as the view and stay half a width apart. For a width of 100, the
    // on picture starts at -50 and the off picture at 0 when off; halfway they start at -25 and
    // 25; when on, at 0 and 50.
    const QRectF onRect(m_progress * w / 2 - w / 2, 0, w, height());
    const QRectF offRect(m_progress * w / 2, 0, w, height());
    const QPixmap onPic = picture(true);
    const QPixmap offPic = picture(false);
    // The picture of the state being shown is in front.
    if (m_targetOn) {
        p.drawPixmap(offRect, offPic, offPic.rect());
        p.drawPixmap(onRect, onPic, onPic.rect());
    } else {
        p.drawPixmap(onRect, onPic, onPic.rect());
        p.drawPixmap(offRect, offPic, offPic.rect());
    }
}

void SlidingToggleView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    m_pressed = true;
    m_pressPos = event->position().toPoint();
}

void SlidingToggleView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !m_pressed) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    m_pressed = false;
    // Judged against the target, so a gesture made during a slide refers to the state the view is
    // heading for.
    if (switchgesture::toggles(m_pressPos, event->position().toPoint(), m_targetOn)) {
        userToggle();
    }
}

void SlidingToggleView::keyPressEvent(QKeyEvent* event)
{
    // Only the first press of a held space key counts; its repeats go to the base class.
    if (event->key() == Qt::Key_Space && !event->isAutoRepeat()) {
        userToggle();
        return;
    }
    QWidget::keyPressEvent(event);
}
