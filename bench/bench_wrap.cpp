// The text-wrap spans of a closed 200-point outline for one line of text:
// the layout asks this for every line of every text frame, so it must stay
// far under the cost of laying the line out and allocate no more than the
// gap walk's one list.
#include "drawing/CLine.h"

#include "bench/AllocationCount.h"
#include "bench/BenchBudget.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

// A circle of 5 cm radius as 200 points (with the two repeated at the end).
std::unique_ptr<CLine> Circle()
{
    std::vector<POINT> points;
    for (int i = 0; i < 202; ++i) {
        const double a = 2 * M_PI * (i % 200) / 200.0;
        points.push_back(POINT{LONG(5000000 * std::cos(a)), LONG(5000000 * std::sin(a))});
    }
    auto line = std::make_unique<CLine>();
    line->Create(points.data(), 200, 1.0, CSettings(), TRUE, TRUE, FALSE);
    TextWrap old;
    line->ExchangeTextWrap(&old, TextWrap{3, 0, 100000});
    return line;
}

void BM_WrapSpanOfClosedOutline(benchmark::State& state)
{
    const auto line = Circle();
    // A 5 mm line of text through the middle of the circle; the points are
    // relative to the first one, on the right, so the centre is at (-5 cm, 0).
    const RECT band{-11000000, -250000, 1000000, 250000};
    CArray<CRect, CRect&> spans;
    line->GetWrapSpan(band, &spans); // the list's own room, once
    const long before = g_allocations.load();
    for (auto _ : state)
        benchmark::DoNotOptimize(line->GetWrapSpan(band, &spans));
    const double perCall = double(g_allocations.load() - before) / double(state.iterations());
    state.counters["allocations"] = perCall;
    state.counters["spans"] = double(spans.GetSize());
    if (perCall > 1.0)
        bench::FailOutput(state, "GetWrapSpan allocated more than the gap walk's list");
}
BENCHMARK(BM_WrapSpanOfClosedOutline)->Unit(benchmark::kMicrosecond);

} // namespace
