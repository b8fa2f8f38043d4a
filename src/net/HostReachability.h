#pragma once
// Reachability observer of one host, reporting every change of its outcome (and the first one)
// to a handler and a notification from its own serial thread. It watches the system's view of
// the network, which costs no traffic; only where the system offers none (or cannot tell) does
// it probe the host by TCP connect, once a minute and less often while nothing changes. A
// loopback host is always reachable.
#include <QString>
#include <QtGlobal>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

class QThread;

class HostReachability : public std::enable_shared_from_this<HostReachability>
{
public:
    // The platform's reachability flag bits.
    static constexpr quint32 kSCNetworkReachabilityFlagsReachable = 0x2;
    static constexpr quint32 kSCNetworkReachabilityFlagsConnectionRequired = 0x4;
    static constexpr quint32 kSCNetworkReachabilityFlagsConnectionOnTraffic = 0x8;
    static constexpr quint32 kSCNetworkReachabilityFlagsInterventionRequired = 0x10;
    static constexpr quint32 kSCNetworkReachabilityFlagsConnectionOnDemand = 0x20;
    static constexpr quint32 kSCNetworkReachabilityFlagsIsWWAN = 0x40000;

    // Status: 0 not reachable, 1 reachable over the cellular network, 2 over Wi-Fi or another.
    static constexpr int kNotReachable = 0;
    static constexpr int kReachableViaWWAN = 1;
    static constexpr int kReachableViaWiFi = 2;

    // Posted on every reported change, with the new status as its object.
    static QString didChangedNotificationKey();

    // The probe target: the host and port a TCP connect is tried to.
    struct ReachabilityRef {
        QString host;
        quint16 port = 0;
    };

    using ReachableBlock = std::function<void(HostReachability* observer, bool reachable)>;

    // A new observer of host:port, or nullptr when no target can be made (empty host, port 0).
    static std::shared_ptr<HostReachability> reachabilityWithHostName(const QString& host,
                                                                      quint16 port);
    explicit HostReachability(ReachabilityRef ref);
    ~HostReachability();
    HostReachability(const HostReachability&) = delete;
    HostReachability& operator=(const HostReachability&) = delete;

    // Starts probing; true when observing, also when it already was. The observer then keeps
    // itself alive. Needs the observer to be held by a shared_ptr.
    bool startObserver();
    // Stops probing and lets go of the observer's hold on itself.
    void stopObserver();

    static int reachableWithFlags(quint32 flags);
    // The change step, on the probe thread: notification, then the handler.
    void reachbilityStatusChanged(quint32 flags);

    ReachabilityRef reachableRef() const { return m_ref; }
    // The serial thread "com.XZReachability" the probes and reports run on.
    QThread* reachableQueue() const;
    ReachableBlock reachableBlock() const;
    void setReachableBlock(ReachableBlock block);
    // The status of the latest probe (0 before the first).
    int reachableStatus() const;
    bool isObserving() const;

    // Time between two probes (doubling up to the longest while the host stays reachable), and
    // how long one connect may take.
    static constexpr int kProbeIntervalMs = 60 * 1000;
    static constexpr int kLongestProbeIntervalMs = 8 * 60 * 1000;
    static constexpr int kProbeTimeoutMs = 2000;
    // The wait before the next probe, after one at `interval` whose outcome is given.
    static int nextProbeIntervalMs(int intervalMs, bool reachable, bool changed);
    // Tests probe every host, the loopback too, at a fixed fast pace; negative values restore
    // the defaults (the system's view, and probes at the pace above).
    static void setProbeTimingForTesting(int intervalMs, int timeoutMs);

private:
    class ProbeThread;
    struct Shared;

    ReachabilityRef m_ref;
    // The probe loop's state outlives the observer when the observer is released on the probe
    // thread itself.
    std::shared_ptr<Shared> m_shared;
    ProbeThread* m_thread = nullptr;
    mutable std::mutex m_controlMutex; // start and stop
    mutable std::mutex m_mutex;        // the handler
    ReachableBlock m_block;
    std::shared_ptr<HostReachability> m_reachableObj;
    int m_systemListener = 0; // 0: not listening to the system's view
};
