// Showing a table of 10,000 rows against one of 100 rows in a phone-sized window: the time
// to build, lay out and paint it, the cell widgets alive, and the heap it holds. The table
// only makes cells for rows in view, so the two should cost about the same.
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

class NumberedRows : public TableViewDataSource
{
public:
    explicit NumberedRows(int rows) : m_rows(rows) {}
    int numberOfRows(TableView*, int) override { return m_rows; }
    TableViewCell* cellForRow(TableView* table, const IndexPath& ip) override
    {
        TableViewCell* cell = table->dequeueReusableCell(QStringLiteral("cell"));
        if (!cell) {
            cell = new TableViewCell(QStringLiteral("cell"), TableViewCell::Style::Subtitle);
            cell->setAccessoryType(TableViewCell::Accessory::DisclosureIndicator);
        }
        cell->textLabel()->setText(QStringLiteral("第 %1 行").arg(ip.row));
        cell->detailTextLabel()->setText(QStringLiteral("detail %1").arg(ip.row));
        return cell;
    }

private:
    int m_rows;
};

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
    shown.table->setGeometry(0, 44, 375, 623);
    shown.table->setDataSource(shown.rows.get());
    shown.window->show();
    QCoreApplication::processEvents(); // lay out and paint
    return shown;
}

size_t heapInUse()
{
    return mallinfo2().uordblks;
}

long rssKb()
{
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

    // The goal in one line: 10,000 rows against 100 rows, same run.
    auto measure = [](int rows, double* us, double* heapKb, int* cells) {
        constexpr int kRounds = 30;
        showTable(rows); // warm-up
        QElapsedTimer timer;
        timer.start();
        for (int i = 0; i < kRounds; ++i) {
            Shown shown = showTable(rows);
            *cells = shown.table->liveCellCount();
        }
        *us = double(timer.nsecsElapsed()) / 1000.0 / kRounds;
        const size_t before = heapInUse();
        std::vector<Shown> held;
        for (int i = 0; i < 10; ++i) {
            held.push_back(showTable(rows));
        }
        *heapKb = double(heapInUse() - before) / 1024.0 / 10;
    };
    double smallUs = 0, bigUs = 0, smallKb = 0, bigKb = 0;
    int smallCells = 0, bigCells = 0;
    measure(100, &smallUs, &smallKb, &smallCells);
    measure(10000, &bigUs, &bigKb, &bigCells);
    std::printf("table of 100 rows:    %.0f us, %d cells, %.0f KB heap\n", smallUs, smallCells,
                smallKb);
    std::printf("table of 10000 rows:  %.0f us, %d cells, %.0f KB heap\n", bigUs, bigCells, bigKb);
    std::printf("10000 / 100: time %.2fx, heap %.2fx, cells %.2fx (goal <= 1.2x); RSS %ld KB\n",
                bigUs / smallUs, bigKb / smallKb, double(bigCells) / smallCells, rssKb());
    return 0;
}
