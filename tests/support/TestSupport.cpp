/*
 * Waits in two ways: by turning the event loop between short sleeps, so queued work can bring
 * about what a test looks for, or by sleeping alone, which delivers no events and suits a worker
 * thread. Only the predicate wait stretches its limit under the sanitizers.
 */
#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QThread>
#include <QWidget>

#if defined(LUMAPOST_SANITIZED)
extern "C" const char* __asan_default_options();
#endif

namespace testsupport
{

// Under the sanitizers everything runs several times slower, and on a busy machine a reply
// can take longer than a limit meant for the normal build.
#if defined(LUMAPOST_SANITIZED)
constexpr int kSlowdown = 3;
#else
constexpr int kSlowdown = 1;
#endif

bool waitUntil(const std::function<bool()>& pred, int timeoutMs)
{
    timeoutMs *= kSlowdown;
    QElapsedTimer timer;
    timer.start();
    while (!pred()) {
        if (timer.elapsed() > timeoutMs) {
            // Asked once more, as pred may have come true since the check that opened this round.
            return pred();
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    }
    return true;
}

void holdUntil(const std::atomic<bool>& flag, int capMs)
{
    // Counts sleeps, not elapsed time: a cap of 20000 ends after 2000 sleeps, later on a loaded
    // machine.
    for (int waited = 0; waited < capMs && !flag.load(); waited += 10) {
        QThread::msleep(10);
    }
}

void processEventsFor(int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    }
}

void saveGrab(QWidget* widget, const QString& name)
{
    const QString dir = qEnvironmentVariable("LUMAPOST_GRAB_DIR");
    if (dir.isEmpty() || !widget) {
        return;
    }
    QDir().mkpath(dir);
    widget->grab().save(QDir(dir).filePath(name + QStringLiteral(".png")));
}

bool webEngineCannotRunHere()
{
#if defined(LUMAPOST_SANITIZED)
    // Joins the built-in options and the environment's; only the exact spelling with =0 counts as
    // off.
    const QByteArray options = QByteArray(__asan_default_options()) + ':' + qgetenv("ASAN_OPTIONS");
    return !options.contains("new_delete_type_mismatch=0");
#else
    return false;
#endif
}

} // namespace testsupport
