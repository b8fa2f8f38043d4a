/*
 * Watches one host and port by connecting to it over TCP at intervals on a thread of its own, and
 * reports when the outcome changes. ProbeThread turns each probe into flags, stores the status
 * derived from them and calls reachbilityStatusChanged, which posts a notification and then runs
 * the block, all on the probe thread. The object and its thread communicate through Shared, which
 * both own. While observing, the object also holds a shared pointer to itself, so it lives until
 * stopObserver() even if callers drop theirs.
 */
#include "net/XZReachability.h"

#include "net/NetLog.h"
#include "platform/NotificationCenter.h"

#include <QTcpSocket>
#include <QThread>
#include <atomic>
#include <chrono>

namespace
{
std::atomic<int> g_probeIntervalMs{XZReachability::kProbeIntervalMs};
std::atomic<int> g_probeTimeoutMs{XZReachability::kProbeTimeoutMs};

// One probe: a TCP connect to the target within the timeout. A connect that succeeds is what
// the request layer needs, so it counts as reachable (not over a cellular network).
quint32 probeFlags(const XZReachability::ReachabilityRef& ref)
{
    QTcpSocket socket;
    socket.connectToHost(ref.host, ref.port);
    const bool connected = socket.waitForConnected(g_probeTimeoutMs.load());
    socket.abort();
    return connected ? XZReachability::kSCNetworkReachabilityFlagsReachable : 0;
}
} // namespace

// Outlives the observer when that is destroyed inside a report: the probe thread still needs the
// mutex and the stopping flag to leave its loop. The weak owner avoids keeping the observer alive
// from here.
struct XZReachability::Shared {
    std::mutex mutex;
    std::condition_variable wake;
    bool stopping = false;
    std::weak_ptr<XZReachability> owner;
    std::atomic<int> status{0};
};

class XZReachability::ProbeThread : public QThread
{
public:
    ProbeThread(std::shared_ptr<Shared> shared, ReachabilityRef ref)
        : m_shared(std::move(shared)), m_ref(std::move(ref))
    {
        setObjectName(QStringLiteral("com.XZReachability"));
    }

protected:
    void run() override
    {
        // Makes the first probe of a run report even when it fails: its flags are then 0, the same
        // as the initial lastFlags.
        bool reported = false;
        quint32 lastFlags = 0;
        while (!stopping()) {
            const quint32 flags = probeFlags(m_ref);
            // Stored before the report, so a handler that asks for reachableStatus() sees the new
            // value.
            m_shared->status.store(reachableWithFlags(flags));
            if (!stopping() && (!reported || flags != lastFlags)) {
                reported = true;
                lastFlags = flags;
                // Held for the report only: the observer may be let go inside its handler.
                if (auto self = m_shared->owner.lock()) {
                    self->reachbilityStatusChanged(flags);
                }
            }
            std::unique_lock lock(m_shared->mutex);
            // Sleeps for the interval but wakes at once on a stop. The predicate is checked under
            // the mutex, so a stop requested just before the wait is not missed. A connect in
            // progress is not cut short by the wake.
            m_shared->wake.wait_for(lock, std::chrono::milliseconds(g_probeIntervalMs.load()),
                                    [this] { return m_shared->stopping; });
        }
    }

private:
    bool stopping()
    {
        std::lock_guard lock(m_shared->mutex);
        return m_shared->stopping;
    }

    std::shared_ptr<Shared> m_shared;
    ReachabilityRef m_ref;
};

QString XZReachability::didChangedNotificationKey()
{
    return QStringLiteral("XZReachabilityDidChangedNotificationKey");
}

std::shared_ptr<XZReachability> XZReachability::reachabilityWithHostName(const QString& host,
                                                                         quint16 port)
{
    if (host.trimmed().isEmpty() || port == 0) {
        LPLOG(lcNet) << "无法观察的地址: " << host << ":" << port;
        return nullptr;
    }
    return std::make_shared<XZReachability>(ReachabilityRef{host, port});
}

// The thread is built from m_shared and m_ref, so both members must be declared before it. It does
// not run until startObserver().
XZReachability::XZReachability(ReachabilityRef ref)
    : m_ref(std::move(ref)), m_shared(std::make_shared<Shared>()),
      m_thread(new ProbeThread(m_shared, m_ref))
{
}

XZReachability::~XZReachability()
{
    {
        std::lock_guard lock(m_shared->mutex);
        m_shared->stopping = true;
    }
    m_shared->wake.notify_all();
    if (QThread::currentThread() == m_thread) {
        // Let go inside a report, on the probe thread itself: it cannot wait for itself, so the
        // thread object goes once its loop has ended.
        QObject::connect(m_thread, &QThread::finished, m_thread, &QObject::deleteLater);
        return;
    }
    m_thread->wait();
    delete m_thread;
}

