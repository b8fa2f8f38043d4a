#include "platform/StaleClickFilter.h"

#include "platform/ViewController.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QStyleHints>
#include <QWidget>
#include <QWindow>

StaleClickFilter::StaleClickFilter(QWidget* window) : QObject(window), m_window(window)
{
    // The window's input arrives at its platform window before any widget sees it, and a
    // screen's show is an event of the screen: the application's filter sees both.
    qApp->installEventFilter(this);
}

StaleClickFilter::~StaleClickFilter()
{
    qApp->removeEventFilter(this);
}

bool StaleClickFilter::isWindowInput(const QObject* watched) const
{
    // Only what the platform delivers counts: a widget sent an event by the program (or a
    // test) is not a click of the user's.
    return m_window && watched == m_window->windowHandle();
}

bool StaleClickFilter::isStale(const QMouseEvent* press) const
{
    if (!m_hadPress || press->timestamp() < m_lastPressTime) {
        return false;
    }
    const quint64 interval = quint64(QGuiApplication::styleHints()->mouseDoubleClickInterval());
    if (press->timestamp() - m_lastPressTime >= interval) {
        return false;
    }
    // A triple click stays one gesture: its third press follows a dropped one.
    return m_screenShownSincePress || m_lastPressDropped;
}

bool StaleClickFilter::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Show:
        if (m_hadPress && qobject_cast<ViewController*>(watched) && m_window &&
            m_window->isAncestorOf(static_cast<QWidget*>(watched))) {
            m_screenShownSincePress = true;
        }
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        if (isWindowInput(watched)) {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            if (event->type() == QEvent::MouseButtonDblClick) {
                // The double click of a press already dropped goes with it.
                return m_swallowing.testFlag(mouse->button());
            }
            const bool stale = isStale(mouse);
            m_hadPress = true;
            m_lastPressTime = mouse->timestamp();
            m_screenShownSincePress = false;
            m_lastPressDropped = stale;
            if (stale) {
                m_swallowing |= mouse->button();
                return true;
            }
        }
        break;
    case QEvent::MouseMove:
        if (isWindowInput(watched) && m_swallowing) {
            return true;
        }
        break;
    case QEvent::MouseButtonRelease:
        if (isWindowInput(watched)) {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            if (m_swallowing.testFlag(mouse->button())) {
                m_swallowing &= ~Qt::MouseButtons(mouse->button());
                return true;
            }
        }
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
