#pragma once
// The service holds its answers to one command pair until the test releases them: how a test
// keeps a request under way while it checks what the client does meanwhile.
//
// Going out of scope releases whatever is still held and puts the service's own handler back,
// so a test that ends early leaves no worker held.
#include "sandbox/SandboxServer.h"
#include "support/TestSupport.h"

#include <QVariantMap>
#include <atomic>
#include <memory>

namespace testsupport
{

class HeldReply
{
public:
    HeldReply(sandbox::SandboxServer& server, int command, int command2)
        : m_server(server), m_command(command), m_command2(command2),
          m_own(server.handler(command, command2))
    {
        const auto state = m_state;
        const auto own = m_own;
        server.setHandler(command, command2, [state, own](const QVariantMap& request) {
            ++state->count;
            holdUntil(state->release, 60000);
            return own(request);
        });
    }

    ~HeldReply()
    {
        release();
        m_server.setHandler(m_command, m_command2, m_own);
    }

    HeldReply(const HeldReply&) = delete;
    HeldReply& operator=(const HeldReply&) = delete;

    // Whether a request has reached the service since it began to hold.
    bool arrived() const { return count() > 0; }
    // Requests that reached the service, answered or still held.
    int count() const { return m_state->count.load(); }

    // Lets the held answers go, and every later one at once.
    void release() { m_state->release.store(true); }
    // Holds the answers from now on again.
    void hold() { m_state->release.store(false); }

private:
    struct State {
        std::atomic<bool> release{false};
        std::atomic<int> count{0};
    };

    sandbox::SandboxServer& m_server;
    int m_command;
    int m_command2;
    sandbox::SandboxServer::Handler m_own;
    std::shared_ptr<State> m_state = std::make_shared<State>();
};

} // namespace testsupport
