/*
 * Drives a widget's position from value changes and ends in complete(), reached either from the
 * finished signal or from finish(). Both ways set the end position, schedule deletion and run the
 * completion.
 */
#include "platform/SlideAnimation.h"

#include <QEasingCurve>

SlideAnimation::SlideAnimation(QWidget* widget, std::function<void()> done)
    : QVariantAnimation(widget), m_widget(widget), m_done(std::move(done))
{
}

SlideAnimation* SlideAnimation::slide(QWidget* widget, QPoint from, QPoint to, int durationMs,
                                      std::function<void()> done)
{
    auto* anim = new SlideAnimation(widget, std::move(done));
    anim->setStartValue(from);
    anim->setEndValue(to);
    anim->setDuration(durationMs);
    anim->setEasingCurve(QEasingCurve::OutCubic);
    connect(anim, &QVariantAnimation::valueChanged, anim, [anim](const QVariant& value) {
        if (anim->m_widget) {
            anim->m_widget->move(value.toPoint());
        }
    });
    connect(anim, &QAbstractAnimation::finished, anim, &SlideAnimation::complete);
    widget->move(from);
    anim->start();
    return anim;
}

void SlideAnimation::finish()
{
    stop();
    // stop() does not emit finished, so the ending has to be run by hand.
    complete();
}

void SlideAnimation::complete()
{
    if (m_widget) {
        m_widget->move(endValue().toPoint());
    }
    // Taken out first: a repeated call finds nothing to run, and the local copy outlives this
    // object if the completion deletes the widget.
    auto done = std::move(m_done);
    m_done = nullptr;
    deleteLater();
    if (done) {
        done();
    }
}
