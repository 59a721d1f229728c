// A Windows metafile of 10,000 filled polygons converted into page objects
// (budget 1 s), and one of 20,000 in at most 2.2 times that time: the
// conversion grows with the records, not with what it has made already.
#include "document/CPage.h"

#include "bench/BenchBudget.h"
#include "bench/BenchMetafiles.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

CString WriteFile(const QTemporaryDir& dir, int count)
{
    const QString path = dir.filePath(QString("polygons%1.wmf").arg(count));
    const std::vector<unsigned char> bytes = PolygonMetafile(count);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
    return CString::FromQString(path);
}

// Milliseconds of one conversion on a page of its own.
double Convert(const CString& path)
{
    QElapsedTimer clock;
    clock.start();
    CPage page;
    benchmark::DoNotOptimize(page.ImportMetafile(path, {0, 0}, 0, nullptr, 0));
    return clock.nsecsElapsed() / 1e6;
}

void BM_ConvertPolygonMetafile(benchmark::State& state)
{
    QTemporaryDir dir;
    const CString ten = WriteFile(dir, 10000), twenty = WriteFile(dir, 20000);
    bench::Samples ratios;
    for (auto _ : state) {
        double tenMs = 0;
        {
            Budget budget(state, 1000);
            tenMs = Convert(ten);
        }
        const double twentyMs = Convert(twenty);
        ratios.Add(twentyMs / tenMs);
    }
    state.counters["ratio"] = ratios.Shown();
    if (ratios.Over(2.2))
        state.SkipWithError("20,000 polygons take over 2.2 times as long as 10,000");
}
BENCHMARK(BM_ConvertPolygonMetafile)->Unit(benchmark::kMillisecond)->Iterations(bench::Iterations(bench::kJudgedIterations));

} // namespace
