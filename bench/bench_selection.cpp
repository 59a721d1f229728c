// Sorting a selection of every object of a page into stacking order: the
// copy command and the stacking-order commands do it on every use, so a
// page of 1,000 objects must sort well inside 10 ms.
#include "bench/BenchBudget.h"
#include "app/CTavixApp.h"
#include "document/CPage.h"
#include "drawing/CTmpGroup.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>

namespace {

class Leaf : public CSimpleDraw {
public:
    explicit Leaf(CRect rc) { m_rect = rc; }
};

void BM_SortSelectionOf1000(benchmark::State& state)
{
    CPage page;
    for (int i = 0; i < 1000; ++i) {
        const POINT at{(i % 40) * 50000, (i / 40) * 50000};
        page.AddOffsetsTail(&at);
        auto* pLeaf = new Leaf(CRect(0, 0, 40000, 40000));
        page.AddChildTail(at.x, at.y, pLeaf);
        pLeaf->SetParent(&page);
    }
    // Every object selected; the untimed sort with flag 1 leaves them in
    // the reverse of the order that flag 0 then has to restore.
    CTmpGroup all;
    all.SetParent(&page);
    for (POSITION pos = page.GetLastChildPosition(nullptr); pos;) {
        POINT at = *page.GetOffsetPtrAt(&pos);
        CDraw* pChild = page.GetPrevChild(&pos);
        all.AddOffsetsHead(&at);
        all.AddChildHead(at.x, at.y, pChild);
    }
    CTmpGroup& selection = *page.GetSelectionGroup();
    selection.SelectAllOf(&all);
    selection.SortByStackingOrder(1);
    bench::Samples samples;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        selection.SortByStackingOrder(0);
        const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
        samples.Add(took.count());
        state.PauseTiming();
        selection.SortByStackingOrder(1);
        state.ResumeTiming();
    }
    state.counters["median_ms"] = samples.Shown();
    if (samples.Over(10.0))
        state.SkipWithError("sorting 1,000 members takes more than 10 ms");
    selection.EmptyLists();
}
BENCHMARK(BM_SortSelectionOf1000)->Unit(benchmark::kMillisecond);

} // namespace