bool XZReachability::startObserver()
{
    std::lock_guard control(m_controlMutex);
    // The self-reference doubles as the "observing" mark, which makes a second start a harmless
    // success.
    if (m_reachableObj.get() == this) {
        return true;
    }
    auto self = weak_from_this().lock();
    // Only an object owned by a shared_ptr can hold itself; for one built on the stack the lock
    // gives null.
    if (!self) {
        LPLOG(lcNet) << "观察者没有被共享持有, 无法开始";
        m_reachableObj.reset();
        return false;
    }
    const bool onProbeThread = QThread::currentThread() == m_thread;
    if (!onProbeThread) {
        m_thread->wait(); // a loop told to stop ends before a new one starts
    }
    {
        std::lock_guard lock(m_shared->mutex);
        m_shared->stopping = false;
        // The loop reads owner without the mutex. That works because it is written only after the
        // loop has ended, or on the probe thread itself.
        m_shared->owner = self;
    }
    // Restarted from inside a report the loop is still running and simply goes on.
    if (!onProbeThread) {
        m_thread->start();
    }
    m_reachableObj = std::move(self);
    return true;
}

void XZReachability::stopObserver()
{
    std::shared_ptr<XZReachability> release; // may be the last hold: goes after the lock
    std::lock_guard control(m_controlMutex);
    {
        std::lock_guard lock(m_shared->mutex);
        // Set under the mutex that the sleeping loop checks it with, then signalled. From another
        // thread the wait below means that no report is still running when this returns; from
        // inside a report the loop ends after the handler does.
        m_shared->stopping = true;
    }
    m_shared->wake.notify_all();
    if (QThread::currentThread() != m_thread) {
        m_thread->wait();
    }
    release = std::move(m_reachableObj);
}

int XZReachability::reachableWithFlags(quint32 flags)
{
    if ((flags & kSCNetworkReachabilityFlagsReachable) == 0) {
        return kNotReachable;
    }
    if ((flags & kSCNetworkReachabilityFlagsIsWWAN) != 0) {
        return kReachableViaWWAN;
    }
    // A connection that still has to be made counts as Wi-Fi if it comes up by itself. Reachable
    // with ConnectionRequired and ConnectionOnDemand gives kReachableViaWiFi; adding
    // InterventionRequired gives kNotReachable. The probes here yield only Reachable or 0, so they
    // end in kReachableViaWiFi or kNotReachable.
    const bool onTrafficOrDemand = (flags & (kSCNetworkReachabilityFlagsConnectionOnTraffic |
                                             kSCNetworkReachabilityFlagsConnectionOnDemand)) != 0;
    if (onTrafficOrDemand && (flags & kSCNetworkReachabilityFlagsInterventionRequired) == 0) {
        return kReachableViaWiFi;
    }
    if ((flags & kSCNetworkReachabilityFlagsConnectionRequired) == 0) {
        return kReachableViaWiFi;
    }
    return kNotReachable;
}

void XZReachability::reachbilityStatusChanged(quint32 flags)
{
    const int status = reachableWithFlags(flags);
    LPLOG(lcNet) << "网络状态变化: " << status;
    NotificationCenter::defaultCenter().postNotification(didChangedNotificationKey(), status);
    // Works on a copy, so m_mutex is free while the block runs and the block may itself call
    // setReachableBlock().
    if (auto block = reachableBlock()) {
        block(this, status != kNotReachable);
    }
}

QThread* XZReachability::reachableQueue() const
{
    return m_thread;
}

XZReachability::ReachableBlock XZReachability::reachableBlock() const
{
    std::lock_guard lock(m_mutex);
    return m_block;
}

void XZReachability::setReachableBlock(ReachableBlock block)
{
    std::lock_guard lock(m_mutex);
    m_block = std::move(block);
}

int XZReachability::reachableStatus() const
{
    // Reads 0 before the first probe has finished, and keeps the last result after a stop.
    return m_shared->status.load();
}

bool XZReachability::isObserving() const
{
    std::lock_guard control(m_controlMutex);
    return m_reachableObj.get() == this;
}

void XZReachability::setProbeTimingForTesting(int intervalMs, int timeoutMs)
{
    // Negative values restore the defaults, while 0 is taken as given. The timing is shared by all
    // observers, and a wait already under way keeps its old length.
    g_probeIntervalMs.store(intervalMs < 0 ? kProbeIntervalMs : intervalMs);
    g_probeTimeoutMs.store(timeoutMs < 0 ? kProbeTimeoutMs : timeoutMs);
}
