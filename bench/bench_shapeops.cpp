// The intersection of two closed outlines of 2,000 vertices each, as the shape operations command runs it on two
// flattened curves: every edge against every edge, then the walk through the crossings. Under 100 ms a run.
#include "bench/BenchBudget.h"
#include "view/commands/Constructions.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>

namespace {

// A wavy ring of n vertices about (cx, cy): radius r with `waves` ripples.
construction::Outline WavyRing(int n, int cx, int cy, double r, double ripple, int waves)
{
    construction::Outline o;
    for (int i = 0; i < n; ++i) {
        const double a = 2 * std::numbers::pi * i / n;
        const double rr = r + ripple * std::sin(waves * a);
        o.points.push_back(POINT{LONG(cx + rr * std::cos(a)), LONG(cy + rr * std::sin(a))});
    }
    return o;
}

void BM_ShapeIntersection2000(benchmark::State& state)
{
    // Rings about nearly the same centre with different ripples cross at about a hundred points.
    const construction::Outline a = WavyRing(2000, 0, 0, 5000000, 400000, 40);
    const construction::Outline b = WavyRing(2000, 50000, 0, 5000000, 400000, 37);
    size_t pieces = 0;
    int crossings = 0;
    for (auto _ : state) {
        Budget budget(state, 100.0);
        const construction::OperationResult r = construction::ShapeOperation(a, b, construction::kIntersection);
        pieces = r.outlines.size();
        crossings = r.crossings;
        benchmark::DoNotOptimize(pieces);
    }
    state.counters["pieces"] = double(pieces);
    state.counters["crossings"] = crossings;
    if (pieces == 0)
        bench::FailOutput(state, "no intersection");
}
BENCHMARK(BM_ShapeIntersection2000)->Unit(benchmark::kMillisecond);

} // namespace
