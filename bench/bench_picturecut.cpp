// Cutting a 6000 x 4000 picture into 8 pieces over a page's grid: within
// 1 s, and the process's peak memory grows by less than two pictures (the
// pieces are cropped from a shared copy, never copied whole).
#include "bench/BenchBudget.h"
#include "app/CTavixApp.h"
#include "document/CPage.h"
#include "document/CTavixDoc.h"
#include "pictures/CForeBmp.h"
#include "platform/imaging/LeadBitmap.h"
#include "undo/CMultiTask.h"
#include "view/commands/PictureCut.h"

#include <benchmark/benchmark.h>

#include <QImage>
#include <chrono>
#include <memory>
#include <string>
#include <sys/resource.h>

namespace {

// Sets up one document whose gridded page holds a single large picture, then in each round selects
// the picture, cuts it over the grid and undoes the cut, so that the next round finds it whole
// again. Clock and peak memory are read around the cut alone, with the undo outside both. Memory
// is judged in every round, time once after the loop.
constexpr int kWidth = 6000, kHeight = 4000, kPieces = 8;
constexpr double kBudgetMs = 1000.0;

// On Linux ru_maxrss is in KiB and is a high-water mark that never falls, so a difference of two
// readings counts only what rises above the earlier peak.
long PeakKiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

void BM_CutPictureIntoEight(benchmark::State& state)
{
    CTavixApp app;
    CTavixDoc doc;
    app.m_pActiveDocument = &doc;
    CPage* page = doc.InsertPage(-2, nullptr);
    doc.m_nCurrentPage = 1;
    doc.m_pCurrentPage = page;
    page->ApplyGrid(10000000, 7000000, 9000000, 6500000, 500000, 500000, 0, 0, 2, 4, -1, 2);
    auto* picture = new CForeBmp;
    {
        QImage image(kWidth, kHeight, QImage::Format_RGB32);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                image.setPixel(x, y, qRgb(x & 255, y & 255, (x + y) & 255));
        L_BitmapFromImage(&picture->m_dib.m_bmpOriginal, image);
    }
    picture->m_dib.m_pOwner = picture;
    picture->m_dib.ApplyEffects();
    // Keeps the picture's 3:2 shape: 18000000 / 6000 and 12000000 / 4000 both give 3000 units a
    // pixel.
    picture->SetFrameRect(CRect(0, 0, 18000000, 12000000));
    const POINT at{page->m_ptPosition.x, page->m_ptPosition.y};
    page->AddOffsetsHead(&at);
    page->InsertObject(at.x, at.y, picture, FALSE);
    picture->SetParent(page);
    // Four bytes a pixel: 6000 x 4000 x 4 / 1024 = 93750 KiB, so growth fails from 187500 KiB on.
    const long pictureKiB = long(kWidth) * kHeight * 4 / 1024;
    bench::Samples samples;
    for (auto _ : state) {
        page->SelectObject(picture, FALSE);
        const long before = PeakKiB();
        const auto start = std::chrono::steady_clock::now();
        PictureCutChoice choice;
        choice.mode = PictureCutChoice::kCover;
        choice.pieces = kPieces;
        std::unique_ptr<CMultiTask> task(CutPictureOverGrid(&doc, picture, choice, nullptr));
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        const long grown = PeakKiB() - before;
        state.counters["cut_ms"] = ms;
        state.counters["peak_growth_pictures"] = double(grown) / double(pictureKiB);
        // Must come before the undo, which needs a task.
        if (!task) {
            bench::FailOutput(state, "nothing cut");
            return;
        }
        samples.Add(ms);
        if (grown >= 2 * pictureKiB)
            state.SkipWithError(("peak memory grew by " + std::to_string(grown) + " KiB").c_str());
        task->Undo(&doc);
        doc.GoToPage(0);
        // Read again so that the next selection goes to the page that is current after the undo.
        page = doc.m_pCurrentPage;
    }
    if (samples.Over(kBudgetMs))
        state.SkipWithError(("slower than its budget: " + std::to_string(samples.Median()) + " ms").c_str());
    // doc is declared after app and so destroyed first; app must not keep pointing to it.
    app.m_pActiveDocument = nullptr;
}
BENCHMARK(BM_CutPictureIntoEight)->Unit(benchmark::kMillisecond)->Iterations(bench::Iterations(bench::kJudgedIterations));

} // namespace
