/*
 * Slides a widget by animating its position towards a corner worked out from the requested centre.
 * The running animation is stored in a dynamic property on the widget, where moveCenter finds it
 * to replace it and targetCenterOf reads its end.
 */
#include "ui/ViewMotion.h"

#include "platform/ViewController.h"

#include <QPointer>
#include <QPropertyAnimation>
#include <QRect>
#include <QVariant>
#include <QWidget>

namespace
{
const char* const kAnimationProperty = "gg_moveAnimation";
} // namespace

namespace ViewMotion
{
QPointF centerOf(const QWidget* w)
{
    return QRectF(w->geometry()).center();
}

void moveCenter(QWidget* w, QPointF center, int ms, std::function<void()> done)
{
    // pos is the top-left corner: centre (100, 50) for a 40 by 20 widget gives (80, 40).
    const QPoint target = (center - QPointF(w->width() / 2.0, w->height() / 2.0)).toPoint();
    if (auto* running = w->property(kAnimationProperty).value<QPropertyAnimation*>()) {
        // An animation stopped short of its end emits no finished, so the replaced move's done
        // does not run.
        running->stop();
        running->deleteLater();
        w->setProperty(kAnimationProperty, QVariant());
    }
    if (ms <= 0 || !ViewController::areAnimationsEnabled() || !w->isVisible()) {
        w->move(target);
        if (done) {
            done();
        }
        return;
    }
    auto* animation = new QPropertyAnimation(w, "pos", w);
    animation->setDuration(ms);
    animation->setEndValue(target);
    w->setProperty(kAnimationProperty, QVariant::fromValue(animation));
    QPointer<QWidget> guard(w);
    QObject::connect(
        animation, &QPropertyAnimation::finished, w, [guard, animation, done = std::move(done)] {
            if (guard &&
                guard->property(kAnimationProperty).value<QPropertyAnimation*>() == animation) {
                guard->setProperty(kAnimationProperty, QVariant());
            }
            // The property is already cleared here, so done may start another move.
            animation->deleteLater();
            if (done) {
                done();
            }
        });
    animation->start();
}

QPointF targetCenterOf(const QWidget* w)
{
    if (auto* running = w->property(kAnimationProperty).value<QPropertyAnimation*>()) {
        const QPoint end = running->endValue().toPoint();
        return QRectF(QRect(end, w->size())).center();
    }
    return centerOf(w);
}
} // namespace ViewMotion
