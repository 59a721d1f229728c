// Drawing through the device context: filled and stroked polygons and text
// runs on an A4 page bitmap at 150 dpi.
#include "platform/afx/CString.h"
#include "platform/gdi/CDC.h"

#include <benchmark/benchmark.h>
#include <cstring>
#include <random>

namespace {

// Times a full repaint of a page bitmap: a white fill, 10,000 five-point polygons and 1,000 text
// runs. The bitmap, the polygon points and the font are made once before the timed loop, while
// each polygon's pen and brush are created inside it and so count in the time.
constexpr int kWidth = 1240, kHeight = 1754; // A4 at 150 dpi

void BM_PolygonsAndText(benchmark::State& state)
{
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap page;
    page.CreateBitmap(kWidth, kHeight, 1, 32, nullptr);
    dc.SelectObject(&page);
    // The fixed seed gives the same polygons in every run. The loop draws its colours from the
    // same generator, so they differ from round to round.
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> x(0, kWidth), y(0, kHeight), d(-40, 40), c(0, 255);
    std::vector<std::array<POINT, 5>> polygons(10000);
    for (auto& poly : polygons) {
        const POINT centre{x(rng), y(rng)};
        // A vertex lies up to 40 pixels from its centre on each axis, so shapes near an edge reach
        // past the page.
        for (POINT& p : poly)
            p = POINT{centre.x + d(rng), centre.y + d(rng)};
    }
    LOGFONT lf;
    lf.lfHeight = -25; // 12 points at 150 dpi
    lf.lfWeight = FW_NORMAL;
    std::strcpy(lf.lfFaceName, "Arial");
    CFont font;
    font.CreateFontIndirect(&lf);
    const CString text("Carte de visite : Pavonel, \xe9t\xe9 2024");
    for (auto _ : state) {
        dc.FillSolidRect(0, 0, kWidth, kHeight, RGB(255, 255, 255));
        for (size_t i = 0; i < polygons.size(); ++i) {
            CPen pen(PS_SOLID, int(i % 3), RGB(c(rng), 0, 0));
            CBrush brush(RGB(0, c(rng), 200));
            CPen* oldPen = dc.SelectObject(&pen);
            CBrush* oldBrush = dc.SelectObject(&brush);
            dc.Polygon(polygons[i].data(), 5);
            // The old pen and brush go back in before the new ones are destroyed at the end of
            // this pass.
            dc.SelectObject(oldPen);
            dc.SelectObject(oldBrush);
        }
        CFont* oldFont = dc.SelectObject(&font);
        dc.SetBkMode(TRANSPARENT);
        // The remainders wrap the runs over the page: i = 34 gives x = 1258 - 1240 = 18 and y =
        // 1802 - 1754 = 48.
        for (int i = 0; i < 1000; ++i)
            dc.TextOut((i * 37) % kWidth, (i * 53) % kHeight, text);
        dc.SelectObject(oldFont);
        benchmark::DoNotOptimize(dc.GetPixel(10, 10));
    }
}
BENCHMARK(BM_PolygonsAndText)->Unit(benchmark::kMillisecond);

} // namespace
