/*
 * Watches a view's mouse events through an event filter and a single-shot timer started by a left
 * press. If the timer runs out, began is emitted; a release, a double click or too much movement
 * before that stops it. Presses are passed on, so the view still gets them.
 */
#include "ui/LongPressRecognizer.h"

#include <QMouseEvent>

namespace
{
constexpr qreal kAllowableMovement = 10;
}

LongPressRecognizer::LongPressRecognizer(QWidget* view) : QObject(view), m_view(view)
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(500);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        m_state = State::Began;
        emit began();
    });
    view->installEventFilter(this);
}

bool LongPressRecognizer::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_view) {
        return false;
    }
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* me = static_cast<QMouseEvent*>(event);
        if (me->button() == Qt::LeftButton) {
            m_state = State::Possible;
            m_position = me->position();
            m_pressGlobal = me->globalPosition();
            m_timer.start();
        }
        return false;
    }
    case QEvent::MouseMove: {
        auto* me = static_cast<QMouseEvent*>(event);
        // The distance is the sum of both axes in global coordinates: 6 right and 5 down make 11
        // and cancel the long press, leaving the release to the view.
        if (m_timer.isActive() &&
            (me->globalPosition() - m_pressGlobal).manhattanLength() > kAllowableMovement) {
            m_timer.stop();
        }
        return m_state == State::Began;
    }
    case QEvent::MouseButtonDblClick:
        m_timer.stop();
        return false;
    case QEvent::MouseButtonRelease:
        m_timer.stop();
        if (m_state == State::Began) {
            m_state = State::Ended;
            return true;
        }
        return false;
    default:
        return false;
    }
}
