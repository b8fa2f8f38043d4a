/*
 * Keeps process-wide state in one object and announces changes through signals, the window title
 * and a posted notification. The title is rebuilt when either the key window or the badge changes,
 * so the two setters may be called in either order. The reported state comes from the test
 * override first, then from the key window, then from Qt.
 */
#include "platform/Application.h"

#include "platform/Dispatch.h"
#include "platform/NotificationCenter.h"

#include <QGuiApplication>

Application& Application::sharedApplication()
{
    static Application* app = new Application(); // lives for the process
    return *app;
}

QString Application::didReceiveMemoryWarningNotification()
{
    return QStringLiteral("UIApplicationDidReceiveMemoryWarningNotification");
}

void Application::setKeyWindow(QWidget* window)
{
    m_window = window;
    updateTitle();
}

void Application::setNetworkActivityIndicatorVisible(bool visible)
{
    // Calls do not nest: a repeated value emits nothing, and a single false ends any number of
    // trues.
    if (m_activity == visible) {
        return;
    }
    m_activity = visible;
    emit networkActivityChanged(visible);
}

void Application::setApplicationIconBadgeNumber(int number)
{
    // A negative count is stored as 0, which leaves the bare title, while 5 gives "lumapost (5)".
    m_badge = number < 0 ? 0 : number;
    updateTitle();
    emit badgeChanged(m_badge);
}

Application::State Application::applicationState() const
{
    if (m_stateOverride) {
        return *m_stateOverride;
    }
    if (m_window && m_window->isMinimized()) {
        return State::Background;
    }
    switch (QGuiApplication::applicationState()) {
    case Qt::ApplicationActive:
        return State::Active;
    case Qt::ApplicationHidden:
    case Qt::ApplicationSuspended:
        return State::Background;
    case Qt::ApplicationInactive:
        break;
    }
    return State::Inactive;
}

void Application::simulateMemoryWarning()
{
    dispatchMain([] {
        NotificationCenter::defaultCenter().postNotification(didReceiveMemoryWarningNotification());
    });
}

void Application::updateTitle()
{
    if (!m_window) {
        return;
    }
    const QString base = QStringLiteral("lumapost");
    m_window->setWindowTitle(m_badge > 0 ? QStringLiteral("%1 (%2)").arg(base).arg(m_badge) : base);
}
