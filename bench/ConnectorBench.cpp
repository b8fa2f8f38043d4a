// The request layer's client cost against the floor, in one interleaved run: the same frame
// exchanged with the in-process sandbox on loopback over a plain blocking socket with the same
// gzip and, for the large reply, the plain JSON parsing with QJsonDocument (reply object, then
// its context text), and no layer.
//   1. a 1 KB request whose reply takes the server no work (goal: within 1.5x the floor)
//   2. a reply of about 1 MB of JSON text, a big school's contacts (goal: within 1.5x)
// Each round times a batch of each in turn (the order alternating per round); the medians of
// the rounds, their ratio and the goal are printed. bench_ConnectorBench [rounds]
#include "net/Connector.h"
#include "net/GateFrames.h"
#include "platform/AppPaths.h"
#include "platform/MallocArenas.h"
#include "platform/UserDefaults.h"
#include "sandbox/SandboxServer.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QTemporaryDir>

#include <algorithm>
#include <arpa/inet.h>
#include <condition_variable>
#include <cstdio>
#include <functional>
#include <mutex>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace
{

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

// About 1 MB of reply text: the contacts list as the context's JSON text.
QByteArray contactsReplyText()
{
    QVariantList list;
    for (int i = 0; i < 12000; ++i) {
        list.append(QVariantMap{{"uid", i},
                                {"name", QStringLiteral("家长%1").arg(i)},
                                {"phone", QStringLiteral("138%1").arg(i, 8, 10, QLatin1Char('0'))},
                                {"class", QStringLiteral("三年级二班")}});
    }
    const QByteArray context = QJsonDocument(QJsonObject{{"list", QJsonValue::fromVariant(list)}})
                                   .toJson(QJsonDocument::Compact);
    return QJsonDocument(QJsonObject{{"command", 3},
                                     {"command2", 1},
                                     {"context", QString::fromUtf8(context)}})
        .toJson(QJsonDocument::Compact);
}

// One exchange the plainest way: blocking connect, one frame out, read the reply frame, inflate.
QByteArray plainExchange(const QByteArray& frame, quint16 port, std::vector<unsigned char>& area)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(port);
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        ::close(fd);
        return {};
    }
    ::send(fd, frame.constData(), std::size_t(frame.size()), MSG_NOSIGNAL);
    std::size_t received = 0;
    QByteArray text;
    gateframes::ReplyFrameState state = gateframes::ReplyFrameState::NeedMore;
    while (state == gateframes::ReplyFrameState::NeedMore && received < area.size()) {
        const ssize_t n = ::recv(fd, area.data() + received, area.size() - received, 0);
        if (n <= 0) {
            break;
        }
        received += std::size_t(n);
        state = gateframes::ReadReplyFrame(area.data(), received, &text);
    }
    ::close(fd);
    return state == gateframes::ReplyFrameState::Complete ? text : QByteArray();
}

// The plain parse: the reply object, then its context text, each with QJsonDocument.
bool plainParse(const QByteArray& text)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(text, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject()) {
        return false;
    }
    QVariantMap reply = doc.object().toVariantMap();
    const QJsonDocument context =
        QJsonDocument::fromJson(reply.value(QStringLiteral("context")).toString().toUtf8(), &error);
    reply.insert(QStringLiteral("context"), context.toVariant());
    return error.error == QJsonParseError::NoError && !reply.isEmpty();
}

bool connectorRequest(const QVariantMap& params)
{
    std::mutex mutex;
    std::condition_variable done;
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
    return ok;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n == 0 ? 0 : (n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2);
}

