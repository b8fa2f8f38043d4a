#include "location/video/VideoSession.h"

#include "location/LocationLog.h"
#include "location/video/VideoPlatformConfig.h"
#include "videoclient/LibInstance.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QPointer>
#include <QThreadPool>
#include <mutex>

// What the worker and the screen share: the instance is freed by whichever of the two is last.
struct VideoSession::Shared {
    std::mutex mutex;
    LibInstance* instance = nullptr;

    ~Shared() { Lib_FreeLibInstance(instance); }
};

VideoSession::VideoSession(QObject* parent) : QObject(parent), m_shared(std::make_shared<Shared>())
{
}

VideoSession::~VideoSession()
{
    // Ending a session waits for its threads; a worker does it, never the window's thread.
    auto shared = std::move(m_shared);
    QThreadPool::globalInstance()->start(
        [shared = std::move(shared)]() mutable { shared.reset(); });
}

void VideoSession::start()
{
    if (m_loggingIn) {
        return;
    }
    m_loggingIn = true;
    const VideoPlatformConfig config = VideoPlatformConfig::current();
    QPointer<VideoSession> self(this);
    auto shared = m_shared;
    QThreadPool::globalInstance()->start([self, shared, config] {
        int result = -1;
        {
            std::lock_guard<std::mutex> lock(shared->mutex);
            if (!shared->instance) {
                shared->instance = Lib_InitLibInstance();
            }
            LPLOG(lcLocation) << "Lib_InitLibInstance:" << (shared->instance ? 0 : -1);
            // The login converts the name in place, so both texts go in writable buffers.
            QByteArray user = config.login.toUtf8();
            QByteArray password = config.login.toUtf8();
            if (shared->instance) {
                result = Lib_RequestLogin(shared->instance, config.host.toUtf8().constData(),
                                          config.port, user.data(), password.data());
            }
        }
        LPLOG(lcLocation) << "Lib_RequestLogin:" << result;
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, result] {
                if (self) {
                    self->m_loggingIn = false;
                    emit self->loggedIn(result);
                }
            },
            Qt::QueuedConnection);
    });
}
