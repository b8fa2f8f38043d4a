#include "net/Client.h"

#include "platform/Application.h"
#include "platform/Dispatch.h"
#include "platform/NotificationCenter.h"

#include <QThread>

#include <algorithm>

namespace
{
// Every exchange blocks its worker for as long as the service takes to answer, up to a minute
// when it is silent. Bounded by the processor count alone, two silent exchanges on a two-core
// machine would hold every other request of every screen behind them. The workers mostly wait
// on sockets, so a few more than the cores cost little.
constexpr int kFewestExchangesAtOnce = 8;

int exchangesAtOnce()
{
    return std::max(kFewestExchangesAtOnce, QThread::idealThreadCount());
}
} // namespace

Client& Client::shareInstance()
{
    static Client* client = new Client(); // lives for the process; C++ statics init once
    return *client;
}

Client::Client() : m_queue(exchangesAtOnce())
{
    // Operations keep running after a warning; only the list lets go of them. The list is
    // also appended to and removed from on other threads, hence the lock.
    NotificationCenter::defaultCenter().addObserver(
        Application::didReceiveMemoryWarningNotification(), &m_observerAnchor,
        [this](const Notification&) {
            auto empty = [this] {
                std::lock_guard lock(m_lock);
                m_usedOperations.clear();
            };
            if (isMainThread()) {
                empty();
            } else {
                dispatchMain(empty);
            }
        });
}

QList<ClientOperationPtr> Client::usedOperations() const
{
    std::lock_guard lock(m_lock);
    return m_usedOperations;
}

void Client::appendUsedOperation(const ClientOperationPtr& op)
{
    std::lock_guard lock(m_lock);
    m_usedOperations.append(op);
}

void Client::removeUsedOperation(const Operation* op)
{
    std::lock_guard lock(m_lock);
    m_usedOperations.removeIf([op](const ClientOperationPtr& p) { return p.get() == op; });
}

QList<ClientOperationPtr> Client::takeUsedOperations()
{
    std::lock_guard lock(m_lock);
    QList<ClientOperationPtr> taken;
    taken.swap(m_usedOperations);
    return taken;
}
