/*
 * Posts callables to the event loop of the application object's thread. Without an application
 * object, or given an empty callable, both functions drop the work silently.
 */
#include "platform/Dispatch.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>
#include <QTimer>

bool isMainThread()
{
    auto* app = QCoreApplication::instance();
    return app != nullptr && QThread::currentThread() == app->thread();
}

void dispatchMain(std::function<void()> fn)
{
    auto* app = QCoreApplication::instance();
    if (app == nullptr || !fn) {
        return;
    }
    QMetaObject::invokeMethod(app, std::move(fn), Qt::QueuedConnection);
}

void dispatchAfter(int ms, std::function<void()> fn)
{
    auto* app = QCoreApplication::instance();
    if (app == nullptr || !fn) {
        return;
    }
    if (isMainThread()) {
        QTimer::singleShot(ms, app, std::move(fn));
        return;
    }
    // From another thread the timer is started by a queued call, so ms counts from when the main
    // thread runs that call.
    dispatchMain([ms, fn = std::move(fn)]() mutable {
        QTimer::singleShot(ms, QCoreApplication::instance(), std::move(fn));
    });
}
