// A merge source on a five-field CSV, constructed, read and staged in SQLite
// (Open): 100,000 records under 500 ms, 10,000 (the merge-printing
// benchmark's source) under 30 ms, and the time linear in the records:
// 100,000 within 12 times 10,000. Then the same opening followed by a walk
// over every record (MoveNext on the selection, values loaded), one filtered
// and one sorted requery: 100,000 records under 1 s, linear again. The
// linearity is judged on the median ratio of five pairs (10,000 then
// 100,000, one after the other so that a load weighs on both) after a
// warm-up pair, on a heap kept mapped from the first pair on
// (bench::KeepFreedHeapMapped; it holds for the rest of the program).
#include "bench/BenchBudget.h"
#include "bench/BenchMergeCsv.h"
#include "data/CMergeDataSource.h"

#include <QElapsedTimer>
#include <benchmark/benchmark.h>

#include <string>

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

// One opening (or walk) of each size after the other, an iteration a pair;
// the sizes' times and their ratio judged on their medians.
template <class Run>
void JudgePairs(benchmark::State& state, Run run, double budgetMs, const char* failure)
{
    bench::KeepFreedHeapMapped();
    const CsvFolder small(10000), large(100000);
    bench::Samples smallMs, largeMs, ratios, largeFaults;
    for (auto _ : state) {
        const double a = smallMs.Add(run(small));
        const long faults = bench::PageFaults();
        const double b = largeMs.Add(run(large));
        largeFaults.Add(double(bench::PageFaults() - faults));
        if (a <= 0 || b <= 0) {
            bench::FailOutput(state, failure);
            return;
        }
        ratios.Add(b / a);
    }
    state.counters["ms_100000"] = largeMs.Shown();
    state.counters["ratio"] = ratios.Shown();
    // Pages the 100,000 records' run touched first (few once the heap is grown).
    state.counters["faults_100000"] = largeFaults.Shown();
    if (budgetMs > 0 && largeMs.Over(budgetMs))
        state.SkipWithError(("over its budget: 100,000 in " + std::to_string(largeMs.Median()) + " ms").c_str());
    else if (ratios.Over(12))
        state.SkipWithError(("not linear in the records: 100,000 cost " + std::to_string(ratios.Median()) +
                             " times 10,000 (medians " + std::to_string(largeMs.Median()) + " and " +
                             std::to_string(smallMs.Median()) + " ms)")
                                .c_str());
}

static void BM_MergeCsvWalkAndRequery(benchmark::State& state)
{
    JudgePairs(state, WalkOnce, 1000, "the walk or a requery fails");
}
BENCHMARK(BM_MergeCsvWalkAndRequery)
    ->Iterations(bench::Iterations(bench::kJudgedIterations))
    ->Unit(benchmark::kMillisecond);

static void BM_MergeCsvOpen(benchmark::State& state)
{
    const int records = int(state.range(0));
    const double budget = records <= 10000 ? 30 : 500;
    const CsvFolder csv(records);
    bench::Samples times;
    for (auto _ : state) {
        const double ms = OpenOnce(csv);
        if (ms < 0)
            bench::FailOutput(state, "the source does not open");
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
    JudgePairs(state, OpenOnce, 0, "the source does not open");
}
BENCHMARK(BM_MergeCsvLinear)->Iterations(bench::Iterations(bench::kJudgedIterations))->Unit(benchmark::kMillisecond);
