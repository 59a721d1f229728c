// Painting a page: 1,000 filled shapes into a 1920 x 1080 window at 100 %
// must fit in a frame of a 60 Hz screen (16 ms), and so must 10,000, and the
// 1,000 at 400 % (the window then shows a part of the sheet); repainting a
// 100 x 100 pixel area must cost under a tenth of that, since the page skips
// the objects outside the clip before they draw.
#include "bench/BenchBudget.h"
#include "bench/BenchShapes.h"
#include "platform/gdi/CDC.h"

#include <QImage>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

namespace {

constexpr double kZoom = 96.0 / 2540.0; // 100 % on a 96 dpi screen

std::unique_ptr<CPage> BuildPage(int shapes)
{
    auto page = std::make_unique<CPage>();
    AddBenchShapes(page.get(), shapes);
    return page;
}

// Arguments: the side of the repainted area (1920: the whole window), the
// number of shapes and the zoom in hundreds of per cent.
void BM_PageDraw(benchmark::State& state)
{
    const auto page = BuildPage(int(state.range(1)));
    const double zoom = kZoom * double(state.range(2));
    QImage window(1920, 1080, QImage::Format_RGB32);
    window.fill(Qt::white);
    CDC dc;
    dc.AttachImage(&window);
    // At 100 % the sheet's corner is at the window's; closer, the window
    // shows the middle of the sheet.
    const CPoint scroll = state.range(2) == 1 ? page->m_ptPosition : page->m_ptPosition + CPoint(7000000, 11000000);
    // The whole window, or a 100 x 100 pixel area in the middle of the sheet,
    // enlarged by a pixel on every side as the view does.
    const int pixel = int(1000 / zoom) + 1;
    const int side = int(state.range(0) * 1000 / zoom);
    const int x0 = state.range(0) == 1920 ? scroll.x : scroll.x + 8000000;
    const int y0 = state.range(0) == 1920 ? scroll.y : scroll.y + 12000000;
    const int height = state.range(0) == 1920 ? int(1080 * 1000 / zoom) : side;
    const RECT clip{x0 - pixel, y0 - pixel, x0 + side + pixel, y0 + height + pixel};
    // The budget is the repaint's, judged on the median after a warm-up
    // paint, not the first paint's one-time caches.
    bench::Samples samples;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        page->Draw(&dc, zoom, scroll.x, scroll.y, clip, nullptr, 1);
        dc.GetImage(); // everything painted reaches the image
        samples.Add(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    const double budget = state.range(0) == 1920 ? 16.0 : 1.6;
    state.counters["median_ms"] = samples.Shown();
    if (samples.Over(budget))
        state.SkipWithError(("the page takes longer than its budget to draw: " + std::to_string(samples.Median()) + " ms").c_str());
}
BENCHMARK(BM_PageDraw)
    ->Args({1920, 1000, 1})
    ->Args({100, 1000, 1})
    ->Args({1920, 10000, 1})
    ->Args({1920, 1000, 4})
    ->Unit(benchmark::kMillisecond);

} // namespace
