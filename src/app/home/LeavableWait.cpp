#include "app/home/LeavableWait.h"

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

void LeavableWait::end()
{
    const bool was = isWaiting();
    ProgressOverlay::stop(m_wait);
    m_wait = 0;
    if (was && waitingChanged) {
        waitingChanged(false);
    }
}
