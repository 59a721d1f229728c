// The picture path of a page: a 12-megapixel JPEG loaded, resampled to a
// 1,200-pixel preview and painted.
#include "platform/imaging/LeadFile.h"

#include <benchmark/benchmark.h>
#include <cmath>

namespace {

// A camera-sized picture with smooth shading and fine detail, as JPEG.
const QByteArray& photoJpeg()
{
    static const QByteArray bytes = [] {
        QImage image(4000, 3000, QImage::Format_RGB32);
        for (int y = 0; y < image.height(); ++y) {
            QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x)
                line[x] = qRgb(x * 255 / 4000, y * 255 / 3000,
                               int(127 + 120 * std::sin(x * 0.05) * std::cos(y * 0.07)));
        }
        struct_LEAD_Bitmap b;
        L_BitmapFromImage(&b, image);
        QByteArray out;
        L_SaveBitmapMemory(&out, &b, FILE_JPEG, 0, 30);
        return out;
    }();
    return bytes;
}

void BM_LoadJpeg12MP(benchmark::State& state)
{
    const QByteArray& jpeg = photoJpeg();
    for (auto _ : state) {
        struct_LEAD_Bitmap b;
        if (L_LoadBitmapMemory(jpeg.constData(), jpeg.size(), &b) != SUCCESS)
            state.SkipWithError("load failed");
        benchmark::DoNotOptimize(b.image.constBits());
    }
    state.counters["MB"] = double(jpeg.size()) / 1e6;
}
BENCHMARK(BM_LoadJpeg12MP)->Unit(benchmark::kMillisecond);

void BM_ResampleToPreview(benchmark::State& state)
{
    const QByteArray& jpeg = photoJpeg();
    struct_LEAD_Bitmap photo;
    L_LoadBitmapMemory(jpeg.constData(), jpeg.size(), &photo);
    for (auto _ : state) {
        struct_LEAD_Bitmap preview = photo;
        if (L_SizeBitmap(&preview, 1200, 900, SIZE_RESAMPLE) != SUCCESS)
            state.SkipWithError("resize failed");
        benchmark::DoNotOptimize(preview.image.constBits());
    }
}
BENCHMARK(BM_ResampleToPreview)->Unit(benchmark::kMillisecond);

} // namespace
