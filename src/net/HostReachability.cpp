#include "net/HostReachability.h"

#include "net/NetLog.h"
#include "net/SystemNetworkWatch.h"
#include "platform/NotificationCenter.h"

#include <QHostAddress>
#include <QTcpSocket>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <optional>

namespace
{
std::atomic<int> g_probeIntervalMs{HostReachability::kProbeIntervalMs};
std::atomic<int> g_probeTimeoutMs{HostReachability::kProbeTimeoutMs};
std::atomic<bool> g_probeOnly{false}; // tests: probes at a fixed pace, nothing else

bool isLoopback(const QString& host)
{
    return host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0 ||
           QHostAddress(host).isLoopback();
}

// An address a network without a way out still reaches.
bool isLocalNetwork(const QString& host)
{
    const QHostAddress address(host);
    for (const char* subnet : {"10.0.0.0/8", "172.16.0.0/12", "192.168.0.0/16", "169.254.0.0/16",
                               "fc00::/7", "fe80::/10"}) {
        if (address.isInSubnet(QHostAddress::parseSubnet(QLatin1String(subnet)))) {
            return true;
        }
    }
    return false;
}

// What is known of the host without sending anything; none when only a probe can tell.
std::optional<quint32> flagsWithoutTraffic(const HostReachability::ReachabilityRef& ref)
{
    if (isLoopback(ref.host)) {
        return HostReachability::kSCNetworkReachabilityFlagsReachable;
    }
    const SystemNetworkWatch::Snapshot system = SystemNetworkWatch::snapshot();
    switch (system.state) {
    case SystemNetworkWatch::State::None:
    case SystemNetworkWatch::State::Unknown:
        return std::nullopt;
    case SystemNetworkWatch::State::Disconnected:
        return 0;
    case SystemNetworkWatch::State::Local:
        return isLocalNetwork(ref.host) ? HostReachability::kSCNetworkReachabilityFlagsReachable
                                        : 0;
    case SystemNetworkWatch::State::Online:
        break;
    }
    return HostReachability::kSCNetworkReachabilityFlagsReachable |
           (system.cellular ? HostReachability::kSCNetworkReachabilityFlagsIsWWAN : 0);
}

// One probe: a TCP connect to the target within the timeout. A connect that succeeds is what
// the request layer needs, so it counts as reachable (not over a cellular network).
quint32 probeFlags(const HostReachability::ReachabilityRef& ref)
{
    QTcpSocket socket;
    socket.connectToHost(ref.host, ref.port);
    const bool connected = socket.waitForConnected(g_probeTimeoutMs.load());
    socket.abort();
    return connected ? HostReachability::kSCNetworkReachabilityFlagsReachable : 0;
}
} // namespace

struct HostReachability::Shared {
    std::mutex mutex;
    std::condition_variable wake;
    bool stopping = false;
    quint64 systemChanges = 0; // counts the system's reports, to wake the loop on one
    std::weak_ptr<HostReachability> owner;
    std::atomic<int> status{0};
};

