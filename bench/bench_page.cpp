// Painting a page: 1,000 filled shapes into a 1920 x 1080 window at 100 %
// must fit in a frame of a 60 Hz screen (16 ms), and so must the 1,000 at
// 400 % (the window then shows a part of the sheet); 10,000 shapes at 100 %
// must take half of it (8 ms): the shapes keep their device outlines from
// one repaint to the next and are filled without objects made for each.
// Repainting a 100 x 100 pixel area must cost under a tenth of a frame,
// since the page skips the objects outside the clip before they draw. As
// in the view's paint, the context is clipped to the repainted area, and
// the shapes must have reached the window.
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
    // The repainted area in pixels, the view's paint region.
    const QRect area = state.range(0) == 1920
                           ? window.rect()
                           : QRect(int((x0 - scroll.x) * zoom / 1000), int((y0 - scroll.y) * zoom / 1000),
                                   int(state.range(0)), int(state.range(0)));
    dc.SetDeviceClip(QRegion(area));
    // The budget is the repaint's, judged on the median after a warm-up
    // paint, not the first paint's one-time caches.
    bench::Samples samples;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        page->Draw(&dc, zoom, scroll.x, scroll.y, clip, nullptr, 1);
        dc.GetImage(); // everything painted reaches the image
        samples.Add(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    state.counters["median_ms"] = samples.Shown();
    // The shapes were drawn: most of the area is inked (the sheet fills
    // the window's height at 100 %), and nothing outside it.
    int inside = 0, outside = 0;
    for (int y = 0; y < window.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(window.constScanLine(y));
        for (int x = 0; x < window.width(); ++x)
            if ((row[x] & 0xFFFFFF) != 0xFFFFFF)
                ++(area.contains(x, y) ? inside : outside);
    }
    const int expected = state.range(0) == 100 || state.range(2) != 1 ? area.width() * area.height() / 2
                         : state.range(1) == 10000            ? 700 * 1000
                                                              : 400 * 1000;
    if (inside < expected || outside > 0) {
        state.SkipWithError(("the shapes were not drawn: " + std::to_string(inside) + " pixels inked in the area, " +
                             std::to_string(outside) + " outside")
                                .c_str());
        return;
    }
    const double budget = state.range(0) == 100 ? 1.6 : state.range(1) == 10000 ? 8.0 : 16.0;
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
