// A list of 1,000 rows, each with its own picture from the in-process web host, scrolled to
// the end and back: the time it takes, the decoded pictures still held afterwards (the
// loader's memory cache plus what the visible rows show) and the process memory. Rows only
// hold their picture while shown, so beyond the cache's bound at most a screenful stays.
#include "platform/ImageView.h"
#include "platform/TableView.h"
#include "platform/WebImageLoading.h"
#include "platform/WebImageManager.h"
#include "sandbox/HttpServer.h"
#include "sandbox/StopSignal.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QSet>
#include <QTemporaryDir>

#include <cstdio>
#include <fstream>
#include <memory>
#include <unistd.h>

namespace
{

constexpr int kRows = 1000;
constexpr int kRowHeight = 60;
// In bytes. A decoded 120 x 120 picture of four bytes a pixel takes 57,600, so the bound is far
// below what all the rows need.
constexpr qint64 kCacheBound = 8 * 1024 * 1024;

// Resident memory in KB. The second field of statm counts resident pages, and the first is read
// only to get past it. With 4,096-byte pages, 25,000 pages give 100,000 KB. If the file cannot be
// read the result is 0.
long rssKb()
{
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    long resident = 0;
    statm >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// 1,000 different 120 x 120 pictures (56 KB each decoded), served over loopback.
struct PictureHost {
    // The server is given `state`, so `state` must stay declared before it: members are built in
    // that order and destroyed in reverse.
    PictureHost() : server(state)
    {
        // Port 0 lets the system pick a free port, so the URLs below can be built only after this
        // call.
        server.listen(0);
        server.start(stop.fd());
        for (int i = 0; i < kRows; ++i) {
            QImage image(120, 120, QImage::Format_ARGB32);
            image.fill(QColor::fromHsv(i * 37 % 360, 160, 220));
            QByteArray bytes;
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::WriteOnly);
            image.save(&buffer, "PNG");
            urls << QUrl(QStringLiteral("http://127.0.0.1:%1").arg(server.port()) +
                         QString::fromLatin1(state.storeFile("bench", "png", bytes, "image/png")));
        }
    }
    // The stop signal has to come before the join, which waits for the server to finish while
    // `state` and `stop` still exist.
    ~PictureHost()
    {
        stop.fire();
        server.join();
    }
    sandbox::HttpState state;
    sandbox::StopSignal stop;
    sandbox::HttpServer server;
    QList<QUrl> urls;
};

// Gives the table one row per URL. It must outlive the table that uses it.
class PictureRows : public TableViewDataSource
{
public:
    explicit PictureRows(const QList<QUrl>& urls) : m_urls(urls)
    {
        // Its 4 x 4 size means it can never compare equal to a 120 x 120 picture, which is how a
        // row still loading is told from a loaded one.
        m_placeholder = QImage(4, 4, QImage::Format_ARGB32);
        m_placeholder.fill(Qt::lightGray);
    }
    int numberOfRows(TableView*, int) override { return int(m_urls.size()); }
    TableViewCell* cellForRow(TableView* table, const IndexPath& ip) override
    {
        TableViewCell* cell = table->dequeueReusableCell(QStringLiteral("picture"));
        if (!cell) {
            cell = new TableViewCell(QStringLiteral("picture"));
            auto* picture = new ImageView(cell->contentView());
            picture->setObjectName(QStringLiteral("picture"));
            picture->setGeometry(8, 5, 50, 50);
            picture->setContentMode(ImageView::ContentMode::AspectFill);
        }
        // Looked up by name because a reused cell comes with the image view made for an earlier
        // row.
        auto* picture = cell->findChild<ImageView*>(QStringLiteral("picture"));
        WebImageLoading::setImageWithURL(picture, m_urls.at(ip.row), m_placeholder);
        return cell;
    }
    QImage placeholder() const { return m_placeholder; }

private:
    QList<QUrl> m_urls;
    QImage m_placeholder;
};

struct Result {
    double seconds = 0;
    int cachedPictures = 0;
    int shownPictures = 0;
    qint64 cacheKb = 0;
    long rssKb = 0;
};

// QImage compares size and pixels, so this works whether or not the view shares the placeholder's
// data.
bool visibleRowsLoaded(TableView* table, const QImage& placeholder)
{
    for (TableViewCell* cell : table->visibleCells()) {
        if (cell->findChild<ImageView*>(QStringLiteral("picture"))->image() == placeholder) {
            return false;
        }
    }
    return true;
}

// Runs the event loop until the rows in view have their pictures. It gives up after 5 s, so a
// picture that never arrives slows the run but does not hang it.
void settle(TableView* table, const QImage& placeholder)
{
    QElapsedTimer waited;
    waited.start();
    while (!visibleRowsLoaded(table, placeholder) && waited.elapsed() < 5000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
}

// Clears both caches first, so that each run starts cold and earlier ones do not affect its time
// or counts.
Result scrollDownAndBack(const PictureHost& host)
{
    WebImageManager& manager = WebImageManager::shared();
    manager.clearMemory();
    manager.clearDisk();
    manager.setMemoryCostLimit(kCacheBound);

    // Declared before the window, so the table, a child of the window, is destroyed before its
    // data source.
    PictureRows rows(host.urls);
    QWidget window;
    window.resize(375, 667);
    auto* table = new TableView(&window);
    table->setGeometry(0, 44, 375, 623);
    table->setRowHeight(kRowHeight);
    table->setDataSource(&rows);
    window.show();
    QCoreApplication::processEvents();

    QElapsedTimer timer;
    timer.start();
    // Less than the table's height of 623, so successive stops overlap and no row is skipped.
    const int step = 600;
    const int end = table->contentHeight() - table->viewport()->height();
    for (int y = 0; y <= end; y += step) {
        table->setContentOffset(y);
        settle(table, rows.placeholder());
    }
    // Starts from the true end, which the downward steps may not hit. If `end` is 59,377, they
    // stop at 58,800 and these at 577, hence the separate move to 0 afterwards.
    for (int y = end; y >= 0; y -= step) {
        table->setContentOffset(y);
        settle(table, rows.placeholder());
    }
    table->setContentOffset(0);
    settle(table, rows.placeholder());
    // Settling waits only for visible rows. Loads still pending for others could change the cache
    // while it is being counted.
    while (manager.pendingCount() > 0) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }

    Result result;
    result.seconds = double(timer.nsecsElapsed()) / 1e9;
    result.cachedPictures = manager.memoryCount();
    result.cacheKb = manager.memoryCost() / 1024;
    // Copies of a QImage that share their pixels have the same cache key, so a picture held by
    // several views counts once.
    QSet<qint64> shown;
    for (ImageView* view : window.findChildren<ImageView*>(QStringLiteral("picture"))) {
        if (view->image() != rows.placeholder()) {
            shown.insert(view->image().cacheKey());
        }
    }
    result.shownPictures = int(shown.size());
    result.rssKb = rssKb();
    return result;
}

std::unique_ptr<PictureHost> g_host;

void BM_ScrollPictureList(benchmark::State& state)
{
    Result result;
    for (auto _ : state) {
        result = scrollDownAndBack(*g_host);
    }
    state.counters["cached_pictures"] = result.cachedPictures;
    state.counters["cache_kb"] = double(result.cacheKb);
    state.counters["pictures_in_rows"] = result.shownPictures;
    state.counters["rss_kb"] = double(result.rssKb);
}

} // namespace

