/*
 * Runs a QTimer from construction on, calling the stored function at each timeout until
 * invalidate() stops it and drops the function.
 */
#include "platform/Timer.h"

Timer::Timer(int intervalMs, bool repeats, std::function<void()> fire, QObject* parent)
    : QObject(parent), m_fire(std::move(fire))
{
    m_timer.setInterval(intervalMs);
    m_timer.setSingleShot(!repeats);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        if (m_fire) {
            m_fire();
        }
    });
    m_timer.start();
}

void Timer::invalidate()
{
    m_timer.stop();
    m_fire = nullptr;
}
