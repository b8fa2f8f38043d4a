// lumapost-sandbox [--gate-port N] [--work-port N] [--web-port N]: runs the local service until
// SIGINT or SIGTERM, after printing "gate 127.0.0.1:<port> work 127.0.0.1:<port>" and, on a
// line of its own, "web 127.0.0.1:<port>": the web side (pages, uploads, files, the map's
// tiles and town services), which a client reaches with LUMAPOST_WEB=127.0.0.1:<port>.
// lumapost-sandbox push [--profile DIR] [--opened] [TYPE] [KEY=VALUE ...] | ... --json TEXT:
// sends one push message to the client running with that profile folder (by default the one
// of "lumapost --sandbox"). KEY is one of msgId, school_id, uid_get, uid_child_get, get_type,
// original_id, alert; unset fields address the sandbox's "parent" account, and original_id the
// first seeded record of the message's kind. --opened delivers
// it as a notification the user opened from outside the program, which the client routes to
// its screens even while its window is in front.
// lumapost-sandbox video [--port N] [--no-heartbeats]: runs only the video platform server
// (login "12"/"12"); with --no-heartbeats it never answers a heartbeat, so a client logged in
// to it gives the connection up and logs in again. Run the client with
// LUMAPOST_VIDEO=127.0.0.1:<port>.
#include "sandbox/PushSender.h"
#include "sandbox/SandboxServer.h"
#include "sandbox/SeedHandlers.h"
#include "sandbox/VideoPlatformServer.h"

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>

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
    std::fprintf(stderr, "usage: lumapost-sandbox [--gate-port N] [--work-port N] [--web-port N]\n"
                         "       lumapost-sandbox push [--profile DIR] [--opened] [TYPE] "
                         "[KEY=VALUE ...]\n"
                         "       lumapost-sandbox push [--profile DIR] [--opened] --json "
                         "NOTIFICATION\n"
                         "       lumapost-sandbox video [--port N] [--no-heartbeats]\n");
    return 2;
}

std::optional<qint64> parseInteger(const QString& text)
{
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

bool setField(sandbox::PushMessage& message, const QString& key, const QString& value)
{
    if (key == QLatin1String("alert")) {
        message.alert = value;
        return true;
    }
    const std::optional<qint64> number = parseInteger(value);
    if (!number) {
        return false;
    }
    if (key == QLatin1String("msgType")) {
        message.msgType = int(*number);
    } else if (key == QLatin1String("msgId")) {
        message.msgId = *number;
    } else if (key == QLatin1String("school_id")) {
        message.schoolId = *number;
    } else if (key == QLatin1String("uid_get")) {
        message.uidGet = *number;
    } else if (key == QLatin1String("uid_child_get")) {
        message.uidChildGet = *number;
    } else if (key == QLatin1String("get_type")) {
        message.getType = int(*number);
    } else if (key == QLatin1String("original_id")) {
        message.originalId = *number;
    } else {
        return false;
    }
    return true;
}

int sendPushCommand(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments().mid(2);
    QString profile = sandbox::sandboxProfileFolder();
    sandbox::PushMessage message;
    std::optional<QVariantMap> json;
    bool typeGiven = false;
    bool idGiven = false;
    bool opened = false;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& arg = args.at(i);
        if (arg == QLatin1String("--profile") && i + 1 < args.size()) {
            profile = args.at(++i);
        } else if (arg == QLatin1String("--opened")) {
            opened = true;
        } else if (arg == QLatin1String("--json") && i + 1 < args.size()) {
            const QJsonDocument doc = QJsonDocument::fromJson(args.at(++i).toUtf8());
            if (!doc.isObject()) {
                std::fprintf(stderr, "lumapost-sandbox: --json needs a JSON object\n");
                return 2;
            }
            json = doc.object().toVariantMap();
        } else if (arg.contains(QLatin1Char('='))) {
            const qsizetype eq = arg.indexOf(QLatin1Char('='));
            if (!setField(message, arg.left(eq), arg.mid(eq + 1))) {
                return usage();
            }
            idGiven = idGiven || arg.left(eq) == QLatin1String("original_id");
        } else if (!typeGiven && parseInteger(arg)) {
            message.msgType = int(*parseInteger(arg));
            typeGiven = true;
        } else {
            return usage();
        }
    }
    if (!idGiven) {
        message.originalId = sandbox::firstSeededRecordId(message.msgType);
    }
    if (!QDir(profile).exists()) {
        std::fprintf(stderr, "lumapost-sandbox: no profile folder %s\n", qPrintable(profile));
        return 1;
    }
    const QString socket = sandbox::pushSocketName(profile);
    const bool sent = json ? sandbox::sendPush(socket, *json, opened)
                           : sandbox::sendPush(socket, message, opened);
    if (!sent) {
        std::fprintf(stderr, "lumapost-sandbox: no client listens for pushes of %s\n",
                     qPrintable(profile));
        return 1;
    }
    std::printf("sent to %s\n", qPrintable(socket));
    return 0;
}

