#include "app/home/LeavableWait.h"

#include "platform/NotificationCenter.h"

LeavableWait::~LeavableWait()
{
    stopWatchingOverlays();
}

void LeavableWait::stopWatchingOverlays()
{
    if (m_overlayWatch != 0) {
        NotificationCenter::defaultCenter().removeObserver(m_overlayWatch);
        m_overlayWatch = 0;
    }
}

void LeavableWait::leave()
{
    if (!isWaiting()) {
        return;
    }
    ++m_ticket;
    end();
}

void LeavableWait::show(const QString& title)
{
    m_wait = ProgressOverlay::start(title);
    if (m_overlayWatch == 0) {
        m_overlayWatch = NotificationCenter::defaultCenter().addObserver(
            ProgressOverlay::changedNotification(), m_owner,
            [self = std::weak_ptr<LeavableWait*>(m_self)](const Notification&) {
                if (const auto wait = self.lock()) {
                    (*wait)->overlaysChanged();
                }
            });
    }
    if (waitingChanged) {
        waitingChanged(true);
    }
}

bool LeavableWait::finish(int ticket)
{
    if (ticket != m_ticket) {
        return false; // left meanwhile
    }
    const bool shown = ProgressOverlay::isShown(m_wait);
    end();
    return shown;
}

void LeavableWait::overlaysChanged()
{
    if (isWaiting() && !ProgressOverlay::isShown(m_wait)) {
        leave();
    }
}

void LeavableWait::end()
{
    // The watch goes first: taking the overlay away below tells of a change again.
    stopWatchingOverlays();
    const bool was = isWaiting();
    ProgressOverlay::stop(m_wait);
    m_wait = 0;
    if (was && waitingChanged) {
        waitingChanged(false);
    }
}
