/*
 * Keeps a mutex-guarded list of observers and calls those whose name matches, in the order they
 * were added. Posting collects the handlers under the lock and runs them after releasing it.
 */
#include "platform/NotificationCenter.h"

#include <algorithm>

NotificationCenter& NotificationCenter::defaultCenter()
{
    static NotificationCenter* center = new NotificationCenter(); // lives for the process
    return *center;
}

int NotificationCenter::addObserver(const QString& name, QObject* receiver, Handler handler)
{
    QMutexLocker lock(&m_mutex);
    const int token = m_nextToken++;
    m_entries.push_back(
        {token, name, QPointer<QObject>(receiver), receiver != nullptr, std::move(handler)});
    return token;
}

void NotificationCenter::removeObserver(int token)
{
    QMutexLocker lock(&m_mutex);
    std::erase_if(m_entries, [token](const Entry& e) { return e.token == token; });
}

void NotificationCenter::removeObserver(QObject* receiver)
{
    QMutexLocker lock(&m_mutex);
    std::erase_if(m_entries, [receiver](const Entry& e) { return e.receiver == receiver; });
}

void NotificationCenter::postNotification(const QString& name, const QVariant& object,
                                          const QVariantMap& userInfo)
{
    std::vector<Handler> handlers;
    {
        QMutexLocker lock(&m_mutex);
        // An observer added with a null receiver has hadReceiver false, so it is not taken for one
        // whose receiver died.
        std::erase_if(m_entries,
                      [](const Entry& e) { return e.hadReceiver && e.receiver.isNull(); });
        for (const auto& e : m_entries) {
            if (e.name == name) {
                handlers.push_back(e.handler);
            }
        }
    }
    // The lock is released by now, since a handler that posts or adds an observer would otherwise
    // deadlock on it.
    const Notification note{name, object, userInfo};
    for (const auto& h : handlers) {
        h(note);
    }
}
