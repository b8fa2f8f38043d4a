#pragma once
// Reads the service answers as it held the thing when they arrived, but only once the test lets
// them go: how a test makes a load asked before a write come back after that write has been
// answered, as a busy service may.
//
// Only the reads that arrive while it holds are held; going out of scope lets them go and puts
// the service's own handlers back, so a test that ends early leaves no worker held.
#include "sandbox/SandboxServer.h"
#include "support/TestSupport.h"

#include <QList>
#include <QVariantMap>
#include <atomic>
#include <memory>
#include <utility>

namespace testsupport
{

class ReadsAnsweredLate
{
public:
    // Fewer than the client's exchanges at once (8).
    static constexpr int kMostHeld = 4;

    ReadsAnsweredLate(sandbox::SandboxServer& server, const QList<std::pair<int, int>>& pairs)
        : m_server(server)
    {
        for (const auto& [command, command2] : pairs) {
            const sandbox::SandboxServer::Handler own = server.handler(command, command2);
            m_own.append({{command, command2}, own});
            const auto state = m_state;
            server.setHandler(command, command2, [state, own](const QVariantMap& request) {
                const QVariantMap reply = own(request);
                // The client runs a bounded number of exchanges at once: holding as many would
                // leave none for the write the test makes next, so only the first few are held.
                if (state->holding.load() && state->held.fetch_add(1) < kMostHeld) {
                    holdUntil(state->release, 60000);
                } else if (state->holding.load()) {
                    --state->held;
                }
                return reply;
            });
        }
    }

    ~ReadsAnsweredLate()
    {
        release();
        for (const auto& [pair, own] : std::as_const(m_own)) {
            m_server.setHandler(pair.first, pair.second, own);
        }
    }

    ReadsAnsweredLate(const ReadsAnsweredLate&) = delete;
    ReadsAnsweredLate& operator=(const ReadsAnsweredLate&) = delete;

    // The reads that arrive from now on are held (answered as read now).
    void hold() { m_state->holding.store(true); }
    // The reads that arrive from now on are answered at once; those held stay held.
    void stopHolding() { m_state->holding.store(false); }
    // Reads held so far.
    int held() const { return m_state->held.load(); }
    // Lets the held answers go.
    void release() { m_state->release.store(true); }

private:
    struct State {
        std::atomic<bool> holding{false};
        std::atomic<bool> release{false};
        std::atomic<int> held{0};
    };

    sandbox::SandboxServer& m_server;
    QList<std::pair<std::pair<int, int>, sandbox::SandboxServer::Handler>> m_own;
    std::shared_ptr<State> m_state = std::make_shared<State>();
};

} // namespace testsupport
