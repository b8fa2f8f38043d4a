/*
 * Fades a widget by animating the opacity of a graphics effect set on it. The running animation is
 * recorded in a dynamic property of the widget, so the next fadeTo can find and stop it and go on
 * from the opacity it had reached. A finished fade clears the record, settles the final opacity
 * and then calls done. At opacity 0 the widget is transparent but not hidden.
 */
#include "ui/ViewFade.h"

#include "platform/ViewController.h"

#include <QGraphicsOpacityEffect>
#include <QPointer>
#include <QPropertyAnimation>
#include <QVariant>
#include <QWidget>

namespace
{
const char* const kFadeProperty = "gg_fadeAnimation";

QGraphicsOpacityEffect* effectOf(const QWidget* w)
{
    return qobject_cast<QGraphicsOpacityEffect*>(w->graphicsEffect());
}

void stopRunning(QWidget* w)
{
    if (auto* running = w->property(kFadeProperty).value<QPropertyAnimation*>()) {
        // stop() does not emit finished, so the replaced fade's done is not called.
        running->stop();
        running->deleteLater();
        w->setProperty(kFadeProperty, QVariant());
    }
}

// A widget at full opacity draws without the effect, which would paint it through a buffer.
void settle(QWidget* w, qreal opacity)
{
    if (opacity >= 1.0) {
        if (effectOf(w)) {
            w->setGraphicsEffect(nullptr);
        }
        return;
    }
    QGraphicsOpacityEffect* effect = effectOf(w);
    if (!effect) {
        effect = new QGraphicsOpacityEffect(w);
        w->setGraphicsEffect(effect);
    }
    effect->setOpacity(opacity);
}
} // namespace

namespace ViewFade
{
void fadeTo(QWidget* w, qreal opacity, int ms, std::function<void()> done)
{
    opacity = qBound(0.0, opacity, 1.0);
    stopRunning(w);
    if (ms <= 0 || !ViewController::areAnimationsEnabled() || !w->isVisible() ||
        qFuzzyCompare(opacityOf(w), opacity)) {
        // On this path done runs before fadeTo returns.
        settle(w, opacity);
        if (done) {
            done();
        }
        return;
    }
    QGraphicsOpacityEffect* effect = effectOf(w);
    if (!effect) {
        effect = new QGraphicsOpacityEffect(w);
        // A new QGraphicsOpacityEffect starts at 0.7, so it is set to how the widget looked
        // without one.
        effect->setOpacity(1.0);
        w->setGraphicsEffect(effect);
    }
    auto* animation = new QPropertyAnimation(effect, "opacity", w);
    animation->setDuration(ms);
    // No start value is set, so the animation begins at the effect's current opacity: a fade-out
    // replaced at 0.6 rises from 0.6.
    animation->setEndValue(opacity);
    w->setProperty(kFadeProperty, QVariant::fromValue(animation));
    QPointer<QWidget> guard(w);
    QObject::connect(animation, &QPropertyAnimation::finished, w,
                     [guard, animation, opacity, done = std::move(done)] {
                         animation->deleteLater();
                         if (!guard) {
                             return;
                         }
                         // Cleared before done runs, because done may start another fade and
                         // record it in the same property.
                         guard->setProperty(kFadeProperty, QVariant());
                         settle(guard, opacity);
                         if (done) {
                             done();
                         }
                     });
    animation->start();
}

qreal opacityOf(const QWidget* w)
{
    const QGraphicsOpacityEffect* effect = effectOf(w);
    return effect ? effect->opacity() : 1.0;
}
} // namespace ViewFade
