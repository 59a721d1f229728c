// Replicating 20 objects over 3 x 10 cells makes 580 new objects in one
// task; doing and undoing it must each stay within 100 ms.
#include "bench/BenchBudget.h"
#include "document/CPage.h"
#include "document/CTavixDoc.h"
#include "drawing/CRectangle.h"
#include "undo/CReplicateTask.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>

namespace {

// Fills a page with 20 selected rectangles, replicates them once through the document's task
// stack, then times undoing and redoing that one task. The first replication is checked but not
// timed; the "do" figure comes from the redo.
void BM_Replicate20Over3x10(benchmark::State& state)
{
    CTavixDoc doc;
    CPage* pPage = doc.InsertPage(-1, nullptr);
    doc.GoToPage(0);
    for (int i = 0; i < 20; ++i) {
        // Rows of five, 50000 apart, so that squares of 40000 do not touch: object 7 lies at
        // (100000, 50000).
        const POINT at{(i % 5) * 50000, (i / 5) * 50000};
        auto* p = new CRectangle;
        BuildRectangleObject(p, 0, 0, 40000, 40000, 1.0, CSettings(), FALSE);
        pPage->AddOffsetsHead(&at);
        pPage->AddChildHead(at.x, at.y, p);
        p->SetParent(pPage);
        pPage->SelectObject(p, TRUE);
    }
    doc.m_taskStack.AddTask(new CReplicateTask(&doc, CReplicateTask::kCopies, 3, 10, 300000, 250000));
    // The originals fill one of the 30 cells: 20 x 30 = 600 children, 580 of them new.
    if (pPage->GetChildCount() != 600)
        bench::FailOutput(state, "the replication did not make 580 objects");
    bench::Samples doMs, undoMs;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        // Undo comes first because the setup left the task done; the redo leaves it so for the
        // next round.
        doc.m_taskStack.Undo();
        const std::chrono::duration<double, std::milli> undoTook = std::chrono::steady_clock::now() - start;
        start = std::chrono::steady_clock::now();
        doc.m_taskStack.Redo();
        const std::chrono::duration<double, std::milli> doTook = std::chrono::steady_clock::now() - start;
        undoMs.Add(undoTook.count());
        doMs.Add(doTook.count());
    }
    state.counters["do_ms"] = doMs.Shown();
    state.counters["undo_ms"] = undoMs.Shown();
    if (doMs.Over(100.0) || undoMs.Over(100.0))
        state.SkipWithError("doing or undoing a replication of 580 objects takes more than 100 ms");
}
BENCHMARK(BM_Replicate20Over3x10)->Unit(benchmark::kMillisecond);

} // namespace
