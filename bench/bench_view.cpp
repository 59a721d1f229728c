// Painting the document view: a page of 1,000 filled shapes at 100 % into
// the view's own image, background, page and margins, at least 60 times a
// second.
#include "app/CTavixApp.h"
#include "document/CPage.h"
#include "document/CTavixDoc.h"
#include "drawing/CSurface.h"
#include "view/CTavixView.h"

#include <QWidget>

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

void AddShapes(CPage* page)
{
    CSettings style;
    style.m_fillKind = kFillSolid;
    for (int i = 0; i < 1000; ++i) {
        const int x = (i % 40) * 520000 + 50000, y = (i / 40) * 1150000 + 100000;
        const POINT pts[] = {{0, 0}, {400000, 0}, {450000, 500000}, {200000, 900000}, {-50000, 500000}};
        const int count = 5;
        style.m_fillColor = RGB(i % 256, (i * 7) % 256, 128);
        auto* surface = new CSurface;
        surface->BuildPolygons(pts, &count, 1, &style, CSurface::kLayoutPolygons, -1);
        const POINT at{page->m_ptPosition.x + x, page->m_ptPosition.y + y};
        page->AddOffsetsTail(&at);
        page->AddChildTail(at.x, at.y, surface);
        surface->SetParent(page);
    }
}

void BM_ViewPaint(benchmark::State& state)
{
    CTavixApp app;
    CTavixDoc doc;
    app.m_pActiveDocument = &doc;
    CPage* page = doc.InsertPage(-2, nullptr);
    doc.m_nCurrentPage = 1;
    doc.m_pCurrentPage = page;
    AddShapes(page);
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
        for (auto _ : state) {
            const auto start = std::chrono::steady_clock::now();
            view.Invalidate(TRUE);
            view.UpdateWindow();
            total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            ++runs;
        }
        const double perSecond = total > 0 ? double(runs) / total : 0;
        state.counters["paints_per_s"] = perSecond;
        if (perSecond < 60)
            state.SkipWithError("the view paints fewer than 60 times a second");
        doc.RemoveView(&view);
    }
}
BENCHMARK(BM_ViewPaint)->Unit(benchmark::kMillisecond);

} // namespace
