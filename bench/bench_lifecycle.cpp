// Undoing the deletion of every object of a page of 1,000 shapes: the
// objects go back into the page and then behind their recorded
// predecessors, which must stay well inside 100 ms.
#include "bench/BenchBudget.h"
#include "document/CPage.h"
#include "document/CTavixDoc.h"
#include "undo/CDeleteObjectTask.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <string>

namespace {

// Fills a page with 1,000 plain rectangles, selects them all and puts one deletion task on the
// document's stack. Each round times a single Undo, then Redo deletes the objects again so that
// the next round starts from the same state. The durations are collected as samples and checked
// against 100 ms after the loop.
class Leaf : public CSimpleDraw {
public:
    explicit Leaf(CRect rc) { m_rect = rc; }
};

void BM_UndoDeleteOf1000(benchmark::State& state)
{
    CTavixDoc doc;
    CPage* pPage = doc.InsertPage(-1, nullptr);
    doc.GoToPage(0);
    for (int i = 0; i < 1000; ++i) {
        // Forty objects to a row at a pitch of 50,000, each 40,000 wide, so none overlap: i = 41
        // lands at (50000, 50000).
        const POINT at{(i % 40) * 50000, (i / 40) * 50000};
        pPage->AddOffsetsTail(&at);
        auto* pLeaf = new Leaf(CRect(0, 0, 40000, 40000));
        pPage->AddChildTail(at.x, at.y, pLeaf);
        pLeaf->SetParent(pPage);
    }
    // GetNextChild moves pos on through its pointer, so the loop has no step of its own. The
    // selection comes before the task, whose arguments name no objects.
    for (POSITION pos = pPage->GetFirstChildPosition(nullptr); pos;)
        pPage->SelectObject(pPage->GetNextChild(&pos), TRUE);
    doc.m_taskStack.AddTask(new CDeleteObjectTask(&doc, 0));
    bench::Samples samples;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        doc.m_taskStack.Undo();
        const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
        samples.Add(took.count());
        // The count check and the Redo stay out of the library's timing too; the sample above was
        // already taken.
        state.PauseTiming();
        if (pPage->GetChildCount() != 1000)
            bench::FailOutput(state, "the undo did not bring back every object");
        doc.m_taskStack.Redo();
        state.ResumeTiming();
    }
    state.counters["median_ms"] = samples.Shown();
    if (samples.Over(100.0))
        state.SkipWithError(("undoing the deletion of 1,000 objects takes " + std::to_string(samples.Median()) +
                             " ms, more than 100 ms")
                                .c_str());
}
BENCHMARK(BM_UndoDeleteOf1000)->Unit(benchmark::kMillisecond);

} // namespace
