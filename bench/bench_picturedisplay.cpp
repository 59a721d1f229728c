// A photograph shown on a page: its display rebuilt with four colour
// adjustments and first painted into a window, then repainted unchanged
// from the device image, and painted at 1600 % where only the window's
// part of it is ever scaled.
#include "bench/BenchBudget.h"
#include "bench/BenchPictures.h"
#include "pictures/CDIB.h"
#include "platform/gdi/CDC.h"

#include <benchmark/benchmark.h>

namespace {

struct Photo {
    CDIB dib;
    Photo()
    {
        const QByteArray& jpeg = photoJpeg();
        L_LoadBitmapMemory(jpeg.constData(), jpeg.size(), &dib.m_bmpOriginal);
        dib.ApplyEffects();
    }
};

void BM_AdjustAndFirstPaint(benchmark::State& state)
{
    Photo photo;
    QImage window(1920, 1080, QImage::Format_RGB32);
    CDC dc;
    dc.AttachImage(&window);
    const RECT dst{0, 0, 1440, 1080};
    for (auto _ : state) {
        Budget budget(state, 400);
        photo.dib.SetColorAdjustments(10, 15, -20, 30);
        photo.dib.Paint(&dc, &dst, &dst, 0);
    }
}
BENCHMARK(BM_AdjustAndFirstPaint)->Unit(benchmark::kMillisecond)->Iterations(bench::Iterations(bench::kJudgedIterations));

void BM_RepaintFromDeviceImage(benchmark::State& state)
{
    Photo photo;
    QImage window(1920, 1080, QImage::Format_RGB32);
    CDC dc;
    dc.AttachImage(&window);
    const RECT dst{0, 0, 1440, 1080};
    photo.dib.Paint(&dc, &dst, &dst, 0);
    const int rescales = CDIB::GetRescaleCount();
    for (auto _ : state) {
        Budget budget(state, 5);
        photo.dib.Paint(&dc, &dst, &dst, 0);
    }
    if (CDIB::GetRescaleCount() != rescales)
        bench::FailOutput(state, "rescaled");
}
BENCHMARK(BM_RepaintFromDeviceImage)->Unit(benchmark::kMillisecond);

// The kit refuses any bitmap larger than the window while painting.
void BM_PaintAt1600Percent(benchmark::State& state)
{
    Photo photo;
    QImage window(1920, 1080, QImage::Format_RGB32);
    CDC dc;
    dc.AttachImage(&window);
    window.fill(0);
    const RECT dst{-20000, -15000, -20000 + 4000 * 16, -15000 + 3000 * 16};
    const LeadLimits saved = L_GetLimits();
    L_SetLimits({1920 * 1080, 1920 * 1080 * 4});
    const int rescales = CDIB::GetRescaleCount();
    int paints = 0;
    for (auto _ : state) {
        Budget budget(state, 30);
        // Scrolled by a pixel each time: no device image to reuse.
        const int shift = paints++ % 2;
        const RECT moved{dst.left + shift, dst.top, dst.right + shift, dst.bottom};
        photo.dib.Paint(&dc, &moved, &moved, 0);
    }
    L_SetLimits(saved);
    if (CDIB::GetRescaleCount() - rescales != paints)
        bench::FailOutput(state, "a paint failed under the window's size limit");
    if ((window.pixel(960, 540) & 0xFFFFFF) == 0)
        bench::FailOutput(state, "nothing painted");
}
BENCHMARK(BM_PaintAt1600Percent)->Unit(benchmark::kMillisecond);

} // namespace
