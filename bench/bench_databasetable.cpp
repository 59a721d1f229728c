// A vodevise table of a CSV's records, built and filled as the insert
// command does (source opened, grid built, cells initialised, texts and
// numbers written, columns and rows fitted): 2,000 records of ten fields
// within 2 s, and 4,000 within 2.5 times that.
#include "bench/BenchBudget.h"
#include "data/CMergeDataSource.h"
#include "tables/CTableBD.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <vector>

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

// The best of three builds: a single one swings by half with whatever else
// the machine runs, which would hide or fake a growth faster than linear.
double BestOfThree(const TenFieldCsv& csv)
{
    double best = -1;
    for (int i = 0; i < bench::Iterations(3); ++i) {
        const double ms = BuildAndFill(csv);
        if (ms < 0)
            return -1;
        best = best < 0 ? ms : std::min(best, ms);
    }
    return best;
}

void BM_DatabaseTableBuildAndFill(benchmark::State& state)
{
    const TenFieldCsv warm(100), small(2000), large(4000);
    // The first table pays for the fonts and the staging database's start.
    BuildAndFill(warm);
    for (auto _ : state) {
        const double a = BestOfThree(small), b = BestOfThree(large);
        state.counters["small_ms"] = a;
        state.counters["large_ms"] = b;
        if (a < 0 || b < 0) {
            state.SkipWithError("the source did not open");
            break;
        }
        if (a > 2000) {
            state.SkipWithError("2,000 records took more than 2 s");
            break;
        }
        if (b > 2.5 * a) {
            state.SkipWithError("4,000 records cost more than 2.5 times 2,000");
            break;
        }
    }
}
BENCHMARK(BM_DatabaseTableBuildAndFill)->Unit(benchmark::kMillisecond)->Iterations(bench::Iterations(2));

} // namespace
