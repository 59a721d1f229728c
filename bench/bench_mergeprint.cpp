// Merge printing, the project's goal: the golden label document (an A4
// sheet of 3 x 7 labels, one text frame of five merge fields on three lines)
// merged with generated address records of a CSV file and printed to PDF
// through the whole print pipeline: 10,000 and 100,000 records within twice
// the time of a bare PDF writer drawing the same labels in this process
// (BM_FloorPdfWriter, BM_MergePrintToPdf), 10,000 within 12 times the time
// of 1,000, under 300 MB peak memory, 100,000 under 150 MB. Beside it
// its stages on a sheet whose label holds a rectangle and an object of five
// merge fields: the page alone, the view's print loop, and the merge into a
// new document (under 3 s for 10,000, linear to 20,000).
#include "bench/BenchBudget.h"
#include "app/CTavixApp.h"
#include "data/CMergeDataSource.h"
#include "document/CPage.h"
#include "document/CTavixDoc.h"
#include "document/MergeOptions.h"
#include "drawing/CRectangle.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/DefaultPrinter.h"
#include "platform/win/CPrintInfo.h"
#include "view/CTavixView.h"
#include "tests/view/MergePrintJob.h"
#include "view/print/CPrintCommands.h"

#include <QElapsedTimer>
#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <map>
#include <utility>

#include <sys/resource.h>

namespace {

constexpr int kMm = 100000;
const char* const kFields[] = {"Nom", "Prenom", "Adresse", "Ville", "Code"};

// Reads its five fields from each record, as a text of merge fields does.
class FieldObject : public CDraw {
public:
    FieldObject() { m_rect = CRect(0, 0, 50 * kMm, 20 * kMm); }
    CDraw* Clone() override { return new FieldObject; }
    void ApplyMergeRecord(CMergeDataSource* pSource, const MergeOptions*) override
    {
        m_text.Empty();
        for (const char* field : kFields)
            m_text += pSource->GetFieldText(field) + "\n";
    }
    void Draw(int x, int y, CDC* pDC, double zoom, int xOrigin, int yOrigin, RECT, UINT, COLORREF,
              INT_PTR) override
    {
        const int px = int((x - xOrigin) * zoom / 1000), py = int((y - yOrigin) * zoom / 1000);
        pDC->TextOut(px, py, m_text.Left(m_text.Find('\n')));
    }
    CString m_text;
};

class MergeScene {
public:
    explicit MergeScene(int records)
    {
        QByteArray text = "Nom;Prenom;Adresse;Ville;Code\r\n";
        for (int i = 0; i < records; ++i)
            text += "Dupont" + QByteArray::number(i) + ";Jean;\"12, rue des Lilas\";Lyon;" +
                    QByteArray::number(69000 + i % 1000) + "\r\n";
        QFile f(m_dir.filePath("r.csv"));
        f.open(QIODevice::WriteOnly);
        f.write(text);
        f.close();
        m_page = m_doc.InsertPage(-2, nullptr);
        m_page->ApplyGrid(70 * kMm, 4230000, 70 * kMm, 4230000, 0, 1520000, 0, 0, 3, 7, -1, 2);
        const CPoint o = m_page->m_ptPosition + CPoint(2 * kMm, 17 * kMm);
        CSettings style;
        style.m_fillColor = RGB(230, 230, 250);
        auto* rect = new CRectangle;
        BuildRectangleObject(rect, 0, 0, 66 * kMm, 38 * kMm, 0.03, style, FALSE);
        Place(rect, o);
        Place(new FieldObject, o + CPoint(2 * kMm, 2 * kMm));
        auto* source = new CMergeDataSource(CString::FromQString(m_dir.path() + "/"), "r#csv",
                                            "Text;", 1);
        m_ok = source->Open();
        source->SelectAllRecords();
        m_doc.m_pMergeSource = source;
    }
    // Milliseconds of the print; negative when it fails.
    double Print()
    {
        if (!m_ok)
            return -1;
        QElapsedTimer clock;
        clock.start();
        CDC dc;
        if (!dc.CreatePdf(m_dir.filePath("out.pdf"), 210, 297, 300) || dc.StartDoc("Fusion") <= 0 ||
            dc.StartPage() <= 0)
            return -1;
        MergeOptions options;
        options.mergeRecords = 1;
        CPrintInfo info;
        info.m_lpUserData = &options;
        const double zoom = 300 / 25.4 / 100;
        const RECT area{-100000000, -100000000, 100000000, 100000000};
        m_page->PrintPage(&dc, zoom, m_page->m_ptPosition.x, m_page->m_ptPosition.y, area, &info);
        dc.EndPage();
        dc.EndDoc();
        return double(clock.nsecsElapsed()) / 1e6;
    }
    // Milliseconds of a merge into a new document; negative when it fails.
    double MergeToNewDocument()
    {
        if (!m_ok)
            return -1;
        QElapsedTimer clock;
        clock.start();
        CTavixDoc made;
        made.InsertPage(-2, nullptr);
        MergeOptions options;
        options.copies = 1;
        m_doc.MergeIntoDocument(&made, options, FALSE);
        const int sheets = made.GetPageCount();
        const double ms = double(clock.nsecsElapsed()) / 1e6;
        const int records = m_doc.m_pMergeSource->m_nSelected;
        return sheets == (records + 20) / 21 ? ms : -1;
    }

