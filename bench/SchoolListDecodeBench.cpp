// The client's own work on the teacher map's in-school list, without a screen: one reply of 900
// pupils against one of 1, from the request to the page of models in the builder's block
// (request frame, the reply frame's gzip, both JSON layers, the rows made models). The reply
// texts are encoded once, as the service sends them, and queued on the sandbox, so its own
// work is no part of the figures. The cases are interleaved; medians and spreads are printed.
// bench_SchoolListDecodeBench [rounds] (default 41)
#include "Samples.h"
#include "location/net/MapLocationRequests.h"
#include "net/Connector.h"
#include "platform/AppPaths.h"
#include "platform/MallocArenas.h"
#include "platform/UserDefaults.h"
#include "sandbox/SandboxServer.h"
#include "session/BaseUser.h"
#include "session/BaseUserRequestSession.h"
#include "session/UserIdentity.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

namespace
{

// The reply of 15/4 with that many pupils, as the service encodes it: the context is JSON text
// inside the JSON reply.
QByteArray listReplyText(int pupils)
{
    QJsonArray rows;
    for (int i = 0; i < pupils; ++i) {
        rows.append(QJsonObject{{"imei", QString::number(861000000100000LL + i)},
                                {"real_name", QStringLiteral("学生%1").arg(i)},
                                {"lat_baidu", 39.9087 + (i % 30) * 0.0001},
                                {"lng_baidu", 116.3975 + (i / 30) * 0.0001},
                                {"io", 0},
                                {"type", i % 3},
                                {"position_type", QStringLiteral("GPS定位")},
                                {"class_name", QStringLiteral("一年级(1)班")}});
    }
    const QByteArray context =
        QJsonDocument(QJsonObject{{"mapCommandEntityResult", rows}, {"count", pupils}})
            .toJson(QJsonDocument::Compact);
    return QJsonDocument(QJsonObject{{"command", 15},
                                     {"command2", 4},
                                     {"context", QString::fromUtf8(context)}})
        .toJson(QJsonDocument::Compact);
}

// Milliseconds from the request to the page in the block; negative when no page came.
double loadOnce(sandbox::SandboxServer& server, const QByteArray& reply, int pupils)
{
    server.queueReplyText(reply);
    bool answered = false;
    int rows = -1;
    QElapsedTimer clock;
    clock.start();
    MapLocationRequests::loadSchoolList(
        nullptr, 0, 1, 1, [&](const Result<SchoolListPage>& result) {
            answered = true;
            rows = result.value ? int(result.value->rows.size()) : -1;
        });
    while (!answered) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    const double ms = double(clock.nsecsElapsed()) / 1e6;
    return rows == pupils ? ms : -1;
}

} // namespace

int main(int argc, char** argv)
{
    // As the program starts: one malloc arena for the request workers and the window.
    MallocArenas::useOneArena();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QLoggingCategory::setFilterRules(QStringLiteral("lumapost.*=false"));
    QApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 41;
    QTemporaryDir profile;
    AppPaths::setDataDir(profile.path());
    BaseUserRequestSession::install();
    UserDefaults::standardUserDefaults().setBool(true, QStringLiteral("com.isReachabilityKey"));
    BaseUser::shareInstance().setUserIndentityArr(BaseUser::IdentityList{
        UserIdentity::fromDictionary({{"uid", "1001"}, {"user_type", 0}, {"school_id", 1}})});
    BaseUser::shareInstance().setSelectedIndexPath(IndexPath{0, 0});

    sandbox::SandboxServer server;
    if (!server.start()) {
        return 1;
    }
    Connector::setGateAddress(QStringLiteral("127.0.0.1"), server.gatePort());
    const QByteArray many = listReplyText(900);
    const QByteArray one = listReplyText(1);
    // A warm-up of each: the gate query, the caches.
    if (loadOnce(server, many, 900) < 0 || loadOnce(server, one, 1) < 0) {
        std::fprintf(stderr, "the list did not load\n");
        return 1;
    }
    Samples manyMs;
    Samples oneMs;
    for (int round = 0; round < rounds; ++round) {
        for (int k = 0; k < 2; ++k) {
            const bool nineHundred = (round + k) % 2 == 0;
            const double ms = nineHundred ? loadOnce(server, many, 900) : loadOnce(server, one, 1);
            if (ms < 0) {
                std::fprintf(stderr, "the list did not load\n");
                return 1;
            }
            (nineHundred ? manyMs : oneMs).add(ms);
        }
    }
    std::printf("the in-school list from request to models, %d interleaved rounds "
                "(reply of %.1f KB of JSON text), ms:\n",
                rounds, many.size() / 1e3);
    std::printf("  900 pupils  %s\n", manyMs.describe("%.2f").c_str());
    std::printf("    1 pupil   %s\n", oneMs.describe("%.2f").c_str());
    server.stop();
    return 0;
}