// Runs rounds of batch-sized batches of floor and layer in turn; the medians per operation.
bool interleave(int rounds, int batch, const std::function<bool()>& floor,
                const std::function<bool()>& layer, double* floorUs, double* layerUs)
{
    std::vector<double> f, l;
    const auto time = [batch](const std::function<bool()>& op, std::vector<double>& into) {
        QElapsedTimer clock;
        clock.start();
        for (int i = 0; i < batch; ++i) {
            if (!op()) {
                return false;
            }
        }
        into.push_back(double(clock.nsecsElapsed()) / 1000.0 / batch);
        return true;
    };
    // A warm-up of each: connections, caches, the gate query.
    if (!floor() || !layer()) {
        return false;
    }
    for (int r = 0; r < rounds; ++r) {
        const bool ok =
            (r % 2 == 0) ? time(floor, f) && time(layer, l) : time(layer, l) && time(floor, f);
        if (!ok) {
            return false;
        }
    }
    *floorUs = median(f);
    *layerUs = median(l);
    return true;
}

void report(const char* what, const char* floorName, double floorUs, double layerUs, double goal)
{
    const double ratio = layerUs / floorUs;
    const bool ms = floorUs > 10000;
    std::printf("%s:\n  %-34s %10.1f %s\n  %-34s %10.1f %s\n  ratio %.2fx  (goal <= %.1fx: %s)\n",
                what, floorName, ms ? floorUs / 1000 : floorUs, ms ? "ms" : "us", "lumapost",
                ms ? layerUs / 1000 : layerUs, ms ? "ms" : "us", ratio, goal,
                ratio <= goal ? "met" : "NOT met");
}

} // namespace

int main(int argc, char** argv)
{
    // As the program does: see MallocArenas.
    MallocArenas::useOneArena();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, QByteArray(argv[1]).toInt()) : 15;
    QTemporaryDir profile;
    AppPaths::setDataDir(profile.path());
    UserDefaults::standardUserDefaults().reload();
    UserDefaults::standardUserDefaults().setBool(true, QStringLiteral("com.isReachabilityKey"));

    sandbox::SandboxServer server;
    if (!server.start()) {
        return 1;
    }
    // The service's own diagnostics are not the client's cost.
    QLoggingCategory::setFilterRules(QStringLiteral("lumapost.sandbox=false"));
    server.setHandler(3, 1, [](const QVariantMap&) { return QVariantMap{{"res", 1}}; });
    g_server = &server;
    Connector::setGateAddress(QStringLiteral("127.0.0.1"), server.gatePort());

    std::vector<unsigned char> area(gateframes::kHeaderSize + gateframes::kMaxReplyLength);
    const QByteArray smallText = requestText();
    const QVariantMap smallParams = oneKilobyteRequest();
    double floorUs = 0;
    double layerUs = 0;
    if (!interleave(
            rounds, 200,
            [&] {
                // The same gzip as the layer, per request as the layer does it.
                const QByteArray frame = gateframes::buildRequestFrame(smallText);
                return !plainExchange(frame, g_server->workPort(), area).isEmpty();
            },
            [&] { return connectorRequest(smallParams); }, &floorUs, &layerUs)) {
        std::fprintf(stderr, "the 1 KB exchange failed\n");
        return 1;
    }
    report("request round trip, client cost (1 KB request, the server does no work)",
           "raw exchange, blocking socket", floorUs, layerUs, 1.5);

    const QByteArray bigReply = contactsReplyText();
    if (!interleave(
            std::max(3, rounds / 2), 3,
            [&] {
                server.queueReplyText(bigReply);
                const QByteArray frame = gateframes::buildRequestFrame(smallText);
                return plainParse(plainExchange(frame, g_server->workPort(), area));
            },
            [&] {
                server.queueReplyText(bigReply);
                return connectorRequest(smallParams);
            },
            &floorUs, &layerUs)) {
        std::fprintf(stderr, "the 1 MB reply failed\n");
        return 1;
    }
    std::printf("(reply of %.2f MB of JSON text)\n", bigReply.size() / 1e6);
    report("reply of about 1 MB of JSON text", "raw exchange + QJsonDocument parse", floorUs,
           layerUs, 1.5);
    return 0;
}