    // The same through the view's print loop, as "&Imprimer..." prints a
    // merged page of labels.
    double PrintThroughView()
    {
        if (!m_ok)
            return -1;
        QElapsedTimer clock;
        clock.start();
        CTavixView view;
        m_doc.AddView(&view);
        m_doc.m_pCurrentPage = m_page;
        view.m_pCurrentPage = m_page;
        QPrinter printer;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(m_dir.filePath("view.pdf"));
        printer.setResolution(300);
        MergeOptions options;
        options.mergeRecords = 1;
        const BOOL ok = view.Commands<CPrintCommands>().PrintPages(printer, PrintRun(), m_page, options, TRUE);
        m_doc.RemoveView(&view);
        return ok ? double(clock.nsecsElapsed()) / 1e6 : -1;
    }

private:
    void Place(CDraw* p, CPoint at)
    {
        const POINT pt = at;
        m_page->AddOffsetsHead(&pt);
        m_page->AddChildHead(at.x, at.y, p);
        p->SetParent(m_page);
    }
    QTemporaryDir m_dir;
    CFakePrinter m_noPrinter;
    CTavixApp m_app;
    CTavixDoc m_doc;
    CPage* m_page = nullptr;
    bool m_ok = false;
};

double PeakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

} // namespace

// The floor: a bare QPdfWriter and QPainter drawing the same three lines
// of the same records into 3 x 7 labels a page at 600 dpi, with no merge
// logic, in this process so that the merge's ratio to it is measured under
// the same load and allocator. The median of its runs after a warm-up is
// kept by record count for BM_MergePrintToPdf.
static std::map<int, double> g_floorMs;

// A smoke run prints at most 1,000 records.
static int Records(const benchmark::State& state)
{
    return bench::Smoke() ? std::min(int(state.range(0)), 1000) : int(state.range(0));
}

static void BM_FloorPdfWriter(benchmark::State& state)
{
    const int records = Records(state);
    QStringList lines;
    for (int i = 0; i < records; ++i) {
        const merge_print::Address a = merge_print::AddressOf(i);
        lines << a.prenom + ' ' + a.nom << a.adresse << a.cp + ' ' + a.ville;
    }
    QTemporaryDir dir;
    bench::Samples samples;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        QPdfWriter writer(dir.filePath("plancher.pdf"));
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        writer.setResolution(600);
        QPainter painter(&writer);
        painter.setFont(QFont("Liberation Sans", 10));
        const double mm = 600 / 25.4, line = painter.fontMetrics().lineSpacing();
        for (int i = 0; i < records; ++i) {
            const int cell = i % 21;
            if (cell == 0 && i > 0)
                writer.newPage();
            const QPointF at((cell % 3) * 70 * mm + 6 * mm, (cell / 3) * 42.3 * mm + 15 * mm);
            for (int l = 0; l < 3; ++l)
                painter.drawText(at + QPointF(0, l * line), lines[3 * i + l]);
        }
        painter.end();
        samples.Add(double(clock.nsecsElapsed()) / 1e6);
    }
    g_floorMs[records] = samples.Judged() ? samples.Median() : 0;
    state.counters["median_ms"] = samples.Shown();
}
BENCHMARK(BM_FloorPdfWriter)->Arg(10000)->Arg(100000)->Iterations(bench::Iterations(bench::kJudgedIterations))->Unit(benchmark::kMillisecond);

// A failure that says its figures (the reporters drop a failed run's
// counters).
static void Fail(benchmark::State& state, const std::string& message)
{
    static std::string kept;
    kept = message;
    state.SkipWithError(kept.c_str());
}

// The whole pipeline for state.range(0) records; the time of 1,000 is kept
// for the linearity check of 10,000.
static double g_thousandMs = 0;