sigset_t blockStopSignals()
{
    // Blocked before any server thread starts, so only sigwait ever sees them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    return stopSignals;
}

int runVideoServer(int argc, char** argv)
{
    quint16 port = 9901;
    bool answerHeartbeats = true;
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--port" && i + 1 < argc) {
            const auto value = parsePort(argv[++i]);
            if (!value) {
                return usage();
            }
            port = *value;
        } else if (arg == "--no-heartbeats") {
            answerHeartbeats = false;
        } else {
            return usage();
        }
    }
    sigset_t stopSignals = blockStopSignals();
    sandbox::VideoPlatformServer server;
    server.setAnswerHeartbeats(answerHeartbeats);
    if (!server.start(port)) {
        std::fprintf(stderr, "lumapost-sandbox: cannot listen on port %u\n", unsigned(port));
        return 1;
    }
    std::printf("video 127.0.0.1:%u%s\n", unsigned(server.port()),
                answerHeartbeats ? "" : " (heartbeats not answered)");
    std::fflush(stdout);
    int received = 0;
    sigwait(&stopSignals, &received);
    server.stop();
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc >= 2 && std::strcmp(argv[1], "push") == 0) {
        return sendPushCommand(argc, argv);
    }
    if (argc >= 2 && std::strcmp(argv[1], "video") == 0) {
        return runVideoServer(argc, argv);
    }
    std::optional<quint16> gatePort;
    quint16 workPort = 0;
    quint16 webPort = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if ((arg == "--gate-port" || arg == "--work-port" || arg == "--web-port") && i + 1 < argc) {
            const auto port = parsePort(argv[++i]);
            if (!port) {
                return usage();
            }
            if (arg == "--gate-port") {
                gatePort = *port;
            } else if (arg == "--work-port") {
                workPort = *port;
            } else {
                webPort = *port;
            }
        } else {
            return usage();
        }
    }

    // The town's map tiles and panoramas are drawn with text, which needs the fonts of a GUI
    // application; no window is ever shown.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    int appArgc = 1;
    QGuiApplication app(appArgc, argv);

    sigset_t stopSignals = blockStopSignals();

    sandbox::SandboxServer server;
    if (!sandbox::registerSeedHandlers(server)) {
        std::fprintf(stderr, "lumapost-sandbox: the handler tables conflict (see the log)\n");
        return 1;
    }
    bool started = server.start(gatePort.value_or(kDefaultGatePort), workPort, webPort);
    if (!started && !gatePort) {
        // the usual gate port is taken: any free one
        started = server.start(0, workPort, webPort);
    }
    if (!started) {
        std::fprintf(stderr, "lumapost-sandbox: cannot listen on the requested ports\n");
        return 1;
    }
    std::printf("gate 127.0.0.1:%u work 127.0.0.1:%u\n", unsigned(server.gatePort()),
                unsigned(server.workPort()));
    std::printf("web 127.0.0.1:%u\n", unsigned(server.httpPort()));
    std::fflush(stdout);

    int received = 0;
    sigwait(&stopSignals, &received);
    server.stop();
    return 0;
}
