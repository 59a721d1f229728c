// The picture export's size estimate of an A4 page of 1,000 filled shapes at
// 300 dpi in JPEG (rendering, encoding to memory): under 300 ms. The PDF
// export of the current page ("Exporter en PDF" > "Page courante") of 1,000
// shapes and 50 text frames, through the print pipeline onto the PDF
// device: under 500 ms. The HTML export of a page of 100 text frames and 20
// pictures, its PNG files and the page written: under 500 ms.
#include "bench/BenchBudget.h"
#include "bench/BenchShapes.h"
#include "app/CTavixApp.h"
#include "data/export/HtmlPage.h"
#include "data/export/ImageExport.h"
#include "document/CTavixDoc.h"
#include "document/MergeOptions.h"
#include "pictures/CForeBmp.h"
#include "platform/gdi/DefaultPrinter.h"
#include "platform/imaging/LeadBitmap.h"
#include "tests/text/FrameChain.h"
#include "view/CTavixView.h"
#include "view/print/CPrintCommands.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPrinter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

void BM_ExportEstimateA4At300Jpeg(benchmark::State& state)
{
    // The page is filled once, before the loop, so building its shapes does not count towards the
    // estimate's time.
    auto page = std::make_unique<CPage>();
    page->m_pageSize = CSize(21000000, 29700000);
    AddBenchShapes(page.get(), 1000);
    ImageExportChoice choice;
    choice.extension = "JPG";
    choice.resolution = 300;
    // Lengths are in 1/100000 mm: 21000000 is 210 mm, which at 300 dpi makes about 2480 pixels,
    // and 297 mm about 3508.
    choice.width = ExportPixels(21000000, 300);
    choice.height = ExportPixels(29700000, 300);
    for (auto _ : state) {
        const Budget budget(state, 300);
        // DoNotOptimize keeps the compiler from dropping a call whose result is otherwise unused.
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
        // Offsets count from the page's own position. Frame 7 falls in column 2, row 1, so 8400000
        // across and 3100000 down. Columns are 41 mm apart for frames 40 mm wide, so neighbours
        // never overlap.
        const POINT at{page->m_ptPosition.x + (i % 5) * 4100000 + 200000,
                       page->m_ptPosition.y + (i / 5) * 2800000 + 300000};
        // Each child gets one offset, appended in the same order, so the two lists stay in step.
        page->AddOffsetsTail(&at);
        page->AddChildTail(at.x, at.y, frame);
        frame->SetParent(page);
    }
    CTavixView view;
    doc.AddView(&view);
    // The document and the view each keep a current page. Both are set by hand to the same one, as
    // this benchmark opens no window for the view.
    doc.m_pCurrentPage = page;
    view.m_pCurrentPage = page;
    QTemporaryDir dir;
    const QString pdf = dir.filePath("page.pdf");
    bool printed = true;
    for (auto _ : state) {
        const Budget budget(state, 500);
        // The printer and the run are made anew inside the loop, so setting up the PDF device
        // counts towards the 500 ms.
        QPrinter printer(QPrinter::HighResolution);
        PrintRun run;
        CPrintCommands::TakePdfDevice(printer, pdf, run);
        // The earlier result stands last in the condition: after a failure the pages are still
        // printed in later iterations, and the failure is kept until the check below.
        printed = view.Commands<CPrintCommands>().PrintPages(printer, run, nullptr, MergeOptions::Plain(), FALSE) &&
                  printed;
    }
    // The view is declared after the document and so destroyed before it; it leaves the document's
    // views while both still exist.
    doc.RemoveView(&view);
    if (!printed || !QFile::exists(pdf))
        bench::FailOutput(state, "the PDF was not written");
}
BENCHMARK(BM_ExportPdfCurrentPage)->Unit(benchmark::kMillisecond);

void BM_ExportHtmlPage(benchmark::State& state)
{
    CTavixDoc doc;
    CPage* page = doc.InsertPage(-2, nullptr);
    page->m_pageSize = CSize(21000000, 29700000);
    // Takes x and y relative to the page's corner and adds the page's position, then links the
    // object both ways: as a child of the page and with the page as its parent.
    const auto place = [&](CDraw* object, int x, int y) {
        const POINT at{page->m_ptPosition.x + x, page->m_ptPosition.y + y};
        page->AddOffsetsTail(&at);
        page->AddChildTail(at.x, at.y, object);
        object->SetParent(page);
    };
    // A hundred frames in ten rows, twenty 2 x 1.5 cm photographs below.
    for (int i = 0; i < 100; ++i)
        place(MakeChain("Article " + std::to_string(i + 1) + " : reliure\rLyon", 1, CRect(0, 0, 2000000, 1000000))
                  .front(),
              (i % 10) * 2100000, (i / 10) * 1100000);
    QImage photo(160, 120, QImage::Format_RGB32);
    // The blue channel varies with the product of the coordinates: pixel (20, 30) gets 600 & 255 =
    // 88.
    for (int y = 0; y < photo.height(); ++y)
        for (int x = 0; x < photo.width(); ++x)
            photo.setPixel(x, y, qRgb(x, y, (x * y) & 255));
    // The text ends at 9 * 1100000 + 1000000 = 10900000, so the picture rows at 12000000 and
    // 13600000 lie clear of it.
    for (int i = 0; i < 20; ++i) {
        auto* picture = new CForeBmp;
        L_BitmapFromImage(&picture->m_dib.m_bmpOriginal, photo);
        picture->m_dib.m_pOwner = picture;
        picture->m_dib.ApplyEffects();
        picture->SetFrameRect(CRect(0, 0, 2000000, 1500000));
        place(picture, (i % 10) * 2100000, 12000000 + (i / 10) * 1600000);
    }
    QTemporaryDir dir;
    const CString path = CString::FromQString(dir.filePath("page.html"));
    const CString folder = htmlpage::PicturesFolderFor(path);
    // The pictures' folder is created before the loop, outside the measured time.
    QDir().mkpath(folder.ToQString());
    bool written = true;
    for (auto _ : state) {
        const Budget budget(state, 500);
        htmlpage::Request request;
        request.folder = folder;
        CString html;
        written = htmlpage::Build(&doc, page, request, &html) && htmlpage::WriteTextFile(path, html) && written;
    }
    // Every iteration writes to the same folder, so the count stays at 20 only if later runs reuse
    // the file names of the first.
    if (!written || QDir(folder.ToQString()).entryList(QDir::Files).size() != 20)
        bench::FailOutput(state, "the page or its pictures were not written");
}
BENCHMARK(BM_ExportHtmlPage)->Unit(benchmark::kMillisecond);

} // namespace
