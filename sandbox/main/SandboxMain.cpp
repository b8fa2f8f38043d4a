// lumapost-sandbox [--gate-port N] [--work-port N]: runs the local service until SIGINT or
// SIGTERM, after printing "gate 127.0.0.1:<port> work 127.0.0.1:<port>".
#include "sandbox/SandboxServer.h"
#include "sandbox/SeedHandlers.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <pthread.h>
#include <string>

namespace
{

constexpr quint16 kDefaultGatePort = 21001;

std::optional<quint16> parsePort(const char* text)
{
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || value < 0 || value > 65535) {
        return std::nullopt;
    }
    return static_cast<quint16>(value);
}

int usage()
{
    std::fprintf(stderr, "usage: lumapost-sandbox [--gate-port N] [--work-port N]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    std::optional<quint16> gatePort;
    quint16 workPort = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if ((arg == "--gate-port" || arg == "--work-port") && i + 1 < argc) {
            const auto port = parsePort(argv[++i]);
            if (!port) {
                return usage();
            }
            if (arg == "--gate-port") {
                gatePort = *port;
            } else {
                workPort = *port;
            }
        } else {
            return usage();
        }
    }

    // Blocked before any server thread starts, so only sigwait below ever sees them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    sandbox::SandboxServer server;
    sandbox::registerSeedHandlers(server);
    bool started = server.start(gatePort.value_or(kDefaultGatePort), workPort);
    if (!started && !gatePort) {
        started = server.start(0, workPort); // the usual gate port is taken: any free one
    }
    if (!started) {
        std::fprintf(stderr, "lumapost-sandbox: cannot listen on the requested ports\n");
        return 1;
    }
    std::printf("gate 127.0.0.1:%u work 127.0.0.1:%u\n", unsigned(server.gatePort()),
                unsigned(server.workPort()));
    std::fflush(stdout);

    int received = 0;
    sigwait(&stopSignals, &received);
    server.stop();
    return 0;
}
