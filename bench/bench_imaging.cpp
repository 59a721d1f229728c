// The picture path of a page: a 12-megapixel JPEG loaded, resampled to a
// 1,200-pixel preview and painted.
#include "bench/BenchBudget.h"
#include "bench/BenchPictures.h"
#include "platform/gdi/CDC.h"
#include "platform/imaging/LeadDisplay.h"
#include "platform/imaging/LeadFile.h"
#include "platform/imaging/LeadGradient.h"

#include <benchmark/benchmark.h>
#include <cmath>

namespace {

void BM_LoadJpeg12MP(benchmark::State& state)
{
    const QByteArray& jpeg = photoJpeg();
    for (auto _ : state) {
        struct_LEAD_Bitmap b;
        if (L_LoadBitmapMemory(jpeg.constData(), jpeg.size(), &b) != SUCCESS)
            bench::FailOutput(state, "load failed");
        benchmark::DoNotOptimize(b.image.constBits());
    }
    state.counters["MB"] = double(jpeg.size()) / 1e6;
}
BENCHMARK(BM_LoadJpeg12MP)->Unit(benchmark::kMillisecond)->MinWarmUpTime(bench::MinTime(0.5));

void BM_ResampleToPreview(benchmark::State& state)
{
    const QByteArray& jpeg = photoJpeg();
    struct_LEAD_Bitmap photo;
    L_LoadBitmapMemory(jpeg.constData(), jpeg.size(), &photo);
    for (auto _ : state) {
        struct_LEAD_Bitmap preview = photo;
        if (L_SizeBitmap(&preview, 1200, 900, SIZE_RESAMPLE) != SUCCESS)
            bench::FailOutput(state, "resize failed");
        benchmark::DoNotOptimize(preview.image.constBits());
    }
}
BENCHMARK(BM_ResampleToPreview)->Unit(benchmark::kMillisecond);

void BM_PaintPreview(benchmark::State& state)
{
    const QByteArray& jpeg = photoJpeg();
    struct_LEAD_Bitmap preview;
    L_LoadBitmapMemory(jpeg.constData(), jpeg.size(), &preview);
    L_SizeBitmap(&preview, 1200, 900, SIZE_RESAMPLE);
    QImage window(1280, 960, QImage::Format_RGB32);
    CDC dc;
    dc.AttachImage(&window);
    const RECT dst{40, 30, 1240, 930};
    for (auto _ : state)
        if (L_PaintDC(&dc, &preview, nullptr, nullptr, &dst, nullptr, SRCCOPY) != SUCCESS)
            bench::FailOutput(state, "paint failed");
}
BENCHMARK(BM_PaintPreview)->Unit(benchmark::kMillisecond);

// The whole path, as a picture first shown on a page.
void BM_LoadResamplePaint(benchmark::State& state)
{
    const QByteArray& jpeg = photoJpeg();
    QImage window(1280, 960, QImage::Format_RGB32);
    CDC dc;
    dc.AttachImage(&window);
    const RECT dst{40, 30, 1240, 930};
    for (auto _ : state) {
        struct_LEAD_Bitmap b;
        if (L_LoadBitmapMemory(jpeg.constData(), jpeg.size(), &b) != SUCCESS ||
            L_SizeBitmap(&b, 1200, 900, SIZE_RESAMPLE) != SUCCESS ||
            L_PaintDC(&dc, &b, nullptr, nullptr, &dst, nullptr, SRCCOPY) != SUCCESS)
            bench::FailOutput(state, "failed");
    }
}
BENCHMARK(BM_LoadResamplePaint)->Unit(benchmark::kMillisecond);

// A gradient rectangle seen through a 1000 x 800 window at zoom 1 (the
// object fills the window) and at zoom 50 (the object is 50 times larger and
// only its middle shows): the cost follows the window, not the object.
void BM_GradientThroughWindow(benchmark::State& state)
{
    const int zoom = int(state.range(0)), code = int(state.range(1));
    QImage window(1000, 800, QImage::Format_RGB32);
    CDC dc;
    dc.AttachImage(&window);
    const CRect clip(0, 0, 1000, 800);
    const CRect object(500 - 500 * zoom, 400 - 400 * zoom, 500 + 500 * zoom, 400 + 400 * zoom);
    for (auto _ : state)
        if (!PaintGradient(dc, object, clip, code, RGB(250, 220, 40), RGB(30, 60, 160), 100))
            bench::FailOutput(state, "nothing painted");
}
BENCHMARK(BM_GradientThroughWindow)
    ->ArgsProduct({{1, 50}, {1000, 3000, 5000}})
    ->ArgNames({"zoom", "code"})
    ->Unit(benchmark::kMillisecond);

} // namespace
