// What a web page costs in memory: the program and every process it started (the web engine's
// helpers), before any page, with the first page (an exam chart) open, after it closed, and
// with a second page open (the map and every later page share the engine the first started).
// Prints resident and proportional (PSS: shared pages split among their users) totals.
#include "app/web/WebViewLoader.h"
#include "platform/AppPaths.h"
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

bool openPage(QWidget& window, const QString& file)
{
    WebViewFactory* factory = WebViewLoader::factory();
    if (!factory) {
        return false;
    }
    WebView* view = factory->createWebView(&window);
    Waiter waiter;
    view->setDelegate(&waiter);
    view->widget()->setGeometry(window.rect());
    view->widget()->show();
    view->loadRequest(ExamWebPages::pageUrl(file, QString()), 20000);
    QElapsedTimer timer;
    timer.start();
    while (!waiter.done && timer.elapsed() < 30000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    settle(1500); // the chart draws after the load
    view->setDelegate(nullptr);
    return waiter.done;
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

    QWidget window;
    window.resize(375, 667);
    window.show();
    settle(500);
    const Memory before = memory();
    if (!WebViewLoader::factory()) {
        std::printf("no web engine plugin: nothing measured\n");
        return 0;
    }
    {
        QWidget host(&window);
        host.setGeometry(window.rect());
        host.show();
        if (!openPage(host, QStringLiteral("achievement_chart.html"))) {
            std::printf("the first page did not load\n");
        }
        const Memory open = memory();
        std::printf("memory of the program and its helper processes:\n");
        print("before any web page", before, before);
        print("first page (exam chart) open", open, before);
    }
    settle(3000);
    const Memory closed = memory();
    print("after it closed", closed, before);
    {
        QWidget host(&window);
        host.setGeometry(window.rect());
        host.show();
        openPage(host, QStringLiteral("student_trend.html"));
        print("a second page open", memory(), before);
    }
    settle(3000);
    print("after the second closed", memory(), before);
    return 0;
}
