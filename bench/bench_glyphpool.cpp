// Sharing glyph records through the pool: 100,000 records of 500 distinct
// kinds (250 codes in two sizes), as a long graphic text brings them.
// Budget: 50 ms per round.
#include "bench/BenchBudget.h"
#include "text/CGlyphPool.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

static void BM_ShareGlyphRecords(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<CChar*> records;
        records.reserve(100000);
        for (int i = 0; i < 100000; ++i) {
            auto* r = new CChar;
            std::strcpy(r->m_LogFont.lfFaceName, "Liberation Sans");
            r->m_cCode = BYTE(6 + (i % 250));
            r->m_dFontSize = (i / 250) % 2 ? 12.0 : 24.0;
            r->m_dExtrudeFactor = 1.0;
            r->m_pPoints.assign(40, POINT{i % 7, i % 11});
            r->m_pKinds.assign(40, 1);
            r->m_pContourSizes.assign(1, 40);
            r->m_nPoints = 40;
            r->m_nContours = 1;
            records.push_back(r);
        }
        CGlyphPool pool;
        state.ResumeTiming();
        for (CChar*& r : records)
            pool.ShareChar(&r);
        state.PauseTiming();
        benchmark::DoNotOptimize(pool.GetListCount());
        pool.RemoveAll();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ShareGlyphRecords)->Unit(benchmark::kMillisecond)->Iterations(bench::Iterations(bench::kJudgedIterations));
