// The picture object on a 12-megapixel picture: the text-wrap span of a
// line along the opaque pixels (asked for every line of every wrapping
// frame on every layout) and the soft shadow's build.
#include "pictures/CForeBmp.h"
#include "pictures/CTvxBmp.h"

#include "bench/BenchBudget.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kWidth = 4000, kHeight = 3000;
constexpr int kUnitsAt300Dpi = 2540000 / 300;

// A 12-megapixel picture at 300 dots per inch, opaque inside an ellipse
// (alpha) or everywhere.
std::unique_ptr<CTvxBmp> Picture(bool alpha)
{
    QImage image(kWidth, kHeight, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    for (int y = 0; y < kHeight; ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        const double v = (y + 0.5 - kHeight / 2.0) / (kHeight / 2.0);
        for (int x = 0; x < kWidth; ++x) {
            const double u = (x + 0.5 - kWidth / 2.0) / (kWidth / 2.0);
            row[x] = qRgba(x & 255, y & 255, 128, !alpha || u * u + v * v <= 1 ? 255 : 0);
        }
    }
    auto p = std::make_unique<CTvxBmp>();
    L_BitmapFromImage(&p->m_dib.m_bmpOriginal, image);
    p->m_dib.ApplyEffects();
    p->SetFrameRect(CRect(0, 0, kWidth * kUnitsAt300Dpi, kHeight * kUnitsAt300Dpi));
    return p;
}

// 1,000 lines of text down the picture, wrapped on both sides (budget 20 ms
// for the 1,000; the opaque extents are taken once per display rebuild).
void BM_WrapLinesOnAlphaPicture(benchmark::State& state)
{
    const auto p = Picture(true);
    p->ExchangeWrapMode(3);
    p->ExchangeWrapDistance(100000);
    const int height = p->Rect().Height();
    CArray<CRect, CRect&> spans;
    p->GetWrapSpan(CRect(0, 0, 1, 1), &spans);
    const int line = height / 1000;
    for (auto _ : state) {
        Budget budget(state, 20);
        for (int i = 0; i < 1000; ++i) {
            const RECT band{-1000000, i * line, 40000000, i * line + line};
            benchmark::DoNotOptimize(p->GetWrapSpan(band, &spans));
        }
    }
}
BENCHMARK(BM_WrapLinesOnAlphaPicture)->Unit(benchmark::kMillisecond);

// The soft shadow of the picture (budget 1 s).
void BM_SoftShadow12MP(benchmark::State& state)
{
    const auto p = Picture(false);
    const CExtrusionParams params(200000.0, 200000.0, 1.0, 4, 6);
    for (auto _ : state) {
        Budget budget(state, 1000);
        p->BuildExtrusion(&params);
    }
    if (!p->GetExtrusionObject())
        bench::FailOutput(state, "no shadow");
}
BENCHMARK(BM_SoftShadow12MP)->Unit(benchmark::kMillisecond)->Iterations(bench::Iterations(bench::kJudgedIterations));

} // namespace
