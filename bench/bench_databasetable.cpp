// A vodevise table of a CSV's records, built and filled as the insert
// command does (source opened, grid built, cells initialised, texts and
// numbers written, columns and rows fitted): 2,000 records of ten fields
// within 2 s, and 4,000 within 2.5 times that, each judged on the median of
// five pairs (2,000 then 4,000) after a warm-up pair, on a heap kept mapped
// (bench::KeepFreedHeapMapped).
#include "bench/BenchBudget.h"
#include "data/CMergeDataSource.h"
#include "tables/CTableBD.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

namespace {

// A folder holding "n.csv": a header and ten fields a line.
class TenFieldCsv {
public:
    explicit TenFieldCsv(int records)
    {
        QByteArray text = "f0;f1;f2;f3;f4;f5;f6;f7;f8;f9\r\n";
        for (int i = 0; i < records; ++i) {
            for (int f = 0; f < 10; ++f)
                text += "valeur" + QByteArray::number(i) + "_" + QByteArray::number(f) + (f < 9 ? ";" : "\r\n");
        }
        QFile file(m_dir.filePath(QString::number(records) + ".csv"));
        file.open(QIODevice::WriteOnly);
        file.write(text);
        m_table = CString::FromQString(QString::number(records) + "#csv");
    }
    CString Folder() const { return CString::FromQString(m_dir.path() + "/"); }
    const CString& Table() const { return m_table; }

private:
    QTemporaryDir m_dir;
    CString m_table;
};

// Milliseconds to build and fill the table; negative when it fails.
double BuildAndFill(const TenFieldCsv& csv)
{
    LOGFONT font{};
    font.lfHeight = 10;
    strcpy(font.lfFaceName, "Liberation Sans");
    QElapsedTimer clock;
    clock.start();
    CTableBD table(csv.Folder(), csv.Table(), "Text;;", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, 1, 1);
    if (!table.GetSource())
        return -1;
    table.InitGrid(CRect(0, 0, 21474836, 21474836), 0, 0x0200FFFF, font, 0, 0, 0);
    table.FillFromRecords();
    return double(clock.nsecsElapsed()) / 1e6;
}

// Each iteration builds the two tables one after the other, so that a load
// on the machine weighs on both sides of the ratio: the median of the
// ratios is judged, where the best of three of each side had been (the
// minimum of one side could fall in a quiet moment and the other's not).
void BM_DatabaseTableBuildAndFill(benchmark::State& state)
{
    bench::KeepFreedHeapMapped();
    const TenFieldCsv warm(100), small(2000), large(4000);
    // The first table pays for the fonts and the staging database's start.
    BuildAndFill(warm);
    bench::Samples smallMs, largeMs, ratios, largeFaults;
    for (auto _ : state) {
        const double a = smallMs.Add(BuildAndFill(small));
        const long faults = bench::PageFaults();
        const double b = largeMs.Add(BuildAndFill(large));
        largeFaults.Add(double(bench::PageFaults() - faults));
        if (a < 0 || b < 0) {
            bench::FailOutput(state, "the source did not open");
            return;
        }
        ratios.Add(b / a);
    }
    state.counters["small_ms"] = smallMs.Shown();
    state.counters["large_ms"] = largeMs.Shown();
    state.counters["ratio"] = ratios.Shown();
    // Pages the 4,000 records' table touched first (0 once the heap is grown).
    state.counters["large_faults"] = largeFaults.Shown();
    const std::string figures = " (medians " + std::to_string(largeMs.Median()) + " and " +
                                std::to_string(smallMs.Median()) + " ms, ratio " + std::to_string(ratios.Median()) + ")";
    if (smallMs.Over(2000))
        state.SkipWithError(("2,000 records took more than 2 s" + figures).c_str());
    else if (ratios.Over(2.5))
        state.SkipWithError(("4,000 records cost more than 2.5 times 2,000" + figures).c_str());
}
BENCHMARK(BM_DatabaseTableBuildAndFill)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(bench::Iterations(bench::kJudgedIterations));

} // namespace
