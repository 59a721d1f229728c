// A clip-art-like Windows metafile of 10,000 filled polygons of about 24
// pixels across, outlined with a hairline pen and each with its own brush,
// played into a 1920 x 1080 bitmap (budget 100 ms).
#include "platform/gdi/CDC.h"
#include "platform/gdi/Metafile.h"

#include "bench/BenchBudget.h"
#include "bench/BenchMetafiles.h"

#include <benchmark/benchmark.h>

namespace {

void BM_PlayTenThousandPolygons(benchmark::State& state)
{
    HMETAFILE hmf = MetaFileFromBytes(PolygonMetafile(10000));
    QImage image(1920, 1080, QImage::Format_RGB32);
    CDC dc;
    dc.AttachImage(&image);
    const RECT rect{0, 0, 1920, 1080};
    for (auto _ : state) {
        image.fill(Qt::white);
        Budget budget(state, 100);
        PlayMetaFile(&dc, hmf, &rect, SIZE{9600, 5400});
        benchmark::DoNotOptimize(dc.GetPixel(960, 540));
    }
    DeleteMetaFile(hmf);
}
BENCHMARK(BM_PlayTenThousandPolygons)->Unit(benchmark::kMillisecond);

} // namespace
