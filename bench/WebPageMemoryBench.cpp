// What a web page costs in memory and time: the program and every process it started (the web
// engine's helpers), before any page, with the exam chart page open, with the location map's
// page open (the map and every later page share the engine the first started), and after each
// closed (the map's page stays: the one shared map lives as long as the program). Prints the
// time from asking for each page to its load finished, and resident and proportional (PSS:
// shared pages split among their users) totals. "map-first" opens the map before the chart, to
// see what the first page pays for starting the engine.
#include "app/web/WebViewLoader.h"
#include "location/LocationScenes.h"
#include "location/map/SharedMapView.h"
#include "platform/AppPaths.h"
#include "sandbox/SandboxServer.h"
#include "study/ExamWebPages.h"
#include "ui/WebView.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLoggingCategory>
#include <QTemporaryDir>
#include <QWidget>

#include <cstdio>
#include <unistd.h>

namespace
{
// Field of /proc/<pid>/<file> in kB ("VmRSS:", "Pss:").
long kbOf(qint64 pid, const char* file, const char* field)
{
    QFile f(QStringLiteral("/proc/%1/%2").arg(pid).arg(QLatin1String(file)));
    if (!f.open(QIODevice::ReadOnly)) {
        return 0;
    }
    for (const QByteArray& line : f.readAll().split('\n')) {
        if (line.startsWith(field)) {
            return line.mid(int(qstrlen(field))).trimmed().split(' ').value(0).toLong();
        }
    }
    return 0;
}

qint64 parentOf(qint64 pid)
{
    QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!f.open(QIODevice::ReadOnly)) {
        return 0;
    }
    const QByteArray stat = f.readAll();
    // "pid (name) state ppid ...": the name may hold spaces, so read after its ')'.
    const QList<QByteArray> rest = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
    return rest.value(1).toLongLong();
}

struct Memory {
    long rssKb = 0;
    long pssKb = 0;
    int processes = 0;
};

// This process and all its descendants.
Memory memory()
{
    QList<qint64> family{qint64(getpid())};
    bool grew = true;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
    while (grew) {
        grew = false;
        for (const QString& entry : entries) {
            bool ok = false;
            const qint64 pid = entry.toLongLong(&ok);
            if (ok && !family.contains(pid) && family.contains(parentOf(pid))) {
                family.append(pid);
                grew = true;
            }
        }
    }
    Memory m;
    for (qint64 pid : family) {
        m.rssKb += kbOf(pid, "status", "VmRSS:");
        m.pssKb += kbOf(pid, "smaps_rollup", "Pss:");
    }
    m.processes = int(family.size());
    return m;
}

void settle(int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        usleep(10000);
    }
}

class Waiter : public WebViewDelegate
{
public:
    bool done = false;
    bool webViewShouldStartLoad(WebView*, const QUrl&, int) override { return true; }
    void webViewDidStartLoad(WebView*) override {}
    void webViewDidFinishLoad(WebView*) override { done = true; }
    void webViewDidFailLoad(WebView*, const QString&) override { done = true; }
    void webViewBridgeCall(WebView*, const QString&, const QVariantList&) override {}
};

// Milliseconds from asking for the page to its load finished, or -1.
qint64 openPage(QWidget& window, const QString& file)
{
    WebViewFactory* factory = WebViewLoader::factory();
    if (!factory) {
        return -1;
    }
    QElapsedTimer timer;
    timer.start();
    WebView* view = factory->createWebView(&window);
    Waiter waiter;
    view->setDelegate(&waiter);
    view->widget()->setGeometry(window.rect());
    view->widget()->show();
    view->loadRequest(ExamWebPages::pageUrl(file, QString()), 20000);
    while (!waiter.done && timer.elapsed() < 30000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    const qint64 ms = waiter.done ? timer.elapsed() : -1;
    settle(1500); // the chart draws after the load
    view->setDelegate(nullptr);
    return ms;
}

// The shared map placed in the window as the map screen places it: milliseconds to its page
// loaded, or -1.
qint64 openMap(QWidget& window)
{
    QElapsedTimer timer;
    timer.start();
    SharedMapView* map = SharedMapView::shareInstance();
    QWidget* view = map->takeView(&window);
    view->setGeometry(window.rect());
    map->setRegion({{39.9087, 116.3975}, 0.01, 0.01}, false);
    while (!map->isLoaded() && timer.elapsed() < 30000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    const qint64 ms = map->isLoaded() ? timer.elapsed() : -1;
    settle(1500); // the tiles arrive after the load
    return ms;
}

void print(const char* what, const Memory& m, const Memory& base)
{
    std::printf("  %-34s RSS %7.1f MB (+%6.1f)  PSS %7.1f MB (+%6.1f)  %d processes\n", what,
                m.rssKb / 1024.0, (m.rssKb - base.rssKb) / 1024.0, m.pssKb / 1024.0,
                (m.pssKb - base.pssKb) / 1024.0, m.processes);
}
} // namespace

int main(int argc, char** argv)
{
    QLoggingCategory::setFilterRules(QStringLiteral("lumapost.*=false\njs.*=false"));
    WebViewLoader::prepareApplication();
    QApplication app(argc, argv);
    WebViewLoader::prepareEngineEnvironment();
    QTemporaryDir profile;
    AppPaths::setDataDir(profile.path());
    const bool mapFirst = argc > 1 && QByteArray(argv[1]) == "map-first";
    // The map's tiles come from the sandbox town, as in the app's sandbox mode.
    sandbox::SandboxServer server;
    server.start();
    qputenv("LUMAPOST_TILES", QByteArray("http://127.0.0.1:") +
                                  QByteArray::number(server.httpPort()) + "/tiles/{z}/{x}/{y}.png");
    registerLocationScenes([] { return WebViewLoader::factory(); });

    QWidget window;
    window.resize(375, 667);
    window.show();
    settle(500);
    const Memory before = memory();
    if (!WebViewLoader::factory()) {
        std::printf("no web engine plugin: nothing measured\n");
        return 0;
    }
    std::printf("memory of the program and its helper processes:\n");
    print("before any web page", before, before);
    qint64 chartMs = -1;
    qint64 mapMs = -1;
    const auto chart = [&] {
        {
            QWidget host(&window);
            host.setGeometry(window.rect());
            host.show();
            chartMs = openPage(host, QStringLiteral("achievement_chart.html"));
            if (chartMs < 0) {
                std::printf("the exam chart page did not load\n");
            }
            print("exam chart page open", memory(), before);
        }
        settle(3000);
        print("after the exam chart closed", memory(), before);
    };
    const auto map = [&] {
        {
            QWidget host(&window);
            host.setGeometry(window.rect());
            host.show();
            mapMs = openMap(host);
            if (mapMs < 0) {
                std::printf("the map page did not load\n");
            }
            print("location map page open", memory(), before);
            SharedMapView::shareInstance()->releaseView(&host);
        }
        settle(3000);
        print("after the map screen closed", memory(), before);
    };
    if (mapFirst) {
        map();
        chart();
    } else {
        chart();
        map();
    }
    std::printf("first open, from asking to the page loaded (%s first):\n",
                mapFirst ? "map" : "chart");
    std::printf("  exam chart page    %6lld ms\n", static_cast<long long>(chartMs));
    std::printf("  location map page  %6lld ms\n", static_cast<long long>(mapMs));
    server.stop();
    return 0;
}
