// A 1 KB request through Connector to the in-process sandbox on loopback, against the floor:
// the same frame exchanged over a plain blocking socket with the same gzip and no layer.
#include "net/Connector.h"
#include "net/GateFrames.h"
#include "platform/AppPaths.h"
#include "platform/UserDefaults.h"
#include "sandbox/SandboxServer.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QTemporaryDir>

#include <arpa/inet.h>
#include <condition_variable>
#include <mutex>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

sandbox::SandboxServer* g_server = nullptr;

QVariantMap oneKilobyteRequest()
{
    return {{"command", 3},
            {"command2", 1},
            {"context", QVariantMap{{"text", QString(960, QLatin1Char('a'))}, {"page", 1}}}};
}

// What the layer sends for the request above (no session: no token, no school).
QByteArray requestText()
{
    return QJsonDocument(QJsonObject::fromVariantMap(oneKilobyteRequest()))
        .toJson(QJsonDocument::Indented);
}

// One exchange the plainest way: blocking connect, one frame out, read the reply frame, inflate.
bool plainExchange(const QByteArray& frame, quint16 port, std::vector<unsigned char>& area)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(port);
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        ::close(fd);
        return false;
    }
    ::send(fd, frame.constData(), std::size_t(frame.size()), MSG_NOSIGNAL);
    std::size_t received = 0;
    QByteArray text;
    gateframes::ReplyFrameState state = gateframes::ReplyFrameState::NeedMore;
    while (state == gateframes::ReplyFrameState::NeedMore) {
        const ssize_t n = ::recv(fd, area.data() + received, area.size() - received, 0);
        if (n <= 0) {
            break;
        }
        received += std::size_t(n);
        state = gateframes::ReadReplyFrame(area.data(), received, &text);
    }
    ::close(fd);
    return state == gateframes::ReplyFrameState::Complete && !text.isEmpty();
}

void BM_PlainSocketFloor(benchmark::State& state)
{
    const QByteArray text = requestText();
    std::vector<unsigned char> area(gateframes::kAreaSize);
    for (auto _ : state) {
        // The same gzip as the layer, inside the loop as the layer does it per request.
        const QByteArray frame = gateframes::buildRequestFrame(text);
        if (!plainExchange(frame, g_server->workPort(), area)) {
            state.SkipWithError("plain exchange failed");
            break;
        }
    }
}

void BM_ConnectorRequest(benchmark::State& state)
{
    const QVariantMap params = oneKilobyteRequest();
    std::mutex mutex;
    std::condition_variable done;
    for (auto _ : state) {
        bool answered = false;
        bool ok = false;
        // Synchronous: the block runs on the layer's queue, so no event loop is needed here.
        Connector::writeDataWithParameter(
            params, false, false, [&](std::optional<QVariantMap> reply, std::optional<Error> error) {
                std::lock_guard lock(mutex);
                ok = reply.has_value() && !error.has_value();
                answered = true;
                done.notify_one();
            });
        std::unique_lock lock(mutex);
        done.wait(lock, [&] { return answered; });
        if (!ok) {
            state.SkipWithError("request failed");
            break;
        }
    }
}

BENCHMARK(BM_PlainSocketFloor)->UseRealTime()->Repetitions(7)->ReportAggregatesOnly(true);
BENCHMARK(BM_ConnectorRequest)->UseRealTime()->Repetitions(7)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The layer's diagnostics are console lines; set LUMAPOST_BENCH_LOG=1 to time them too.
    if (qEnvironmentVariableIntValue("LUMAPOST_BENCH_LOG") == 0) {
        QLoggingCategory::setFilterRules(QStringLiteral("lumapost.*.debug=false"));
    }
    QApplication app(argc, argv);
    QTemporaryDir profile;
    AppPaths::setDataDir(profile.path());
    UserDefaults::standardUserDefaults().reload();
    UserDefaults::standardUserDefaults().setBool(true, QStringLiteral("com.isReachabilityKey"));

    sandbox::SandboxServer server;
    if (!server.start()) {
        return 1;
    }
    server.setHandler(3, 1, [](const QVariantMap&) { return QVariantMap{{"res", 1}}; });
    g_server = &server;
    Connector::setGateAddress(QStringLiteral("127.0.0.1"), server.gatePort());

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
