// Hit tests through nested composites: the view asks on every mouse move,
// so a call must stay well under a frame and allocate nothing. Painting a
// page of filled surfaces must fit in a frame too. Curves flatten again
// when the zoom changes: a page of 200 ellipses must do it well under a
// frame (5 ms). A gradient fill seen through a window costs the window, not
// the object: at zoom 50 it must stay within twice its cost at zoom 1.
#include "bench/BenchBudget.h"
#include "bench/AllocationCount.h"
#include "drawing/CComplexDraw.h"
#include "drawing/CEllipse.h"
#include "drawing/CRectangle.h"
#include "drawing/FillStyledArea.h"
#include "drawing/CSurface.h"
#include "platform/gdi/CDC.h"

#include <QImage>

#include <benchmark/benchmark.h>

#include <cstdint>
#include <ctime>
#include <memory>
#include <vector>

namespace {

double ThreadMilliseconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

int DocToPixels(int length, double zoom) { return int(length / 1000.0 * zoom + 0.5); }

// A leaf hit on its plain rectangle.
class Leaf : public CSimpleDraw {
public:
    explicit Leaf(CRect rc) { m_rect = rc; }
    CDraw* HitTestAt(int x, int y, int xOrigin, int yOrigin, int) override
    {
        return GetLockLevel() < 2 && m_rect.PtInRect(CPoint(x - xOrigin, y - yOrigin)) ? this : nullptr;
    }
};

void Add(CComplexDraw* parent, CDraw* child, int x, int y)
{
    const POINT pt{x, y};
    parent->AddOffsetsTail(&pt);
    parent->AddChildTail(x, y, child);
    child->SetParent(parent);
}

// 10 groups of 10 groups of 10 leaves: 1,000 leaves three levels down,
// laid out on a 100 x 10 grid of 1 mm squares 2 mm apart.
std::unique_ptr<CComplexDraw> BuildScene()
{
    auto root = std::make_unique<CComplexDraw>();
    for (int i = 0; i < 10; ++i) {
        auto* outer = new CComplexDraw;
        for (int j = 0; j < 10; ++j) {
            auto* inner = new CComplexDraw;
            for (int k = 0; k < 10; ++k)
                Add(inner, new Leaf(CRect(0, 0, 100000, 100000)), k * 200000, 0);
            Add(outer, inner, 0, j * 200000);
        }
        Add(root.get(), outer, i * 2000000, 0);
    }
    return root;
}

void BM_HitTestAtNested(benchmark::State& state)
{
    const auto root = BuildScene();
    // The last leaf of the list: every composite before it is visited. The
    // second point lies in every group's rectangle but on no leaf.
    const CPoint last(9 * 2000000 + 9 * 200000 + 50000, 9 * 200000 + 50000);
    const CPoint between(9 * 2000000 + 8 * 200000 + 150000, 9 * 200000 + 50000);
    const CPoint point = state.range(0) == 0 ? last : between;
    const long before = g_allocations.load();
    for (auto _ : state)
        benchmark::DoNotOptimize(root->HitTestAt(point.x, point.y, 0, 0, 0));
    const long allocations = g_allocations.load() - before;
    state.counters["allocations"] = double(allocations);
    if (allocations != 0)
        bench::FailOutput(state, "HitTestAt allocated memory");
}
BENCHMARK(BM_HitTestAtNested)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// 1,000 filled surfaces (40 x 25 five-sided shapes) on an A4 page shown at
// 100 % on a 96 dpi screen: 0.0378 pixels per 1/100 mm.
void BM_PaintFilledSurfaces(benchmark::State& state)
{
    constexpr double kZoom = 96.0 / 2540.0;
    QImage page(DocToPixels(21000000, kZoom), DocToPixels(29700000, kZoom), QImage::Format_RGB32);
    page.fill(Qt::white);
    CDC dc;
    dc.AttachImage(&page);
    std::vector<std::unique_ptr<CSurface>> surfaces;
    CSettings style;
    style.m_fillKind = kFillSolid;
    for (int i = 0; i < 1000; ++i) {
        const int x = (i % 40) * 520000 + 50000, y = (i / 40) * 1150000 + 100000;
        const POINT pts[] = {{x, y}, {x + 400000, y}, {x + 450000, y + 500000}, {x + 200000, y + 900000},
                             {x - 50000, y + 500000}};
        const int count = 5;
        style.m_fillColor = RGB(i % 256, (i * 7) % 256, 128);
        auto surface = std::make_unique<CSurface>();
        surface->BuildPolygons(pts, &count, 1, &style, CSurface::kLayoutPolygons, -1);
        surfaces.push_back(std::move(surface));
    }
    const RECT clip{0, 0, 21000000, 29700000};
    for (auto _ : state) {
        for (const auto& s : surfaces)
            s->Draw(0, 0, &dc, kZoom, 0, 0, clip, 1, 0, 0);
        dc.GetImage(); // everything painted reaches the image
    }
}
BENCHMARK(BM_PaintFilledSurfaces)->Unit(benchmark::kMillisecond);

// 200 ellipses of 1 to 5 cm, flattened and painted (into a small image, so
// that painting costs little) at alternating zooms.
void BM_EllipsesReflatten(benchmark::State& state)
{
    std::vector<std::unique_ptr<CEllipse>> ellipses;
    for (int i = 0; i < 200; ++i) {
        auto p = std::make_unique<CEllipse>();
        const int rx = 1000000 + (i % 5) * 1000000, ry = 1000000 + (i % 3) * 700000;
        p->BuildOutline(POINT{rx, 0}, POINT{0, ry}, 1.0, CSettings(), 0.0, 6.2831853, FALSE);
        ellipses.push_back(std::move(p));
    }
    QImage image(16, 16, QImage::Format_RGB32);
    CDC dc;
    dc.AttachImage(&image);
    // Once at each zoom first: the point buffers reach their size.
    for (const double zoom : {0.0454, 0.0378})
        for (auto& p : ellipses)
            p->Draw(0, 0, &dc, zoom, 0, 0, RECT{0, 0, 16, 16}, 0, 0, 0);
    bool other = false;
    bench::Samples samples;
    for (auto _ : state) {
        other = !other;
        const double zoom = other ? 0.0378 : 0.0454; // 100% and 120% at 96 dpi
        const double start = ThreadMilliseconds();
        for (auto& p : ellipses)
            p->Draw(0, 0, &dc, zoom, 0, 0, RECT{0, 0, 16, 16}, 0, 0, 0);
        samples.Add(ThreadMilliseconds() - start);
    }
    // Processor time of this thread: on a shared machine the wall clock
    // also counts the other programs.
    state.counters["points"] = ellipses.front()->GetPointCount();
    state.counters["cpu_ms"] = samples.Shown();
    if (samples.Over(5.0))
        state.SkipWithError("200 ellipses take longer than 5 ms to flatten again");
}
BENCHMARK(BM_EllipsesReflatten)->Unit(benchmark::kMillisecond);

// A 10 x 8 mm rectangle with an elliptic gradient, filled through a 1000 x 800
// pixel window on its middle: at zoom 1 the window shows all of it, at zoom 50
// a fiftieth.
void BM_GradientThroughWindow(benchmark::State& state)
{
    const double zoom = double(state.range(0));
    CSettings style;
    style.m_fillKind = kFillGradient;
    style.m_fillStyle = 3000;
    style.m_fillColor = RGB(0, 0, 128);
    style.m_secondColor = RGB(255, 255, 0);
    style.m_fillParam = 0;
    CRectangle object;
    BuildRectangleObject(&object, 0, 0, 1000000, 800000, zoom, style, FALSE);
    style.m_gradientPoint = CRect(0, 0, 1000000, 800000).CenterPoint();
    QImage window(1000, 800, QImage::Format_RGB32);
    CDC dc;
    dc.AttachImage(&window);
    // The window's top-left corner in document units, centred on the object.
    const int w = int(1000 * 1000 / zoom), h = int(800 * 1000 / zoom);
    const int xOrigin = 500000 - w / 2, yOrigin = 400000 - h / 2;
    const RECT clip{xOrigin, yOrigin, xOrigin + w, yOrigin + h};
    for (auto _ : state)
        FillStyledArea(&object, 0, 0, &dc, zoom, xOrigin, yOrigin, clip, &style);
}
BENCHMARK(BM_GradientThroughWindow)->Arg(1)->Arg(50)->Unit(benchmark::kMillisecond);

} // namespace
