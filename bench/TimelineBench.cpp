// The growth timeline holding 1,000 records with pictures against 10: the time from pushing
// the screen to its first paint with its records in, and to scroll one page (a screen height)
// and paint again. The records come from the in-process sandbox as the screen asks for them,
// the pictures from its HTTP side, as in the app.
#include "growth/record/GrowthTimelineScreen.h"
#include "net/Connector.h"
#include "net/GateTransport.h"
#include "platform/AppPaths.h"
#include "platform/AppWindow.h"
#include "platform/NavigationController.h"
#include "platform/TableView.h"
#include "platform/UserDefaults.h"
#include "platform/ViewController.h"
#include "sandbox/SandboxServer.h"
#include "session/BaseUser.h"
#include "session/BaseUserRequestSession.h"
#include "session/UserIdentity.h"
#include "uicore/WindowRequestPresenter.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QMutex>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

namespace
{

// The rows of 18/5 as the service sends them.
QVariantList records(int count, quint16 httpPort)
{
    const QString base = QStringLiteral("http://127.0.0.1:%1/images/growth/").arg(httpPort);
    QVariantList list;
    for (int i = 0; i < count; ++i) {
        QString thumbs, pics;
        const int pictures = 1 + i % 6;
        for (int p = 0; p < pictures; ++p) {
            thumbs += base + QStringLiteral("%1_thumb.png,").arg(i % 40 + p);
            pics += base + QStringLiteral("%1.png,").arg(i % 40 + p);
        }
        list.append(QVariantMap{
            {"id", 100000 - i},
            {"uid_send", 2000 + i % 30},
            {"real_name", QStringLiteral("家长%1").arg(i % 30)},
            {"create_time", QStringLiteral("2026-12-01T08:%1:00").arg(i % 60, 2, 10, QChar('0'))},
            {"context", QString(QStringLiteral("今天在课堂上主动举手回答问题，进步很大！"))
                            .repeated(1 + i % 4)},
            {"commentCount", i % 5},
            {"amazeCount", i % 9},
            {"is_amaze", i % 2},
            {"pic_thumbnail", thumbs},
            {"pic_url", pics}});
    }
    return list;
}

// The rows the sandbox answers the timeline's first page with (set between opens, read on
// the sandbox's thread).
QMutex g_rowsMutex;
QVariantList g_rows;

QVariantList rowsOfPage(const QVariantMap& request)
{
    if (request.value(QStringLiteral("context"))
            .toMap()
            .value(QStringLiteral("pageIndex"))
            .toInt() != 0) {
        return {}; // one page holds every row: no more after it
    }
    QMutexLocker lock(&g_rowsMutex);
    return g_rows;
}

struct Figures {
    double firstPaintMs = 0;
    double scrollMs = 0;
};

// One open of the timeline answered with rows, timed to its first paint with them and to a
// page scrolled.
Figures measureOnce(const QVariantList& rows)
{
    {
        QMutexLocker lock(&g_rowsMutex);
        g_rows = rows;
    }
    Figures f;
    AppWindow window;
    auto* nav = new NavigationController(new ViewController);
    window.setRootViewController(nav);
    window.resize(375, 667);
    window.show();
    QCoreApplication::processEvents();
    QElapsedTimer timer;
    timer.start();
    auto* vc = new GrowthTimelineScreen;
    vc->setType(1);
    nav->pushViewController(vc, false);
    while (vc->processData().size() < rows.size()) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    }
    QCoreApplication::processEvents();
    window.grab();
    f.firstPaintMs = double(timer.nsecsElapsed()) / 1e6;

    timer.restart();
    TableView* table = vc->tableView();
    table->setContentOffset(table->contentOffset() + table->viewport()->height());
    QCoreApplication::processEvents();
    window.grab();
    f.scrollMs = double(timer.nsecsElapsed()) / 1e6;
    return f;
}

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

QString spread(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return QStringLiteral("%1-%2").arg(values.first(), 0, 'f', 1).arg(values.last(), 0, 'f', 1);
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QLoggingCategory::setFilterRules(QStringLiteral("lumapost.*=false"));
    QApplication app(argc, argv);
    QTemporaryDir profile;
    AppPaths::setDataDir(profile.path());
    ViewController::setAnimationsEnabled(false);
    WindowRequestPresenter::install();
    BaseUserRequestSession::install();
    BaseUser::shareInstance().setUserIndentityArr(BaseUser::IdentityList{
        UserIdentity::fromDictionary({{"uid", "2001"}, {"user_type", 1}, {"school_id", 1}})});
    BaseUser::shareInstance().setSelectedIndexPath(IndexPath{0, 0});
    sandbox::SandboxServer server;
    server.setHandler(18, 5, [](const QVariantMap& request) {
        return QVariantMap{{QStringLiteral("growUpSelResult"), rowsOfPage(request)}};
    });
    if (!server.start()) {
        std::printf("the sandbox did not start\n");
        return 1;
    }
    GateTransport::resetForTesting();
    Connector::setGateAddress(QStringLiteral("127.0.0.1"), server.gatePort());
    UserDefaults::standardUserDefaults().setBool(true, QStringLiteral("com.isReachabilityKey"));

    const QVariantList small = records(10, server.httpPort());
    const QVariantList large = records(1000, server.httpPort());
    measureOnce(small); // warm-up
    measureOnce(large);
    // Interleaved rounds and medians, so that a busy moment of the machine hits both sides.
    QList<double> smallPaint, largePaint, smallScroll, largeScroll, paintRatio, scrollRatio;
    constexpr int kRounds = 21;
    for (int round = 0; round < kRounds; ++round) {
        const Figures s = measureOnce(small);
        const Figures l = measureOnce(large);
        smallPaint << s.firstPaintMs;
        largePaint << l.firstPaintMs;
        smallScroll << s.scrollMs;
        largeScroll << l.scrollMs;
        paintRatio << l.firstPaintMs / s.firstPaintMs;
        scrollRatio << l.scrollMs / s.scrollMs;
    }
    std::printf("10 records:    first paint %.1f ms (%s), one page scroll %.1f ms (%s)\n",
                median(smallPaint), qPrintable(spread(smallPaint)), median(smallScroll),
                qPrintable(spread(smallScroll)));
    std::printf("1000 records:  first paint %.1f ms (%s), one page scroll %.1f ms (%s)\n",
                median(largePaint), qPrintable(spread(largePaint)), median(largeScroll),
                qPrintable(spread(largeScroll)));
    std::printf("1000 / 10 (median of %d interleaved pairs): first paint %.2fx (%s), scroll %.2fx "
                "(%s) (goal <= 1.5x)\n",
                kRounds, median(paintRatio), qPrintable(spread(paintRatio)), median(scrollRatio),
                qPrintable(spread(scrollRatio)));
    server.stop();
    return 0;
}
