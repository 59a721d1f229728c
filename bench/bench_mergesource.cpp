// A merge source on a five-field CSV, constructed, read and staged in SQLite
// (Open): 100,000 records under 500 ms, 10,000 (the merge-printing
// benchmark's source) under 30 ms, and the time linear in the records:
// 100,000 within 12 times 10,000. Then the same opening followed by a walk
// over every record (MoveNext on the selection, values loaded), one filtered
// and one sorted requery: 100,000 records under 1 s, linear again.
#include "bench/BenchBudget.h"
#include "bench/BenchMergeCsv.h"
#include "data/CMergeDataSource.h"

#include <QElapsedTimer>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

namespace {

// Milliseconds of one construction and Open; negative when it fails.
double OpenOnce(const CsvFolder& csv)
{
    QElapsedTimer clock;
    clock.start();
    CMergeDataSource source(csv.Folder(), csv.Table(), "Text;", 1);
    if (!source.Open())
        return -1;
    return double(clock.nsecsElapsed()) / 1e6;
}

// Milliseconds of an opening, a walk over every record and two requeries.
double WalkOnce(const CsvFolder& csv)
{
    QElapsedTimer clock;
    clock.start();
    CMergeDataSource source(csv.Folder(), csv.Table(), "Text;", 1);
    if (!source.Open())
        return -1;
    source.ShowValues();
    int walked = 1;
    while (source.MoveNext(1))
        ++walked;
    if (walked != source.m_nRecords || !source.Requery(" WHERE [Code] >= \"69500\"") ||
        !source.Requery(" ORDER BY [Nom] DESC"))
        return -1;
    return double(clock.nsecsElapsed()) / 1e6;
}

} // namespace

static void BM_MergeCsvWalkAndRequery(benchmark::State& state)
{
    const CsvFolder small(10000), large(100000);
    for (auto _ : state) {
        double a = 1e9, b = 1e9;
        for (int i = 0; i < bench::Iterations(3); ++i) {
            a = std::min(a, WalkOnce(small));
            b = std::min(b, WalkOnce(large));
        }
        state.counters["ms_100000"] = b;
        state.counters["ratio"] = b / a;
        if (a <= 0 || b <= 0)
            state.SkipWithError("the walk or a requery fails");
        else if (b > 1000)
            state.SkipWithError("over its budget");
        else if (b > 12 * a)
            state.SkipWithError("not linear in the records");
    }
}
BENCHMARK(BM_MergeCsvWalkAndRequery)->Iterations(bench::Iterations(1))->Unit(benchmark::kMillisecond);

static void BM_MergeCsvOpen(benchmark::State& state)
{
    const int records = int(state.range(0));
    const double budget = records <= 10000 ? 30 : 500;
    const CsvFolder csv(records);
    bench::Samples times;
    for (auto _ : state) {
        const double ms = OpenOnce(csv);
        if (ms < 0)
            state.SkipWithError("the source does not open");
        times.Add(ms);
    }
    // The median after a warm-up: one run slowed by another process says
    // nothing of the code.
    state.counters["median_ms"] = times.Shown();
    if (times.Over(budget))
        state.SkipWithError("over its budget");
}
BENCHMARK(BM_MergeCsvOpen)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

static void BM_MergeCsvLinear(benchmark::State& state)
{
    const CsvFolder small(10000), large(100000);
    for (auto _ : state) {
        double a = 1e9, b = 1e9;
        for (int i = 0; i < bench::Iterations(3); ++i) {
            a = std::min(a, OpenOnce(small));
            b = std::min(b, OpenOnce(large));
        }
        state.counters["ratio"] = b / a;
        if (a <= 0 || b > 12 * a)
            state.SkipWithError("not linear in the records");
    }
}
BENCHMARK(BM_MergeCsvLinear)->Iterations(bench::Iterations(1))->Unit(benchmark::kMillisecond);
