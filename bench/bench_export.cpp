// The picture export's size estimate of an A4 page of 1,000 filled shapes at
// 300 dpi in JPEG (rendering, encoding to memory): under 300 ms.
#include "bench/BenchBudget.h"
#include "bench/BenchShapes.h"
#include "data/export/ImageExport.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

void BM_ExportEstimateA4At300Jpeg(benchmark::State& state)
{
    auto page = std::make_unique<CPage>();
    page->m_pageSize = CSize(21000000, 29700000);
    AddBenchShapes(page.get(), 1000);
    ImageExportChoice choice;
    choice.extension = "JPG";
    choice.resolution = 300;
    choice.width = ExportPixels(21000000, 300);
    choice.height = ExportPixels(29700000, 300);
    for (auto _ : state) {
        const Budget budget(state, 300);
        benchmark::DoNotOptimize(EstimateExportSize(*page, choice));
    }
}
BENCHMARK(BM_ExportEstimateA4At300Jpeg)->Unit(benchmark::kMillisecond);

} // namespace
