/*
 * Runs the gate, work and HTTP servers as one unit and gives tests a single object to script and
 * inspect them. start() creates all three around one stop signal, and shutDown() fires that signal
 * and joins them; both run under the lifecycle mutex. Scripting and record calls skip that mutex
 * and go straight to the shared state objects, so they work before, during and after a run, and
 * handlers survive a restart.
 */
#include "sandbox/SandboxServer.h"

#include "sandbox/GateServer.h"
#include "sandbox/HttpServer.h"
#include "sandbox/SandboxClock.h"
#include "sandbox/SandboxLog.h"
#include "sandbox/SandboxState.h"
#include "sandbox/StopSignal.h"
#include "sandbox/WorkServer.h"

#include <atomic>
#include <mutex>

namespace sandbox
{

// The state objects are declared before the servers built on them, so they are destroyed after
// them.
struct SandboxServer::Impl {
    SandboxState state;
    std::shared_ptr<SandboxClock> clock = std::make_shared<SandboxClock>();
    HttpState httpState;
    std::mutex lifecycle; // start() and stop() may come from different threads
    // Remade on every start, so a stopped server can be started again.
    std::unique_ptr<StopSignal> stopSignal;
    std::unique_ptr<WorkServer> work;
    std::unique_ptr<GateServer> gate;
    std::unique_ptr<HttpServer> http;
    std::atomic<quint16> gatePort{0};
    std::atomic<quint16> workPort{0};
    std::atomic<quint16> httpPort{0};
    QString refusal; // why the server must not start; guarded by lifecycle

    // The caller must hold lifecycle. The null checks let this run on a server that never started
    // or started only in part, and a second call does nothing.
    void shutDown()
    {
        // The signal must fire before the first join, or join() would wait for threads nobody told
        // to stop. It is destroyed last because those threads were given its descriptor.
        if (stopSignal) {
            stopSignal->fire();
        }
        if (gate) {
            gate->join();
        }
        if (work) {
            work->join();
        }
        if (http) {
            http->join();
        }
        gate.reset();
        work.reset();
        http.reset();
        stopSignal.reset();
    }
};

SandboxServer::SandboxServer() : d(std::make_unique<Impl>())
{
    // The lookup asks the state at each call, so a handler replaced later is found. The pointer
    // stays valid because Impl lives on the heap and never moves.
    SandboxState* state = &d->state;
    d->httpState.setCommandLookup(
        [state](int command, int command2) { return state->handler(command, command2); });
}

SandboxServer::~SandboxServer()
{
    stop();
}

bool SandboxServer::start(quint16 gatePort, quint16 workPort, quint16 httpPort)
{
    std::lock_guard lock(d->lifecycle);
    // A present stopSignal marks the server as running; shutDown() clears it, also after a failed
    // start.
    if (d->stopSignal) {
        return false; // already running
    }
    if (!d->refusal.isEmpty()) {
        qCCritical(lcSandbox).noquote() << "sandbox refuses to start:" << d->refusal;
        return false;
    }
    d->stopSignal = std::make_unique<StopSignal>();
    d->work = std::make_unique<WorkServer>(d->state);
    d->gate = std::make_unique<GateServer>(d->state);
    d->http = std::make_unique<HttpServer>(d->httpState);
    const int stopFd = d->stopSignal->fd();
    // The order matters: the gate has to be told the work port, and when 0 was asked for, that is
    // known only once the work server listens. The chain ends at the first failure, and shutDown()
    // then undoes whatever had been started.
    const bool ok = d->stopSignal->isValid() && d->work->listen(workPort) &&
                    d->gate->listen(gatePort) && d->work->start(stopFd) &&
                    d->gate->start(stopFd, d->work->port()) && d->http->listen(httpPort) &&
                    d->http->start(stopFd);
    if (!ok) {
        qCWarning(lcSandbox) << "sandbox cannot listen on gate port" << gatePort << "work port"
                             << workPort;
        d->shutDown();
        return false;
    }
    // The servers are asked for their ports because the arguments may have been 0.
    d->gatePort.store(d->gate->port());
    d->workPort.store(d->work->port());
    d->httpPort.store(d->http->port());
    d->state.setWebBase(QStringLiteral("http://127.0.0.1:%1").arg(d->http->port()));
    return true;
}

void SandboxServer::stop()
{
    std::lock_guard lock(d->lifecycle);
    d->shutDown();
}

quint16 SandboxServer::gatePort() const
{
    // Atomic, so it is read without waiting for a start or stop in progress. It is 0 until a start
    // succeeds and keeps its last value after stop().
    return d->gatePort.load();
}

quint16 SandboxServer::workPort() const
{
    return d->workPort.load();
}

quint16 SandboxServer::httpPort() const
{
    return d->httpPort.load();
}

void SandboxServer::setHandler(int command, int command2, Handler handler)
{
    d->state.setHandler(command, command2, std::move(handler));
}

SandboxServer::Handler SandboxServer::handler(int command, int command2) const
{
    return d->state.handler(command, command2);
}

void SandboxServer::setReplyObserver(ReplyObserver observer)
{
    d->state.setReplyObserver(std::move(observer));
}

void SandboxServer::refuseToStart(const QString& reason)
{
    std::lock_guard lock(d->lifecycle);
    d->refusal = reason.isEmpty() ? QStringLiteral("refused") : reason;
    d->shutDown();
}

void SandboxServer::queueReplyText(const QByteArray& replyText)
{
    // The false selects the text; CloseEarly only fills the unused field.
    d->state.queueReply({false, replyText, Misbehaviour::CloseEarly});
}

void SandboxServer::queueMisbehaviour(Misbehaviour m)
{
    d->state.queueReply({true, QByteArray(), m});
}

void SandboxServer::queueGateReplyText(const QByteArray& text, bool wrongMarkers)
{
    d->state.queueGateReply({text, wrongMarkers});
}

QList<RecordedRequest> SandboxServer::receivedRequests() const
{
    return d->state.requests();
}

QList<QByteArray> SandboxServer::receivedGateQueries() const
{
    return d->state.gateQueries();
}

std::shared_ptr<SandboxClock> SandboxServer::clock() const
{
    return d->clock;
}

QByteArray SandboxServer::avatarPath(qint64 uid) const
{
    return d->httpState.avatar(uid);
}

bool SandboxServer::isAuthorized(qint64 uid) const
{
    return d->httpState.isAuthorized(uid);
}

QStringList SandboxServer::keyTypeFaults() const
{
    return d->state.keyTypeFaults();
}

void SandboxServer::clearRecords()
{
    // The two sides are cleared one after the other under separate locks, so a request arriving in
    // between may be kept by one of them.
    d->state.clearRecords();
    d->httpState.clearRecords();
}

void SandboxServer::setVersionReply(const QVariantMap& reply)
{
    d->httpState.setVersionReply(reply);
}

QList<RecordedHttpRequest> SandboxServer::receivedHttpRequests() const
{
    return d->httpState.requests();
}

} // namespace sandbox
