// A selection of 20,000 shapes moved by one Right arrow through the document
// view, its repaint included, and the move undone (budget 100 ms each): the
// move is one undo step whose work must grow with the selection, not with
// its square. The same selection aligned on its first shape and deleted,
// each with its undo and repaints (budget 100 ms each way). Beside them
// Ctrl+A's command selecting the 20,000 (budget 100 ms), which must not
// deselect the page for each shape it adds.
#include "bench/BenchBudget.h"
#include "bench/BenchShapes.h"
#include "bench/BenchView.h"
#include "app/CTavixApp.h"
#include "document/CPage.h"
#include "document/CTavixDoc.h"
#include "platform/win/WinTypes.h"
#include "undo/CTaskMoveTmpGroup.h"
#include "view/CTavixView.h"
#include "resources/CommandIds.h"
#include "view/commands/CArrangeCommands.h"
#include "view/commands/CEditCommands.h"

#include <QWidget>

#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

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

    // Every shape's place in the page, in stacking order.
    std::vector<CRect> Places()
    {
        std::vector<CRect> places;
        for (POSITION pos = page->GetFirstChildPosition(nullptr); pos;)
            places.push_back(PageRectOf(page, page->GetNextChild(&pos)));
        return places;
    }
};

double Millis(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// A command on the whole selection and its undo, each with the view's
// repaint: every shape back at its place and still selected after the undo,
// the command one undo step; `done` checks what the command did.
void TimeCommandAndUndo(benchmark::State& state, const std::function<void(NudgeScene&)>& command,
                        const std::function<bool(NudgeScene&, const std::vector<CRect>&)>& done, const char* what)
{
    NudgeScene s;
    const std::vector<CRect> before = s.Places();
    const int depth = s.doc.m_taskStack.GetCount();
    bench::Samples doing, undoing;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        command(s);
        s.view.UpdateWindow();
        doing.Add(Millis(start));
        state.PauseTiming();
        if (!done(s, before) || s.doc.m_taskStack.GetCount() != depth + 1) {
            bench::FailOutput(state, (std::string(what) + ": not done as one undo step").c_str());
            return;
        }
        state.ResumeTiming();
        start = std::chrono::steady_clock::now();
        s.doc.m_taskStack.Undo();
        s.view.UpdateWindow();
        undoing.Add(Millis(start));
        state.PauseTiming();
        if (s.Places() != before || s.page->GetSelectionGroup()->GetChildCount() != kShapes) {
            bench::FailOutput(state,
                              (std::string(what) + ": the undo did not bring every shape back selected").c_str());
            return;
        }
        state.ResumeTiming();
    }
    state.counters["do_ms"] = doing.Shown();
    state.counters["undo_ms"] = undoing.Shown();
    if (doing.Over(100.0) || undoing.Over(100.0))
        state.SkipWithError((std::string(what) + " in " + std::to_string(doing.Median()) + " ms and undone in " +
                             std::to_string(undoing.Median()) + " ms, over 100 ms")
                                .c_str());
}

// One Right arrow: every shape moved by the small step.
void BM_NudgeTwentyThousandAndUndo(benchmark::State& state)
{
    TimeCommandAndUndo(
        state, [](NudgeScene& s) { s.view.OnKeyDown(VK_RIGHT, 1, 0); },
        [](NudgeScene& s, const std::vector<CRect>& before) {
            const std::vector<CRect> places = s.Places();
            for (size_t i = 0; i < places.size(); ++i)
                if (places[i] != before[i] + CPoint(100000, 0))
                    return false;
            return true;
        },
        "20,000 shapes moved");
}
BENCHMARK(BM_NudgeTwentyThousandAndUndo)->Unit(benchmark::kMillisecond)->Iterations(bench::Iterations(6));

// "Aligner à gauche" on the first selected shape.
void BM_AlignTwentyThousandAndUndo(benchmark::State& state)
{
    TimeCommandAndUndo(
        state, [](NudgeScene& s) { s.view.Commands<CArrangeCommands>().OnAlignOnFirst(ID_ALIGN_LEFT); },
        [](NudgeScene& s, const std::vector<CRect>&) {
            const std::vector<CRect> places = s.Places();
            for (const CRect& rc : places)
                if (rc.left != places.front().left)
                    return false;
            return true;
        },
        "20,000 shapes aligned");
}
BENCHMARK(BM_AlignTwentyThousandAndUndo)->Unit(benchmark::kMillisecond)->Iterations(bench::Iterations(6));

// The Delete command ("Supprimer").
void BM_DeleteTwentyThousandAndUndo(benchmark::State& state)
{
    TimeCommandAndUndo(
        state, [](NudgeScene& s) { s.view.Commands<CEditCommands>().OnEditDelete(); },
        [](NudgeScene& s, const std::vector<CRect>&) { return s.page->GetChildCount() == 0; },
        "20,000 shapes deleted");
}
BENCHMARK(BM_DeleteTwentyThousandAndUndo)->Unit(benchmark::kMillisecond)->Iterations(bench::Iterations(6));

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
            bench::FailOutput(state, "Ctrl+A did not select every shape");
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
