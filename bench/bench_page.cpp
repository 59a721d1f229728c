// Painting a page of filled shapes into a 1920 x 1080 window, judged
// against a bare QPainter drawing the same shapes, kept in device pixels,
// into the same window through the same clip in the same run: the whole
// window with 1,000 and 10,000 shapes at 100 %, 1,000 at 400 % (the window
// then shows a part of the sheet), and a 100 x 100 pixel area, where the
// page must skip the objects outside the clip before they draw. As in the
// view's paint, the context is clipped to the repainted area, and the
// shapes must have reached the window, where the floor puts them.
#include "bench/BenchBudget.h"
#include "bench/BenchShapes.h"
#include "platform/gdi/CDC.h"

#include <QImage>
#include <QPainter>
#include <QPolygon>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr double kZoom = 96.0 / 2540.0; // 100 % on a 96 dpi screen
// Times the bare painter's time: at most the same where both draw every
// shape, half of it where the page skips those outside the clip.
constexpr double kFloorBudget = 1.0, kClippedFloorBudget = 0.5;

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
    // The floor's shapes in the window's pixels, made once as the page
    // keeps its device outlines.
    const int shapes = int(state.range(1));
    std::vector<QPolygon> floorShapes;
    std::vector<QColor> floorFills;
    for (int i = 0; i < shapes; ++i) {
        const BenchShape shape = BenchShapeOf(i, shapes);
        QPolygon polygon;
        for (const POINT& p : kBenchShapeOutline)
            polygon << QPoint(int(std::lround((page->m_ptPosition.x + shape.at.x + p.x - scroll.x) * zoom / 1000)),
                              int(std::lround((page->m_ptPosition.y + shape.at.y + p.y - scroll.y) * zoom / 1000)));
        floorShapes.push_back(polygon);
        floorFills.push_back(QColor(GetRValue(shape.fill), GetGValue(shape.fill), GetBValue(shape.fill)));
    }
    QImage ours;
    // Judged on the median ratio after a warm-up paint, each page paint
    // beside a floor paint under the same load.
    bench::Samples pageMs, floorMs, ratios;
    for (auto _ : state) {
        window.fill(Qt::white);
        auto start = std::chrono::steady_clock::now();
        page->Draw(&dc, zoom, scroll.x, scroll.y, clip, nullptr, 1);
        dc.GetImage(); // everything painted reaches the image
        const double page_ = pageMs.Add(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        if (ours.isNull())
            ours = window.copy();
        window.fill(Qt::white);
        start = std::chrono::steady_clock::now();
        {
            QPainter painter(&window);
            painter.setClipRect(area);
            painter.setPen(Qt::NoPen);
            // The page's last child is at the back: drawn first.
            for (size_t i = floorShapes.size(); i-- > 0;) {
                painter.setBrush(floorFills[i]);
                painter.drawPolygon(floorShapes[i]);
            }
        }
        const double floor = floorMs.Add(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        ratios.Add(page_ / floor);
    }
    state.counters["median_ms"] = pageMs.Shown();
    state.counters["floor_ms"] = floorMs.Shown();
    state.counters["floor_ratio"] = ratios.Shown();
    // The shapes were drawn: most of the area is inked (the sheet fills
    // the window's height at 100 %), nothing outside it, and where the
    // floor drew the same shapes.
    int inside = 0, outside = 0, differ = 0;
    for (int y = 0; y < ours.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(ours.constScanLine(y));
        const auto* floorRow = reinterpret_cast<const QRgb*>(window.constScanLine(y));
        for (int x = 0; x < ours.width(); ++x) {
            if ((row[x] & 0xFFFFFF) != 0xFFFFFF)
                ++(area.contains(x, y) ? inside : outside);
            differ += (row[x] & 0xFFFFFF) != (floorRow[x] & 0xFFFFFF);
        }
    }
    state.counters["pixels_unlike_floor"] = differ;
    const int expected = state.range(0) == 100 || state.range(2) != 1 ? area.width() * area.height() / 2
                         : state.range(1) == 10000            ? 700 * 1000
                                                              : 400 * 1000;
    if (inside < expected || outside > 0) {
        bench::FailOutput(state, ("the shapes were not drawn: " + std::to_string(inside) +
                                  " pixels inked in the area, " + std::to_string(outside) + " outside")
                                     .c_str());
        return;
    }
    if (differ > inside / 20) {
        bench::FailOutput(state,
                          ("the floor did not draw the same shapes: " + std::to_string(differ) + " pixels unlike").c_str());
        return;
    }
    if (ratios.Over(state.range(0) == 100 ? kClippedFloorBudget : kFloorBudget))
        state.SkipWithError(("the page takes longer than its budget to draw: " + std::to_string(ratios.Median()) +
                             " times the bare painter's time")
                                .c_str());
}
BENCHMARK(BM_PageDraw)
    ->Args({1920, 1000, 1})
    ->Args({100, 1000, 1})
    ->Args({1920, 10000, 1})
    ->Args({1920, 1000, 4})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(bench::Iterations(20));

} // namespace
