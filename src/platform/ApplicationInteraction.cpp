// Ignoring interaction events: an application-wide filter that swallows user input while on.
#include "platform/Application.h"

#include <QCoreApplication>
#include <QEvent>

void Application::beginIgnoringInteractionEvents()
{
    // The filter goes in on the step from 0 to 1 and comes out on the step from 1 to 0, so two
    // begins need two ends.
    if (m_ignoringInteraction++ == 0 && QCoreApplication::instance()) {
        QCoreApplication::instance()->installEventFilter(this);
    }
}

void Application::endIgnoringInteractionEvents()
{
    // An end without a begin is ignored. A count of -1 would make the next begin step to 0 and
    // install no filter.
    if (m_ignoringInteraction == 0) {
        return;
    }
    if (--m_ignoringInteraction == 0 && QCoreApplication::instance()) {
        QCoreApplication::instance()->removeEventFilter(this);
    }
}

bool Application::eventFilter(QObject* watched, QEvent* event)
{
    if (m_ignoringInteraction > 0) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::Wheel:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::Shortcut:
            // Returning true stops the event before the watched object gets it. Other types, such
            // as paints and timers, pass on.
            return true;
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}
