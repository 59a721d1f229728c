// A dotted polyline of 500 points: picking it (on every click, so it must
// allocate nothing and stay well under a millisecond) and rebuilding its
// stroke pieces (on every transformation or restyling).
#include "drawing/CLine.h"

#include "bench/AllocationCount.h"
#include "bench/BenchBudget.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

// A zigzag of 500 points, 3 mm a step, dotted at 0.5 mm width.
std::unique_ptr<CLine> DottedPolyline()
{
    std::vector<POINT> points;
    for (int i = 0; i < 500; ++i)
        points.push_back(POINT{i * 300000, (i % 2) * 100000});
    CSettings style;
    style.m_lineWidth = 50;
    style.m_dashStyle = 2;
    style.m_lineJoin = 2;
    auto line = std::make_unique<CLine>();
    line->Create(points.data(), 500, 1.0, style, FALSE, TRUE, FALSE);
    return line;
}

void BM_LineHitTestSelect(benchmark::State& state)
{
    const auto line = DottedPolyline();
    // Off the line near its end: every piece and segment is asked.
    const POINT click{499 * 300000, 3000000};
    const long before = g_allocations.load();
    for (auto _ : state) {
        CDraw* found = nullptr;
        POINT origin{0, 0}, childOffset{0, 0};
        benchmark::DoNotOptimize(line->HitTestSelect(click.x, click.y, &found, &origin, FALSE,
                                                     &childOffset, nullptr, 1.0, 0, 0));
    }
    const long allocations = g_allocations.load() - before;
    state.counters["allocations"] = double(allocations);
    state.counters["pieces"] = line->GetChildCount();
    if (allocations != 0)
        bench::FailOutput(state, "HitTestSelect allocated memory");
}
BENCHMARK(BM_LineHitTestSelect)->Unit(benchmark::kMicrosecond);

void BM_LineRebuildDecorations(benchmark::State& state)
{
    const auto line = DottedPolyline();
    for (auto _ : state) {
        line->DeleteAllChildren();
        line->RebuildDecorations();
    }
    state.counters["pieces"] = line->GetChildCount();
}
BENCHMARK(BM_LineRebuildDecorations)->Unit(benchmark::kMillisecond);

} // namespace
