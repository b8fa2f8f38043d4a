#pragma once
// A write the client gives up on while the service still holds it, which the service carries
// out only after it has answered a load the client started once it gave up: that load misses the
// write, and the client has to load once more to show it.
//
// The reply wait is long enough for the write to reach the service on a busy machine before the
// client gives it up, and loads are counted only from when it has arrived: a load answered
// earlier is not one that could miss it.
#include "net/GateFrames.h"
#include "net/GateTransport.h"
#include "sandbox/SandboxServer.h"
#include "support/TestSupport.h"

#include <QVariantMap>
#include <atomic>
#include <functional>
#include <memory>

namespace testsupport
{

class LateLanding
{
public:
    struct Pair {
        int command;
        int command2;
    };

    // Holds the write at `write` until the service has answered the `landsAfterLoad`-th load at
    // `load`; every later load waits until the write has landed.
    LateLanding(sandbox::SandboxServer& server, Pair write, Pair load, int landsAfterLoad)
        : m_server(server), m_write(write), m_load(load),
          m_store(server.handler(write.command, write.command2)),
          m_read(server.handler(load.command, load.command2))
    {
        const auto state = m_state;
        const auto store = m_store;
        const auto read = m_read;
        server.setHandler(write.command, write.command2, [=](const QVariantMap& request) {
            state->arrived.store(true);
            holdUntil(state->land);
            const QVariantMap reply = store(request);
            state->landed.store(true);
            return reply;
        });
        server.setHandler(load.command, load.command2, [=](const QVariantMap& request) {
            if (!state->arrived.load()) {
                return read(request);
            }
            const int load = ++state->loads;
            if (load > landsAfterLoad) {
                holdUntil(state->landed);
            }
            const QVariantMap reply = read(request);
            if (load == landsAfterLoad) {
                state->land.store(true); // read while the service still held the write
            }
            return reply;
        });
    }

    ~LateLanding()
    {
        restore();
        // A test that ended early must not leave a worker held.
        m_state->land.store(true);
        m_state->landed.store(true);
        defaultTimeouts();
    }

    LateLanding(const LateLanding&) = delete;
    LateLanding& operator=(const LateLanding&) = delete;

    // Does `send` under the long reply wait; true once the write has reached the service.
    bool send(const std::function<void()>& act)
    {
        GateTransport::setTimeoutsForTesting(gateframes::kDefaultConnectTimeoutMs, 8000);
        act();
        const bool arrived = waitUntil([state = m_state] { return state->arrived.load(); });
        if (!arrived) {
            defaultTimeouts();
        }
        return arrived;
    }

    // Waits until the client has given the write up and loaded at least `count` times since it
    // arrived; the default reply wait holds from then on.
    bool givenUp(int count)
    {
        const bool gaveUp = waitUntil([this, count] { return loads() >= count; });
        defaultTimeouts();
        return gaveUp;
    }

    // Loads answered or under way since the write arrived.
    int loads() const { return m_state->loads.load(); }

    // Puts the service's own handlers back.
    void restore()
    {
        m_server.setHandler(m_write.command, m_write.command2, m_store);
        m_server.setHandler(m_load.command, m_load.command2, m_read);
    }

private:
    struct State {
        std::atomic<bool> arrived{false};
        std::atomic<bool> land{false};
        std::atomic<bool> landed{false};
        std::atomic<int> loads{0};
    };

    static void defaultTimeouts()
    {
        GateTransport::setTimeoutsForTesting(gateframes::kDefaultConnectTimeoutMs,
                                             gateframes::kDefaultReplyTimeoutMs);
    }

    sandbox::SandboxServer& m_server;
    Pair m_write;
    Pair m_load;
    sandbox::SandboxServer::Handler m_store;
    sandbox::SandboxServer::Handler m_read;
    std::shared_ptr<State> m_state = std::make_shared<State>();
};

} // namespace testsupport
