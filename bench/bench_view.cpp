// Painting the document view: a page of 1,000 filled shapes at 100 % into
// the view's own image, background, page and margins, at least 60 times a
// second.
#include "bench/BenchBudget.h"
#include "app/CTavixApp.h"
#include "bench/BenchShapes.h"
#include "document/CPage.h"
#include "document/CTavixDoc.h"
#include "view/CTavixView.h"

#include <QWidget>

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

void BM_ViewPaint(benchmark::State& state)
{
    CTavixApp app;
    CTavixDoc doc;
    app.m_pActiveDocument = &doc;
    CPage* page = doc.InsertPage(-2, nullptr);
    doc.m_nCurrentPage = 1;
    doc.m_pCurrentPage = page;
    AddBenchShapes(page);
    QWidget parent;
    parent.resize(1300, 900);
    {
        CTavixView view;
        doc.AddView(&view);
        view.CreateViewWindow(&parent);
        view.OnInitialUpdate();
        view.MoveWindow(0, 0, 1280, 860);
        view.ZoomFullPage();
        view.SetZoomFactor(1.0); // the window centre stays on the sheet
        double total = 0;
        int64_t runs = 0;
        bench::Samples samples;
        for (auto _ : state) {
            const auto start = std::chrono::steady_clock::now();
            view.Invalidate(TRUE);
            view.UpdateWindow();
            total += samples.Add(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
            ++runs;
        }
        const double perSecond = total > 0 ? double(runs) / total : 0;
        state.counters["paints_per_s"] = perSecond;
        if (samples.Over(1.0 / 60))
            state.SkipWithError("the view paints fewer than 60 times a second");
        doc.RemoveView(&view);
    }
}
BENCHMARK(BM_ViewPaint)->Unit(benchmark::kMillisecond);

} // namespace
