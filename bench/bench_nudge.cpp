// A selection of 20,000 shapes moved by one Right arrow through the document
// view, its repaint included, and the move undone (budget 100 ms each): the
// move is one undo step whose work must grow with the selection, not with
// its square. Beside it Ctrl+A's command selecting the 20,000 (budget
// 100 ms), which must not deselect the page for each shape it adds.
#include "bench/BenchBudget.h"
#include "bench/BenchShapes.h"
#include "bench/BenchView.h"
#include "app/CTavixApp.h"
#include "document/CPage.h"
#include "document/CTavixDoc.h"
#include "platform/win/WinTypes.h"
#include "undo/CTaskMoveTmpGroup.h"
#include "view/CTavixView.h"
#include "view/commands/CEditCommands.h"

#include <QWidget>

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

namespace {

constexpr int kShapes = 20000;

struct NudgeScene {
    CTavixApp app;
    CTavixDoc doc;
    QWidget parent;
    CTavixView view;
    CPage* page = nullptr;

    explicit NudgeScene(bool selectAll = true)
    {
        app.m_pActiveView = &view;
        page = FirstBenchPage(app, doc);
        AddBenchShapes(page, kShapes);
        ShowInBenchView(doc, view, parent);
        view.ZoomFullPage();
        // Ctrl+A's command: every shape of the page selected.
        if (selectAll)
            view.Commands<CEditCommands>().OnEditSelectAll();
        view.Invalidate(TRUE);
        view.UpdateWindow();
    }
    ~NudgeScene() { doc.RemoveView(&view); }

    // Where the last shape stands in the page, its selection offset included.
    CRect LastRect()
    {
        CDraw* last = nullptr;
        for (POSITION pos = page->GetFirstChildPosition(nullptr); pos;)
            last = page->GetNextChild(&pos);
        return PageRectOf(page, last);
    }
};

double Millis(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void BM_NudgeTwentyThousandAndUndo(benchmark::State& state)
{
    NudgeScene s;
    const CRect before = s.LastRect();
    const int depth = s.doc.m_taskStack.GetCount();
    bench::Samples moves, undos;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        s.view.OnKeyDown(VK_RIGHT, 1, 0);
        s.view.UpdateWindow();
        moves.Add(Millis(start));
        state.PauseTiming();
        const CRect moved = s.LastRect();
        if (moved.left - before.left != 100000 || moved.top != before.top) {
            state.SkipWithError("the arrow did not move the selection by the small step");
            return;
        }
        if (s.doc.m_taskStack.GetCount() != depth + 1) {
            state.SkipWithError("the move is not one undo step");
            return;
        }
        state.ResumeTiming();
        start = std::chrono::steady_clock::now();
        s.doc.m_taskStack.Undo();
        s.view.UpdateWindow();
        undos.Add(Millis(start));
        state.PauseTiming();
        if (s.LastRect() != before) {
            state.SkipWithError("the undo did not bring the selection back");
            return;
        }
        state.ResumeTiming();
    }
    state.counters["move_ms"] = moves.Shown();
    state.counters["undo_ms"] = undos.Shown();
    if (moves.Over(100.0) || undos.Over(100.0))
        state.SkipWithError(("20,000 shapes moved in " + std::to_string(moves.Median()) + " ms and back in " +
                             std::to_string(undos.Median()) + " ms, over 100 ms")
                                .c_str());
}
BENCHMARK(BM_NudgeTwentyThousandAndUndo)->Unit(benchmark::kMillisecond)->Iterations(bench::Iterations(6));

// Ctrl+A's command on the page of 20,000, each time replacing the selection
// the one before made.
void BM_SelectAllTwentyThousand(benchmark::State& state)
{
    NudgeScene s(false);
    bench::Samples samples;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        s.view.Commands<CEditCommands>().OnEditSelectAll();
        samples.Add(Millis(start));
        if (s.page->GetSelectionGroup()->GetChildCount() != kShapes) {
            state.SkipWithError("Ctrl+A did not select every shape");
            return;
        }
    }
    state.counters["median_ms"] = samples.Shown();
    if (samples.Over(100.0))
        state.SkipWithError(("20,000 shapes selected in " + std::to_string(samples.Median()) + " ms, over 100 ms").c_str());
}
BENCHMARK(BM_SelectAllTwentyThousand)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(bench::Iterations(bench::kJudgedIterations));

} // namespace
