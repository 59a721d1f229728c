// The effects dialog's preview of the first page of each group, with that
// page's starting values, on a 12-megapixel photo: the copy at full size,
// the effect and the scaled rendering cost at most 30 % more than the
// effect alone.
#include "bench/BenchBudget.h"
#include "pictures/CDIB.h"
#include "pictures/CForeBmp.h"
#include "pictures/SEffet.h"
#include "platform/imaging/LeadBitmap.h"
#include "view/dialogs/CDIBSheet.h"

#include "bench/BenchPictures.h"

#include <QElapsedTimer>
#include <QImage>
#include <benchmark/benchmark.h>

namespace {

// The first page of each group with its starting values.
SEffet FirstPage(int group)
{
    SEffet e;
    switch (group) {
    case 0: e.m_nType = 32; e.m_nParam4 = 1; break;                    // "Ombres"
    case 1: e.m_nType = 15; e.m_nParam3 = 20; e.m_nParam4 = 10; e.m_nParam5 = 5; e.m_nParam6 = 196; e.m_nParam8 = 1; break; // "Briques"
    case 2: e.m_nType = 21; e.m_nParam3 = 5; e.m_nParam4 = 5; break;   // "Impressionisme"
    case 3: e.m_nType = 18; e.m_nParam3 = 25; break;                   // "Source lumineuse"
    case 4: e.m_nType = 26; e.m_nParam3 = 100; e.m_nParam5 = 75; break; // "Loupe"
    case 5: e.m_nType = 25; e.m_nParam3 = 25; e.m_nParam5 = 360; break; // "Projection sphérique"
    default: e.m_nType = 37; e.m_nParam2 = 1; e.m_nParam3 = 50; e.m_nParam4 = 20; e.m_nParam5 = 0xffffff; break; // "Page qui tourne"
    }
    return e;
}

void BM_EffectPreview(benchmark::State& state)
{
    const SEffet effect = FirstPage(int(state.range(0)));
    struct_LEAD_Bitmap photo;
    L_BitmapFromImage(&photo, gradientPhoto());
    CForeBmp picture;
    picture.LoadFromBitmap(0, 0, photo);
    L_FreeBitmap(&photo);
    bench::Samples ratios;
    for (auto _ : state) {
        // The effect alone, as the engine runs it on the picture.
        CForeBmp alone;
        alone.LoadFromBitmap(0, 0, picture.m_dib.m_bmpOriginal);
        QElapsedTimer clock;
        clock.start();
        alone.AddEffect(effect, TRUE);
        const double engineMs = double(clock.nsecsElapsed()) / 1e6;

        clock.restart();
        struct_LEAD_Bitmap shown;
        const BOOL made = RenderEffectPreview(picture, effect, 238, 179, &shown);
        const double previewMs = double(clock.nsecsElapsed()) / 1e6;
        if (made)
            L_FreeBitmap(&shown);
        state.counters["engine_ms"] = engineMs;
        state.counters["preview_ms"] = previewMs;
        if (!made) {
            bench::FailOutput(state, "no preview");
            break;
        }
        ratios.Add(previewMs / engineMs);
    }
    state.counters["ratio"] = ratios.Shown();
    if (ratios.Over(1.3))
        state.SkipWithError("over its budget");
}
BENCHMARK(BM_EffectPreview)->ArgName("group")->DenseRange(0, 6)->Unit(benchmark::kMillisecond)->Iterations(bench::Iterations(bench::kJudgedIterations));

} // namespace