class HostReachability::ProbeThread : public QThread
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
        bool reported = false;
        quint32 lastFlags = 0;
        int interval = g_probeIntervalMs.load();
        while (!stopping()) {
            quint64 seenChanges = 0;
            {
                std::lock_guard lock(m_shared->mutex);
                seenChanges = m_shared->systemChanges;
            }
            const bool probeOnly = g_probeOnly.load();
            std::optional<quint32> known = probeOnly ? std::nullopt : flagsWithoutTraffic(m_ref);
            if (known && *known == 0) {
                // A system that says the host cannot be reached is checked by probes now and
                // then: some backends never report the network's return, and a program started
                // offline would refuse every request until it is restarted.
                known.reset();
            }
            const quint32 flags = known ? *known : probeFlags(m_ref);
            m_shared->status.store(reachableWithFlags(flags));
            const bool changed = !reported || flags != lastFlags;
            if (!stopping() && changed) {
                reported = true;
                lastFlags = flags;
                // Held for the report only: the observer may be let go inside its handler.
                if (auto self = m_shared->owner.lock()) {
                    self->reachbilityStatusChanged(flags);
                }
            }
            const auto woken = [this, seenChanges] {
                return m_shared->stopping || m_shared->systemChanges != seenChanges;
            };
            std::unique_lock lock(m_shared->mutex);
            if (known) {
                m_shared->wake.wait(lock, woken); // until the system reports a change
                continue;
            }
            interval = probeOnly ? g_probeIntervalMs.load()
                                 : nextProbeIntervalMs(interval, flags != 0, changed);
            m_shared->wake.wait_for(lock, std::chrono::milliseconds(interval), woken);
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

QString HostReachability::didChangedNotificationKey()
{
    return QStringLiteral("XZReachabilityDidChangedNotificationKey");
}

std::shared_ptr<HostReachability> HostReachability::reachabilityWithHostName(const QString& host,
                                                                             quint16 port)
{
    if (host.trimmed().isEmpty() || port == 0) {
        LPLOG(lcNet) << "无法观察的地址: " << host << ":" << port;
        return nullptr;
    }
    return std::make_shared<HostReachability>(ReachabilityRef{host, port});
}

HostReachability::HostReachability(ReachabilityRef ref)
    : m_ref(std::move(ref)), m_shared(std::make_shared<Shared>()),
      m_thread(new ProbeThread(m_shared, m_ref))
{
}

HostReachability::~HostReachability()
{
    if (m_systemListener != 0) {
        SystemNetworkWatch::removeListener(m_systemListener);
    }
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

bool HostReachability::startObserver()
{
    std::lock_guard control(m_controlMutex);
    if (m_reachableObj.get() == this) {
        return true;
    }
    auto self = weak_from_this().lock();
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
        m_shared->owner = self;
    }
    if (!g_probeOnly.load() && m_systemListener == 0 && SystemNetworkWatch::load()) {
        std::weak_ptr<Shared> shared = m_shared;
        m_systemListener = SystemNetworkWatch::addListener([shared] {
            if (auto s = shared.lock()) {
                {
                    std::lock_guard lock(s->mutex);
                    ++s->systemChanges;
                }
                s->wake.notify_all();
            }
        });
    }
    // Restarted from inside a report the loop is still running and simply goes on.
    if (!onProbeThread) {
        m_thread->start();
    }
    m_reachableObj = std::move(self);
    return true;
}

void HostReachability::stopObserver()
{
    std::shared_ptr<HostReachability> release; // may be the last hold: goes after the lock
    std::lock_guard control(m_controlMutex);
    {
        std::lock_guard lock(m_shared->mutex);
        m_shared->stopping = true;
    }
    m_shared->wake.notify_all();
    if (QThread::currentThread() != m_thread) {
        m_thread->wait();
    }
    release = std::move(m_reachableObj);
}

int HostReachability::reachableWithFlags(quint32 flags)
{
    if ((flags & kSCNetworkReachabilityFlagsReachable) == 0) {
        return kNotReachable;
    }
    if ((flags & kSCNetworkReachabilityFlagsIsWWAN) != 0) {
        return kReachableViaWWAN;
    }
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

void HostReachability::reachbilityStatusChanged(quint32 flags)
{
    const int status = reachableWithFlags(flags);
    LPLOG(lcNet) << "网络状态变化: " << status;
    NotificationCenter::defaultCenter().postNotification(didChangedNotificationKey(), status);
    if (auto block = reachableBlock()) {
        block(this, status != kNotReachable);
    }
}

QThread* HostReachability::reachableQueue() const
{
    return m_thread;
}

HostReachability::ReachableBlock HostReachability::reachableBlock() const
{
    std::lock_guard lock(m_mutex);
    return m_block;
}

void HostReachability::setReachableBlock(ReachableBlock block)
{
    std::lock_guard lock(m_mutex);
    m_block = std::move(block);
}

int HostReachability::reachableStatus() const
{
    return m_shared->status.load();
}

bool HostReachability::isObserving() const
{
    std::lock_guard control(m_controlMutex);
    return m_reachableObj.get() == this;
}

int HostReachability::nextProbeIntervalMs(int intervalMs, bool reachable, bool changed)
{
    // A lost host is looked for again soon; a steady one less and less often.
    if (!reachable || changed) {
        return kProbeIntervalMs;
    }
    return std::min(std::max(intervalMs, kProbeIntervalMs) * 2, kLongestProbeIntervalMs);
}

void HostReachability::setProbeTimingForTesting(int intervalMs, int timeoutMs)
{
    g_probeOnly.store(intervalMs >= 0);
    g_probeIntervalMs.store(intervalMs < 0 ? kProbeIntervalMs : intervalMs);
    g_probeTimeoutMs.store(timeoutMs < 0 ? kProbeTimeoutMs : timeoutMs);
}
