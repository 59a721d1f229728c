// The effects the program computes itself, each on a 12-megapixel picture
// (budget 1.5 s single-threaded a run): they run again on every load, edit
// and undo of a picture with effects.
#include "pictures/CDIB.h"
#include "pictures/SEffet.h"

#include "bench/BenchBudget.h"

#include <benchmark/benchmark.h>

namespace {

const QImage& Photo()
{
    static const QImage image = [] {
        QImage made(4000, 3000, QImage::Format_RGB32);
        for (int y = 0; y < made.height(); ++y) {
            QRgb* row = reinterpret_cast<QRgb*>(made.scanLine(y));
            for (int x = 0; x < made.width(); ++x)
                row[x] = qRgb(x * 255 / 4000, y * 255 / 3000, (x * y) & 255);
        }
        return made;
    }();
    return image;
}

void BM_Effect(benchmark::State& state)
{
    SEffet e;
    e.m_nType = int(state.range(0));
    e.m_nParam1 = 1;
    e.m_nParam3 = e.m_nType >= 39 ? (40u << 24) | 60u : 50;
    e.m_nParam4 = e.m_nType >= 39 ? 3 : 40;
    e.m_nParam5 = e.m_nType == 35 ? 0xFFFF00 : 5;
    e.m_nParam6 = e.m_nType == 35 ? 0x0000FF : 30;
    for (auto _ : state) {
        state.PauseTiming();
        CDIB dib;
        L_BitmapFromImage(&dib.m_bmpOriginal, Photo());
        L_CopyBitmap(&dib.m_bmpResult, &dib.m_bmpOriginal);
        state.ResumeTiming();
        QElapsedTimer clock;
        clock.start();
        {
            Budget budget(state, 1500);
            dib.ApplyComputedEffect(e);
        }
        state.counters["ms"] = double(clock.nsecsElapsed()) / 1e6;
    }
}
BENCHMARK(BM_Effect)
    ->ArgName("kind")
    ->Arg(11)->Arg(25)->Arg(26)->Arg(27)->Arg(28)->Arg(29)->Arg(30)->Arg(31)->Arg(35)->Arg(39)->Arg(40)->Arg(41)->Arg(42)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

} // namespace
