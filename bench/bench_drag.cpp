// Dragging a selection of 1,000 shapes with the skeleton shown: each mouse
// move removes the outline of every shape at its old place and draws it at
// the new one, in XOR on the window, and must keep up with a 60 Hz pointer
// (under 16 ms a move).
#include "bench/BenchBudget.h"
#include "app/CTavixApp.h"
#include "drawing/DocUnits.h"
#include "bench/BenchShapes.h"
#include "document/CPage.h"
#include "document/CTavixDoc.h"
#include "drawing/CTmpGroup.h"
#include "platform/win/WinTypes.h"
#include "view/CTavixView.h"
#include "view/tools/CSelectTool.h"

#include <QWidget>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

namespace {

constexpr UINT kLeftButton = 0x0001; // MK_LBUTTON
constexpr int kMovingSelection = 4;  // MS_SEL_MOVING

void BM_SkeletonDragMove(benchmark::State& state)
{
    CTavixApp app;
    app.m_mode = EditMode::Selection;
    CTavixDoc doc;
    app.m_pActiveDocument = &doc;
    CPage* page = doc.InsertPage(-2, nullptr);
    doc.m_nCurrentPage = 1;
    doc.m_pCurrentPage = page;
    doc.m_bShowSkeleton = TRUE;
    AddBenchShapes(page);
    QWidget parent;
    parent.resize(1300, 900);
    {
        CTavixView view;
        doc.AddView(&view);
        app.m_pActiveView = &view;
        view.CreateViewWindow(&parent);
        view.OnInitialUpdate();
        view.MoveWindow(0, 0, 1280, 860);
        view.ZoomFullPage();
        for (POSITION pos = page->GetFirstChildPosition(nullptr); pos;)
            page->SelectObject(page->GetNextChild(&pos), TRUE);
        view.UpdateWindow();
        // Press on a point of the selection: the first found from the top left.
        CTmpGroup* group = page->GetSelectionGroup();
        CPoint press(-1, -1);
        for (int y = 0; y < 860 && press.x < 0; y += 2)
            for (int x = 0; x < 1280 && press.x < 0; x += 2)
                if (group->HitTest(view.FramePoint(CPoint(x, y)), view.m_zoom))
                    press = CPoint(x, y);
        view.OnMouseMove(0, press);
        view.OnLButtonDown(kLeftButton, press);
        view.OnMouseMove(kLeftButton, press + CPoint(1, 1)); // the outline is built once
        if (view.GetMouseState() != kMovingSelection || view.Tool<CSelectTool>().m_selOutline.empty())
            bench::FailOutput(state, "the press did not start moving the selection's outline");
        double total = 0, worst = 0;
        int64_t moves = 0;
        bench::Samples samples;
        for (auto _ : state) {
            const CPoint to = press + CPoint(5 + int(moves % 20), 3 + int(moves % 7));
            const auto start = std::chrono::steady_clock::now();
            view.OnMouseMove(kLeftButton, to);
            const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            total += took;
            worst = std::max(worst, took);
            samples.Add(took * 1000.0);
            ++moves;
        }
        view.OnLButtonUp(0, press + CPoint(5, 3));
        state.counters["outline_points"] = double(view.Tool<CSelectTool>().m_selOutline.size());
        state.counters["ms_per_move"] = moves ? 1000.0 * total / double(moves) : 0;
        state.counters["median_ms"] = samples.Shown();
        state.counters["worst_ms"] = 1000.0 * worst;
        if (samples.Judged() && samples.Median() >= 16.0)
            state.SkipWithError("a drag move of the skeleton takes 16 ms or more");
        app.m_pActiveView = nullptr;
        doc.RemoveView(&view);
    }
}
BENCHMARK(BM_SkeletonDragMove)->Unit(benchmark::kMillisecond);

} // namespace
