// Tables: sorting 2,000 rows of three columns against the table's general
// relayout (fails above three relayouts; the time shown includes making
// the table), filling 4,000 x 10 cells from
// texts against 2,000 x 10 (fails above 2.5 times), and a 50 x 50 table with
// text in every cell painted at 100 % into a 1920 x 1080 image (budget
// 16 ms) and through a 100 x 100-pixel clip (budget 2 ms).
#include "bench/BenchBudget.h"
#include "drawing/DocUnits.h"
#include "platform/gdi/CDC.h"
#include "tables/CCell.h"
#include "tables/CTableau.h"

#include <QElapsedTimer>
#include <QImage>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

namespace {

constexpr double kZoom = 96.0 / 2540.0; // 100 % on a 96 dpi screen

std::unique_ptr<CTableau> MakeTable(int rows, int columns, int cellWidth, int cellHeight)
{
    LOGFONT font{};
    font.lfHeight = 10;
    strcpy(font.lfFaceName, "Liberation Sans");
    auto t = std::make_unique<CTableau>(rows, columns, 20000);
    t->InitGrid(CRect(0, 0, columns * (cellWidth + 20000), rows * (cellHeight + 20000)), 0, 0x0200FFFF, font, 0,
                0, 0);
    return t;
}

double Milliseconds(const QElapsedTimer& clock) { return double(clock.nsecsElapsed()) / 1e6; }

void BM_TableSortRows(benchmark::State& state)
{
    std::mt19937 random(7);
    bench::Samples relayouts;
    for (auto _ : state) {
        auto t = MakeTable(2000, 3, 2000000, 500000);
        std::vector<CString> texts;
        for (int k = 0; k < 6000; ++k) {
            CString text;
            text.Format("%c%05u", char('A' + random() % 26), unsigned(random() % 100000));
            texts.push_back(text);
        }
        t->SetCellTexts(texts);
        // The general relayout with another spacing moves every cell, as a sort does.
        QElapsedTimer clock;
        clock.start();
        t->SetCellSpacing(t->GetCellSpacing() + 2000);
        const double relayout = Milliseconds(clock);
        std::vector<int> order(2000);
        clock.restart();
        t->SortRows(1, TRUE, order);
        const double sort = Milliseconds(clock);
        state.counters["sort_ms"] = sort;
        state.counters["relayout_ms"] = relayout;
        relayouts.Add(sort / relayout);
    }
    state.counters["relayouts"] = relayouts.Shown();
    if (relayouts.Over(3))
        state.SkipWithError("sorting costs more than three relayouts");
}
BENCHMARK(BM_TableSortRows)->Unit(benchmark::kMillisecond)->Iterations(bench::Iterations(bench::kJudgedIterations));

void BM_TableSetCellTexts(benchmark::State& state)
{
    auto fill = [](int rows) {
        auto t = MakeTable(rows, 10, 1500000, 500000);
        std::vector<CString> texts;
        for (int k = 0; k < rows * 10; ++k) {
            CString text;
            text.Format("cellule %d", k);
            texts.push_back(text);
        }
        QElapsedTimer clock;
        clock.start();
        t->SetCellTexts(texts);
        return Milliseconds(clock);
    };
    // Both sides on pages already touched once the warm-up pair grew the heap.
    bench::KeepFreedHeapMapped();
    bench::Samples ratios, largeFaults;
    for (auto _ : state) {
        const double small = fill(2000);
        const long faults = bench::PageFaults();
        const double large = fill(4000);
        largeFaults.Add(double(bench::PageFaults() - faults));
        state.counters["large_ms"] = large;
        ratios.Add(large / small);
    }
    state.counters["ratio"] = ratios.Shown();
    state.counters["large_faults"] = largeFaults.Shown();
    if (ratios.Over(2.5))
        state.SkipWithError("4,000 rows cost more than 2.5 times 2,000");
}
BENCHMARK(BM_TableSetCellTexts)->Unit(benchmark::kMillisecond)->Iterations(bench::Iterations(bench::kJudgedIterations));

// Arg 0: the whole 1920 x 1080 image (16 ms); 1: a 100 x 100-pixel clip (2 ms).
void BM_TableDraw(benchmark::State& state)
{
    auto t = MakeTable(50, 50, 1000000, 500000);
    std::vector<CString> texts;
    for (int k = 0; k < 2500; ++k) {
        CString text;
        text.Format("L%dC%d", k / 50, k % 50);
        texts.push_back(text);
    }
    t->SetCellTexts(texts);
    QImage image(1920, 1080, QImage::Format_RGB32);
    const bool clipped = state.range(0) == 1;
    const int side = DeviceToDoc(100, kZoom);
    const RECT clip = clipped ? RECT{5000000, 5000000, 5000000 + side, 5000000 + side}
                              : RECT{0, 0, DeviceToDoc(1920, kZoom), DeviceToDoc(1080, kZoom)};
    bench::Samples samples;
    for (auto _ : state) {
        image.fill(Qt::white);
        QElapsedTimer clock;
        clock.start();
        CDC dc;
        dc.AttachImage(&image);
        if (clipped)
            dc.IntersectClipRect(DocToDevice(clip.left, kZoom), DocToDevice(clip.top, kZoom),
                                 DocToDevice(clip.right, kZoom), DocToDevice(clip.bottom, kZoom));
        t->Draw(0, 0, &dc, kZoom, 0, 0, clip, 1, 0, 0);
        dc.GetImage();
        dc.DeleteDC();
        const double ms = Milliseconds(clock);
        state.counters["worst_ms"] = std::max(double(state.counters["worst_ms"]), ms);
        samples.Add(ms);
    }
    state.counters["median_ms"] = samples.Shown();
    if (samples.Over(clipped ? 2.0 : 16.0))
        state.SkipWithError("over its budget");
}
BENCHMARK(BM_TableDraw)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
