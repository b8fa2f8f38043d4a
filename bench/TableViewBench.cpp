// Showing a table of 10,000 rows against one of 100 rows in a phone-sized window: the time
// to build, lay out and paint it, the cell widgets alive, and the heap it holds. The table
// only makes cells for rows in view, so the two should cost about the same.
#include "Samples.h"
#include "platform/TableView.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QWidget>

#include <cstdio>
#include <fstream>
#include <malloc.h>
#include <memory>
#include <unistd.h>

namespace
{

// Serves the same number of rows for every section and makes the texts from the row number on
// request, so the data takes no more memory for 10,000 rows than for 100. What differs between the
// sizes comes from the table.
class NumberedRows : public TableViewDataSource
{
public:
    explicit NumberedRows(int rows) : m_rows(rows) {}
    int numberOfRows(TableView*, int) override { return m_rows; }
    TableViewCell* cellForRow(TableView* table, const IndexPath& ip) override
    {
        // Null means that no used cell is waiting, so a new one is made; the accessory is set only
        // then, as it is the same for every row.
        TableViewCell* cell = table->dequeueReusableCell(QStringLiteral("cell"));
        if (!cell) {
            cell = new TableViewCell(QStringLiteral("cell"), TableViewCell::Style::Subtitle);
            cell->setAccessoryType(TableViewCell::Accessory::DisclosureIndicator);
        }
        // A reused cell still carries its former row's texts, so both labels are set on every
        // call.
        cell->textLabel()->setText(QStringLiteral("第 %1 行").arg(ip.row));
        cell->detailTextLabel()->setText(QStringLiteral("detail %1").arg(ip.row));
        return cell;
    }

private:
    int m_rows;
};

// Members are destroyed in reverse order: the window goes first and takes its child table along,
// while the rows that the table reads still exist. Both owners hold heap objects, so moving a
// Shown leaves the table's pointers valid.
struct Shown {
    std::unique_ptr<NumberedRows> rows;
    std::unique_ptr<QWidget> window;
    TableView* table = nullptr;
};

Shown showTable(int rows)
{
    Shown shown;
    shown.rows = std::make_unique<NumberedRows>(rows);
    shown.window = std::make_unique<QWidget>();
    shown.window->resize(375, 667);
    shown.table = new TableView(shown.window.get());
    // 44 + 623 = 667: the table fills the window below a 44-pixel strip.
    shown.table->setGeometry(0, 44, 375, 623);
    shown.table->setDataSource(shown.rows.get());
    shown.window->show();
    QCoreApplication::processEvents(); // lay out and paint
    return shown;
}

size_t heapInUse()
{
    // Counts bytes handed out and not yet freed, so unlike the resident size it drops as soon as a
    // block is freed.
    return mallinfo2().uordblks;
}

long rssKb()
{
    // The first two fields are total and resident size in pages; with 4096-byte pages, 2500
    // resident pages give 10000 KB.
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    long resident = 0;
    statm >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

void BM_ShowTable(benchmark::State& state)
{
    const int rows = int(state.range(0));
    int cells = 0;
    for (auto _ : state) {
        Shown shown = showTable(rows);
        cells = shown.table->liveCellCount();
        state.PauseTiming();
        // Deleting the window deletes the table and its cells, here with the clock paused so that
        // teardown stays out of the figure.
        shown.window.reset();
        state.ResumeTiming();
    }
    // Memory: hold a few shown tables at once and divide what the heap grew by.
    constexpr int kHeld = 10;
    const size_t before = heapInUse();
    const long rssBefore = rssKb();
    std::vector<Shown> held;
    for (int i = 0; i < kHeld; ++i) {
        held.push_back(showTable(rows));
    }
    // The counters are read while held still owns its tables: growth of 5,120,000 bytes over 10
    // tables gives 500 KB each. The RSS growth is for all ten together.
    state.counters["cells"] = cells;
    state.counters["heap_kb_per_table"] = double(heapInUse() - before) / 1024.0 / kHeld;
    state.counters["rss_kb_growth"] = double(rssKb() - rssBefore);
    state.counters["rss_kb"] = double(rssKb());
}

} // namespace

BENCHMARK(BM_ShowTable)
    ->Arg(100)
    ->Arg(10000)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QLoggingCategory::setFilterRules(QStringLiteral("lumapost.*=false"));
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    // The goal in one line: 10,000 rows against 100 rows, the two sizes shown in turns.
    constexpr int kRounds = 31;
    // The result is dropped at once; one-time costs of the first showing are paid here.
    showTable(100); // warm-up
    showTable(10000);
    Samples smallUs;
    Samples bigUs;
    int smallCells = 0;
    int bigCells = 0;
    auto timed = [](int rows, int* cells) {
        QElapsedTimer timer;
        timer.start();
        Shown shown = showTable(rows);
        *cells = shown.table->liveCellCount();
        // The result is computed before shown is destroyed, so teardown is not timed.
        return double(timer.nsecsElapsed()) / 1000.0;
    };
    for (int i = 0; i < kRounds; ++i) {
        smallUs.add(timed(100, &smallCells));
        bigUs.add(timed(10000, &bigCells));
    }
    auto heapOf = [](int rows) {
        const size_t before = heapInUse();
        std::vector<Shown> held;
        for (int i = 0; i < 10; ++i) {
            held.push_back(showTable(rows));
        }
        return double(heapInUse() - before) / 1024.0 / 10;
    };
    const double smallKb = heapOf(100);
    const double bigKb = heapOf(10000);
    std::printf("table of 100 rows:    %s us, %d cells, %.0f KB heap\n",
                smallUs.describe("%.0f").c_str(), smallCells, smallKb);
    std::printf("table of 10000 rows:  %s us, %d cells, %.0f KB heap\n",
                bigUs.describe("%.0f").c_str(), bigCells, bigKb);
    // The range pairs opposite quartiles: 1000 to 1200 us against 900 to 1100 us gives 1000/1100 =
    // 0.91x to 1200/900 = 1.33x.
    std::printf("10000 / 100: time %.2fx (middle half %.2fx to %.2fx), heap %.2fx, cells %.2fx "
                "(goal <= 1.2x); RSS %ld KB\n",
                bigUs.median() / smallUs.median(), bigUs.quantile(0.25) / smallUs.quantile(0.75),
                bigUs.quantile(0.75) / smallUs.quantile(0.25), bigKb / smallKb,
                double(bigCells) / smallCells, rssKb());
    return 0;
}
