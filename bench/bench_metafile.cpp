// A clip-art-like Windows metafile of 10,000 filled polygons of about 24
// pixels across, outlined with a hairline pen and each with its own brush,
// played into a 1920 x 1080 bitmap (budget 100 ms).
#include "platform/gdi/CDC.h"
#include "platform/gdi/Metafile.h"

#include "bench/BenchBudget.h"

#include <benchmark/benchmark.h>
#include <random>

namespace {

void Put16(std::vector<unsigned char>& b, int v)
{
    b.push_back(uint8_t(v & 0xFF));
    b.push_back(uint8_t((v >> 8) & 0xFF));
}

void Record(std::vector<unsigned char>& b, int function, const std::vector<int>& words)
{
    const uint32_t size = uint32_t(3 + words.size());
    Put16(b, int(size & 0xFFFF));
    Put16(b, int(size >> 16));
    Put16(b, function);
    for (int w : words)
        Put16(b, w);
}

HMETAFILE TenThousandPolygons()
{
    std::mt19937 rng(11);
    std::uniform_int_distribution<int> x(0, 9600), y(0, 5400), d(-60, 60), c(0, 255);
    std::vector<unsigned char> records;
    Record(records, 0x0103, {8});
    Record(records, 0x020B, {0, 0});
    Record(records, 0x020C, {5400, 9600});
    Record(records, 0x02FA, {0, 0, 0, 0, 0}); // black hairline pen, slot 0
    Record(records, 0x012D, {0});
    for (int i = 0; i < 10000; ++i) {
        Record(records, 0x02FC, {0, c(rng) | c(rng) << 8, c(rng), 0}); // brush, slot 1
        Record(records, 0x012D, {1});
        const int cx = x(rng), cy = y(rng);
        std::vector<int> poly{5};
        for (int k = 0; k < 5; ++k) {
            poly.push_back(cx + d(rng));
            poly.push_back(cy + d(rng));
        }
        Record(records, 0x0324, poly);
        Record(records, 0x01F0, {1});
    }
    Record(records, 0x0000, {});
    std::vector<unsigned char> bytes;
    const uint32_t words = uint32_t(9 + records.size() / 2);
    for (int v : {1, 9, 0x0300, int(words & 0xFFFF), int(words >> 16), 2, 16, 0, 0})
        Put16(bytes, v);
    bytes.insert(bytes.end(), records.begin(), records.end());
    return MetaFileFromBytes(std::move(bytes));
}

void BM_PlayTenThousandPolygons(benchmark::State& state)
{
    HMETAFILE hmf = TenThousandPolygons();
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