// Wall time, because much of a run is spent waiting for pictures, which CPU time would miss.
BENCHMARK(BM_ScrollPictureList)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QLoggingCategory::setFilterRules(QStringLiteral("lumapost.*=false"));
    QTemporaryDir home;
    qputenv("LUMAPOST_HOME", home.path().toUtf8());
    QApplication app(argc, argv);
    // Made after the application and reset before `main` returns, so the server never outlives it.
    g_host = std::make_unique<PictureHost>();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    // The printed figures come from this further run, not from the benchmark's own.
    const Result r = scrollDownAndBack(*g_host);
    // 8,388,608 / 57,600 rounds down to 145 pictures.
    const long bound = long(kCacheBound / (120 * 120 * 4));
    std::printf("%d rows scrolled to the end and back in %.2f s\n", kRows, r.seconds);
    // "At most", since a picture shown in a row may also be in the cache and would then be counted
    // twice.
    std::printf("decoded pictures held: %d in the memory cache (%lld KB, bound %lld KB = about "
                "%ld pictures) + at most %d in the rows on screen\n",
                r.cachedPictures, (long long)r.cacheKb, (long long)(kCacheBound / 1024), bound,
                r.shownPictures);
    std::printf("process memory after scrolling: RSS %ld KB\n", r.rssKb);
    g_host.reset();
    return 0;
}
