#include "session/SessionWrites.h"

#include <utility>

quint64 SessionWrites::countChange(const QString& subject)
{
    return ++m_changes[subject];
}

bool SessionWrites::isLastChange(const QString& subject, quint64 change) const
{
    return m_changes.value(subject) == change;
}

void SessionWrites::wait(const QString& subject, std::function<void()> send)
{
    // The one that waited is dropped once the one that replaces it is in place: what it holds
    // (a sign it waits under) may look at this list as it goes away.
    std::function<void()> replaced = std::exchange(m_waiting[subject], std::move(send));
    replaced = nullptr;
}

std::function<void()> SessionWrites::takeWaiting(const QString& subject)
{
    return m_waiting.take(subject);
}

void SessionWrites::setUnknown(const QString& subject, bool unknown)
{
    if (unknown) {
        m_unknown.insert(subject);
    } else {
        m_unknown.remove(subject);
    }
}