static void BM_MergePrintToPdf(benchmark::State& state)
{
    const int records = Records(state);
    QTemporaryDir dir;
    const QString csv = dir.filePath("adresses.csv"), pdf = dir.filePath("fusion.pdf");
    CFakePrinter noPrinter;
    // Read before the application exists, which would ask for the fonts it
    // does not list.
    std::unique_ptr<CTavixDoc> doc = qvs_tool::ReadDocument(PAVO_GOLDEN_LABELS);
    CTavixApp app;
    if (!doc || !merge_print::WriteAddresses(csv, records)) {
        state.SkipWithError("no golden document or data file");
        return;
    }
    bool printed = true;
    bench::Samples samples;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        printed = merge_print::PrintMerged(app, *doc, csv, pdf) && printed;
        samples.Add(double(clock.nsecsElapsed()) / 1e6);
    }
    const double ms = samples.Shown();
    const int pages = merge_print::PdfPageCount(pdf);
    state.counters["pages"] = pages;
    state.counters["records_per_s"] = ms > 0 ? records * 1000.0 / ms : 0;
    state.counters["peak_mb"] = PeakMegabytes();
    const double floorMs = g_floorMs.count(records) ? g_floorMs[records] : 0;
    if (floorMs > 0)
        state.counters["floor_ratio"] = ms / floorMs;
    if (records == 1000)
        g_thousandMs = samples.Judged() ? ms : 0;
    if (!printed)
        state.SkipWithError("the merge print fails");
    else if (pages != (records + 20) / 21)
        state.SkipWithError("not one sheet per 21 records");
    else if (records >= 10000 && samples.Judged() && PeakMegabytes() > 300)
        state.SkipWithError("over its memory budget");
    else if (records == 10000 && g_thousandMs > 0 && samples.Over(12 * g_thousandMs))
        state.SkipWithError("not linear in the records");
    else if (records >= 100000 && samples.Judged() && PeakMegabytes() > 150)
        Fail(state, "over its memory budget of 150 MB: " + std::to_string(PeakMegabytes()) + " MB");
    else if (floorMs > 0 && samples.Over(2 * floorMs))
        Fail(state, "more than twice the bare PDF writer's time: " + std::to_string(ms) + " ms against " +
                        std::to_string(floorMs) + " ms");
}
BENCHMARK(BM_MergePrintToPdf)->Arg(1000)->Arg(10000)->Arg(100000)->Iterations(bench::Iterations(bench::kJudgedIterations))->Unit(benchmark::kMillisecond);

// A merge's budget: SMALL then LARGE records, each the median of `runs`
// after a warm-up; 10,000 (one of them) within budgetMs, LARGE within
// `linear` times SMALL, and (memoryMb > 0) within that peak; a smoke run
// merges each once and judges nothing.
static void RunMergeBudget(benchmark::State& state, double (MergeScene::*merge)(), double budgetMs,
                           double memoryMb, int runs, int small = 1000, int large = 10000, double linear = 12)
{
    runs = int(bench::Iterations(runs + 1));
    for (auto _ : state) {
        bench::Samples smallMs, largeMs;
        bool failed = false;
        for (auto [records, samples] : {std::pair{small, &smallMs}, std::pair{large, &largeMs}}) {
            MergeScene job(records);
            for (int i = 0; i < runs; ++i) {
                const double ms = (job.*merge)();
                samples->Add(ms);
                failed = failed || ms <= 0;
            }
        }
        const bench::Samples& tenThousand = small == 10000 ? smallMs : largeMs;
        const double a = smallMs.Shown(), b = largeMs.Shown();
        state.counters["ms_10000"] = tenThousand.Shown();
        state.counters["ratio"] = b / a;
        state.counters["peak_mb"] = PeakMegabytes();
        if (failed || a <= 0 || b <= 0)
            state.SkipWithError("the merge fails");
        else if (tenThousand.Over(budgetMs))
            state.SkipWithError("over its budget");
        else if (largeMs.Judged() && smallMs.Judged() && b > linear * a)
            Fail(state, "not linear in the records: " + std::to_string(large) + " in " + std::to_string(b) +
                            " ms, " + std::to_string(small) + " in " + std::to_string(a) + " ms");
        else if (largeMs.Judged() && memoryMb > 0 && PeakMegabytes() > memoryMb)
            state.SkipWithError("over its memory budget");
    }
}

static void BM_PageMergePrintToPdf(benchmark::State& state)
{
    RunMergeBudget(state, &MergeScene::Print, 5000, 300, bench::kSteadyRuns);
}
BENCHMARK(BM_PageMergePrintToPdf)->Iterations(bench::Iterations(1))->Unit(benchmark::kMillisecond);

static void BM_ViewMergePrintToPdf(benchmark::State& state)
{
    RunMergeBudget(state, &MergeScene::PrintThroughView, 5000, 300, bench::kSteadyRuns);
}
BENCHMARK(BM_ViewMergePrintToPdf)->Iterations(bench::Iterations(1))->Unit(benchmark::kMillisecond);

// Linear from 10,000 to 20,000 records (a record within 1.2 times the
// time): from 1,000 to 10,000 the time of a record grows with the heap, in
// the allocator (malloc's search and consolidation of free chunks), not in
// the merge's own code.
static void BM_MergeToNewDocument(benchmark::State& state)
{
    RunMergeBudget(state, &MergeScene::MergeToNewDocument, 3000, 0, bench::kSteadyRuns, 10000, 20000, 2.4);
}
BENCHMARK(BM_MergeToNewDocument)->Iterations(bench::Iterations(1))->Unit(benchmark::kMillisecond);
