/*
 * Shows either a still picture or a looping sequence, one frame per timer tick. The running timer
 * is itself the animating state: while it runs, setImageName() only stores the name, and
 * stopAnimating() puts the stored picture back. Both paths go through showPicture(), which records
 * the name and takes the pixmap from pictureNamed(), either a resource or a sign drawn to the
 * view's size.
 */
#include "ui/AnimatedImageView.h"

#include "platform/ImageNamed.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

AnimatedImageView::AnimatedImageView(QWidget* parent) : QLabel(parent)
{
    setAlignment(Qt::AlignCenter);
    connect(&m_timer, &QTimer::timeout, this, &AnimatedImageView::nextFrame);
}

void AnimatedImageView::startAnimating()
{
    if (m_animationImages.isEmpty()) {
        return;
    }
    m_frame = 0;
    showPicture(m_animationImages.first());
    const int count = int(m_animationImages.size());
    // Without a set duration the pace is about 30 pictures a second: 5 pictures give 166 ms for a
    // pass and 33 ms for each.
    const int duration = m_animationDuration > 0 ? m_animationDuration : count * 1000 / 30;
    // A duration shorter than the count divides to 0, and a QTimer with interval 0 fires on every
    // pass of the event loop, hence the floor of 1 ms.
    m_timer.start(std::max(1, duration / count));
}

void AnimatedImageView::stopAnimating()
{
    m_timer.stop();
    showPicture(m_imageName);
}

void AnimatedImageView::setImageName(const QString& name)
{
    m_imageName = name;
    if (!isAnimating()) {
        showPicture(name);
    }
}

void AnimatedImageView::nextFrame()
{
    // setAnimationImages() can empty the list while the timer runs; the modulo below would then
    // divide by zero.
    if (m_animationImages.isEmpty()) {
        m_timer.stop();
        return;
    }
    // The modulo also copes with a list shortened in mid-run: frame 4 with 2 pictures left goes to
    // 5 % 2 = 1.
    m_frame = (m_frame + 1) % int(m_animationImages.size());
    showPicture(m_animationImages.at(m_frame));
}

void AnimatedImageView::showPicture(const QString& name)
{
    m_shown = name;
    if (name.isEmpty()) {
        clear();
        return;
    }
    // A view with no area yet would give a null pixmap that cannot be painted on, so the sign gets
    // 60x60 instead.
    const QSize size = this->size().isEmpty() ? QSize(60, 60) : this->size();
    setPixmap(pictureNamed(name, size, m_signColor));
}

QPixmap AnimatedImageView::pictureNamed(const QString& name, const QSize& size, const QColor& color)
{
    const QPixmap named = imageNamed(name);
    // A resource comes back in its own size and colours; size and color matter only for the drawn
    // sign.
    if (!named.isNull()) {
        return named;
    }
    // No picture ships under this name: draw a plain sign so the state stays readable. A small
    // view keeps a margin and a line in proportion: the overlay's margin and line would leave a
    // blot of a few pixels in a sign the size of a line of text.
    QPixmap pixmap(size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal side = std::min(size.width(), size.height());
    const bool small = side < 24;
    const qreal margin = small ? side / 10 : 6;
    p.setPen(QPen(color, small ? std::max(1.0, side / 10) : 3));
    p.setBrush(Qt::NoBrush);
    const QRectF r = QRectF(pixmap.rect()).adjusted(margin, margin, -margin, -margin);
    static const QStringList levels = {"volum0", "volum1", "volum2", "volum3"};
    static const QStringList clock = {"one", "two", "three", "four", "five"};
    if (levels.contains(name)) {
        // A microphone with as many level bars as the picture's number.
        const QRectF mic(r.left(), r.top(), r.width() * 0.4, r.height() * 0.7);
        p.drawRoundedRect(mic, mic.width() / 2, mic.width() / 2);
        p.setBrush(color);
        if (small) {
            p.setPen(Qt::NoPen); // an outline would run the bars together
        }
        // The index is zero-based, so "volum0" still shows one bar and "volum3" shows four.
        const int bars = int(levels.indexOf(name)) + 1;
        for (int i = 0; i < bars; ++i) {
            const qreal h = r.height() * 0.12;
            const qreal y = r.top() + r.height() * 0.7 - (i + 1) * h * 1.6;
            // Bars stack upwards, each a tenth wider than the one below. The fourth spans 0.55 +
            // 0.45 = 1.0 of the width, so a fifth would run past the right edge.
            p.drawRect(QRectF(r.left() + r.width() * 0.55, y, r.width() * (0.15 + 0.1 * i), h));
        }
    } else if (clock.contains(name)) {
        p.drawEllipse(r);
        // A fifth of a turn per step, clockwise from the top: "one" is at 72 degrees and "five",
        // at 360, points straight up.
        const qreal angle = (int(clock.indexOf(name)) + 1) * 72.0;
        p.translate(r.center());
        p.rotate(angle);
        p.drawLine(QPointF(0, 0), QPointF(0, -r.height() * 0.4));
    } else if (name == QStringLiteral("cancle")) {
        // A curved return arrow: let go to cancel.
        QPainterPath path;
        path.moveTo(r.left() + r.width() * 0.2, r.top() + r.height() * 0.35);
        path.lineTo(r.right() - r.width() * 0.3, r.top() + r.height() * 0.35);
        // The arc begins at the top of its box, where the line above ends, and sweeps clockwise to
        // the bottom at 0.35 + 0.45 = 0.8 of the height, where the next line starts. Change these
        // fractions together.
        path.arcTo(QRectF(r.right() - r.width() * 0.55, r.top() + r.height() * 0.35,
                          r.width() * 0.5, r.height() * 0.45),
                   90, -180);
        path.lineTo(r.left() + r.width() * 0.3, r.top() + r.height() * 0.8);
        p.drawPath(path);
        p.drawLine(QPointF(r.left() + r.width() * 0.2, r.top() + r.height() * 0.35),
                   QPointF(r.left() + r.width() * 0.35, r.top() + r.height() * 0.2));
        p.drawLine(QPointF(r.left() + r.width() * 0.2, r.top() + r.height() * 0.35),
                   QPointF(r.left() + r.width() * 0.35, r.top() + r.height() * 0.5));
    } else if (name == QStringLiteral("audioShort")) {
        p.drawEllipse(r);
        p.drawLine(QPointF(r.center().x(), r.top() + r.height() * 0.2),
                   QPointF(r.center().x(), r.top() + r.height() * 0.6));
        p.setBrush(color);
        p.drawEllipse(QPointF(r.center().x(), r.top() + r.height() * 0.75), 2.5, 2.5);
    } else {
        p.drawRect(r);
    }
    return pixmap;
}
