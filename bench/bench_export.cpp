// The picture export's size estimate of an A4 page of 1,000 filled shapes at
// 300 dpi in JPEG (rendering, encoding to memory): under 300 ms. The PDF
// export of the current page ("Exporter en PDF" > "Page courante") of 1,000
// shapes and 50 text frames, through the print pipeline onto the PDF
// device: under 500 ms.
#include "bench/BenchBudget.h"
#include "bench/BenchShapes.h"
#include "app/CTavixApp.h"
#include "data/export/ImageExport.h"
#include "document/CTavixDoc.h"
#include "document/MergeOptions.h"
#include "platform/gdi/DefaultPrinter.h"
#include "tests/text/FrameChain.h"
#include "view/CTavixView.h"
#include "view/print/CPrintCommands.h"

#include <QFile>
#include <QPrinter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

void BM_ExportEstimateA4At300Jpeg(benchmark::State& state)
{
    auto page = std::make_unique<CPage>();
    page->m_pageSize = CSize(21000000, 29700000);
    AddBenchShapes(page.get(), 1000);
    ImageExportChoice choice;
    choice.extension = "JPG";
    choice.resolution = 300;
    choice.width = ExportPixels(21000000, 300);
    choice.height = ExportPixels(29700000, 300);
    for (auto _ : state) {
        const Budget budget(state, 300);
        benchmark::DoNotOptimize(EstimateExportSize(*page, choice));
    }
}
BENCHMARK(BM_ExportEstimateA4At300Jpeg)->Unit(benchmark::kMillisecond);

void BM_ExportPdfCurrentPage(benchmark::State& state)
{
    CFakePrinter noPrinter;
    CTavixApp app;
    CTavixDoc doc;
    CPage* page = doc.InsertPage(-2, nullptr);
    AddBenchShapes(page, 1000);
    // Fifty frames of two lines each, in five columns.
    for (int i = 0; i < 50; ++i) {
        CTextRect* frame = MakeChain("Cadre " + std::to_string(i + 1) + " : atelier de reliure\rLyon", 1,
                                     CRect(0, 0, 4000000, 1500000))
                               .front();
        const POINT at{page->m_ptPosition.x + (i % 5) * 4100000 + 200000,
                       page->m_ptPosition.y + (i / 5) * 2800000 + 300000};
        page->AddOffsetsTail(&at);
        page->AddChildTail(at.x, at.y, frame);
        frame->SetParent(page);
    }
    CTavixView view;
    doc.AddView(&view);
    doc.m_pCurrentPage = page;
    view.m_pCurrentPage = page;
    QTemporaryDir dir;
    const QString pdf = dir.filePath("page.pdf");
    bool printed = true;
    for (auto _ : state) {
        const Budget budget(state, 500);
        QPrinter printer(QPrinter::HighResolution);
        PrintRun run;
        CPrintCommands::TakePdfDevice(printer, pdf, run);
        printed = view.Commands<CPrintCommands>().PrintPages(printer, run, nullptr, MergeOptions::Plain(), FALSE) &&
                  printed;
    }
    doc.RemoveView(&view);
    if (!printed || !QFile::exists(pdf))
        state.SkipWithError("the PDF was not written");
}
BENCHMARK(BM_ExportPdfCurrentPage)->Unit(benchmark::kMillisecond);

} // namespace
