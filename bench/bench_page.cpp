// Painting a page: 1,000 filled shapes into a 1920 x 1080 window at 100 %
// must fit in a frame of a 60 Hz screen (16 ms); repainting a 100 x 100
// pixel area must cost under a tenth of that, since the page skips the
// objects outside the clip before they draw.
#include "document/CPage.h"
#include "drawing/CSurface.h"
#include "platform/gdi/CDC.h"

#include <QImage>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <memory>

namespace {

constexpr double kZoom = 96.0 / 2540.0; // 100 % on a 96 dpi screen

// 1,000 five-sided shapes of about 4 x 9 mm over an A4 sheet.
std::unique_ptr<CPage> BuildPage()
{
    auto page = std::make_unique<CPage>();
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
        surface->SetParent(page.get());
    }
    return page;
}

void BM_PageDraw(benchmark::State& state)
{
    const auto page = BuildPage();
    QImage window(1920, 1080, QImage::Format_RGB32);
    window.fill(Qt::white);
    CDC dc;
    dc.AttachImage(&window);
    const CPoint scroll = page->m_ptPosition;
    // The whole window, or a 100 x 100 pixel area in the middle of the sheet,
    // enlarged by a pixel on every side as the view does.
    const int pixel = int(1000 / kZoom) + 1;
    const int side = int(state.range(0) * 1000 / kZoom);
    const int x0 = state.range(0) == 1920 ? scroll.x : scroll.x + 8000000;
    const int y0 = state.range(0) == 1920 ? scroll.y : scroll.y + 12000000;
    const int height = state.range(0) == 1920 ? int(1080 * 1000 / kZoom) : side;
    const RECT clip{x0 - pixel, y0 - pixel, x0 + side + pixel, y0 + height + pixel};
    double total = 0;
    int64_t runs = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        page->Draw(&dc, kZoom, scroll.x, scroll.y, clip, nullptr, 1);
        dc.GetImage(); // everything painted reaches the image
        total += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        ++runs;
    }
    const double mean = runs ? total / double(runs) : 0;
    const double budget = state.range(0) == 1920 ? 16.0 : 1.6;
    state.counters["mean_ms"] = mean;
    if (mean > budget)
        state.SkipWithError("the page takes longer than its budget to draw");
}
BENCHMARK(BM_PageDraw)->Arg(1920)->Arg(100)->Unit(benchmark::kMillisecond);

} // namespace
