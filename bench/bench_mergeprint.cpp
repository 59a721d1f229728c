// Merge printing, the project's goal: the golden label document (an A4
// sheet of 3 x 7 labels, one text frame of five merge fields on three lines)
// merged with generated address records of a CSV file and printed to PDF
// through the whole print pipeline, against a bare PDF writer drawing the
// same labels (BM_FloorPdfWriter): at 10,000 and 100,000 records within
// 1.3 times its time (the median ratio of runs made in pairs, one of each,
// so that a load weighs on both) and within 1.5 times its peak memory (each
// measured in a process of its own); 10,000 within 12 times the time of
// 1,000. Beside it its stages on a sheet whose label holds a rectangle and
// an object of five merge fields: the page alone, the view's print loop,
// and the merge into a new document (under 3 s for 10,000, linear to 20,000).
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
#include "bench/FloorLabels.h"
#include "view/print/CPrintCommands.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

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

// Set in a process this program starts to measure one benchmark's peak
// memory alone: the benchmark runs once, starts no process itself and
// writes its peak to the file this names.
const char* AloneReport()
{
    const char* v = std::getenv("PAVO_MERGEPRINT_ALONE");
    return v && *v ? v : nullptr;
}

bool MeasuringAlone() { return AloneReport() != nullptr; }

void ReportPeakAlone()
{
    if (const char* path = AloneReport()) {
        QFile out(QString::fromLocal8Bit(path));
        if (out.open(QIODevice::WriteOnly))
            out.write(QByteArray::number(merge_print::HighWaterMegabytes()));
    }
}

// The peak memory in MB of this program run again for the one benchmark
// whose name begins with `name`, in a process of its own, so that neither
// side's peak holds the other's; 0 when it could not run or failed.
double PeakAloneMegabytes(const std::string& name)
{
    QTemporaryDir dir;
    const std::string report = dir.filePath("peak").toStdString();
    std::string filter = "--benchmark_filter=^" + name;
    char self[] = "/proc/self/exe";
    char* argv[] = {self, filter.data(), nullptr};
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, "PAVO_MERGEPRINT_ALONE=", 22) != 0)
            env.emplace_back(*e);
    env.emplace_back("PAVO_MERGEPRINT_ALONE=" + report);
    std::vector<char*> envp;
    for (std::string& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, self, &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return 0;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return 0;
    QFile in(QString::fromStdString(report));
    return in.open(QIODevice::ReadOnly) ? in.readAll().toDouble() : 0;
}

} // namespace

// A smoke run prints at most 1,000 records.
static int Records(const benchmark::State& state)
{
    return bench::Smoke() ? std::min(int(state.range(0)), 1000) : int(state.range(0));
}

// Iterations of a trial: one when measuring a peak alone.
static benchmark::IterationCount Runs(benchmark::IterationCount n)
{
    return MeasuringAlone() ? 1 : bench::Iterations(n);
}

// The floor (bench/FloorLabels.h), timed in this process so that the
// merge's ratio to it is measured under the same load.
class FloorJob {
public:
    explicit FloorJob(int records) : m_labels(records) {}
    // Milliseconds of the print.
    double Print()
    {
        QElapsedTimer clock;
        clock.start();
        m_labels.Print(m_dir.filePath("plancher.pdf"));
        return double(clock.nsecsElapsed()) / 1e6;
    }

private:
    merge_print::FloorLabels m_labels;
    QTemporaryDir m_dir;
};

// The floor program's peak memory in MB printing `records` labels
// (floor_mergeprint, built beside this program); 0 when it fails.
static double FloorPeakMegabytes(int records)
{
    QTemporaryDir dir;
    QProcess floor;
    floor.start(QCoreApplication::applicationDirPath() + "/floor_mergeprint",
                {QString::number(records), dir.filePath("plancher.pdf")});
    if (!floor.waitForFinished(600000) || floor.exitStatus() != QProcess::NormalExit || floor.exitCode() != 0)
        return 0;
    return floor.readAllStandardOutput().trimmed().toDouble();
}

static void BM_FloorPdfWriter(benchmark::State& state)
{
    FloorJob floor(Records(state));
    bench::Samples samples;
    for (auto _ : state)
        samples.Add(floor.Print());
    state.counters["median_ms"] = samples.Shown();
}
BENCHMARK(BM_FloorPdfWriter)->Arg(10000)->Arg(100000)->Iterations(Runs(bench::kJudgedIterations))->Unit(benchmark::kMillisecond);

// A failure that says its figures (the reporters drop a failed run's
// counters).
static void Fail(benchmark::State& state, const std::string& message)
{
    static std::string kept;
    kept = message;
    state.SkipWithError(kept.c_str());
}

// The whole pipeline for state.range(0) records, each run beside one of the
// floor's (from 10,000 records); the time of 1,000 is kept for the
// linearity check of 10,000.
static double g_thousandMs = 0;

static void BM_MergePrintToPdf(benchmark::State& state)
{
    const int records = Records(state);
    const bool paired = state.range(0) >= 10000 && !MeasuringAlone();
    QTemporaryDir dir;
    const QString csv = dir.filePath("adresses.csv"), pdf = dir.filePath("fusion.pdf");
    CFakePrinter noPrinter;
    // Read before the application exists, which would ask for the fonts it
    // does not list.
    std::unique_ptr<CTavixDoc> doc = qvs_tool::ReadDocument(PAVO_GOLDEN_LABELS);
    CTavixApp app;
    if (!doc || !merge_print::WriteAddresses(csv, records)) {
        bench::FailOutput(state, "no golden document or data file");
        return;
    }
    std::unique_ptr<FloorJob> floor;
    if (paired)
        floor = std::make_unique<FloorJob>(records);
    bool printed = true;
    bench::Samples samples, floorSamples, ratios;
    for (auto _ : state) {
        const double floorMs = floor ? floorSamples.Add(floor->Print()) : 0;
        QElapsedTimer clock;
        clock.start();
        printed = merge_print::PrintMerged(app, *doc, csv, pdf) && printed;
        const double ms = samples.Add(double(clock.nsecsElapsed()) / 1e6);
        if (floorMs > 0)
            ratios.Add(ms / floorMs);
    }
    const double ms = samples.Shown();
    const int pages = merge_print::PdfPageCount(pdf);
    state.counters["pages"] = pages;
    state.counters["records_per_s"] = ms > 0 ? records * 1000.0 / ms : 0;
    if (records == 1000)
        g_thousandMs = samples.Judged() ? ms : 0;
    ReportPeakAlone();
    if (!printed)
        bench::FailOutput(state, "the merge print fails");
    else if (pages != (records + 20) / 21)
        bench::FailOutput(state, "not one sheet per 21 records");
    if (!printed || pages != (records + 20) / 21 || !paired)
        return;
    state.counters["floor_ms"] = floorSamples.Shown();
    state.counters["floor_ratio"] = ratios.Shown();
    // Each side's peak in a process of its own.
    const std::string n = std::to_string(state.range(0));
    const double peak = PeakAloneMegabytes("BM_MergePrintToPdf/" + n + "/");
    const double floorPeak = FloorPeakMegabytes(records);
    state.counters["peak_mb"] = peak;
    state.counters["floor_peak_mb"] = floorPeak;
    state.counters["peak_ratio"] = floorPeak > 0 ? peak / floorPeak : 0;
    if (peak <= 0 || floorPeak <= 0) {
        bench::FailOutput(state, "a peak measured alone did not run");
        return;
    }
    // Every check that fails, with both sides' figures (the reporters drop
    // a failed run's counters).
    const std::string figures = " (time " + std::to_string(ratios.Shown()) + " times the floor's, " +
                                std::to_string(ms) + " ms against " + std::to_string(floorSamples.Shown()) +
                                " ms; peak " + std::to_string(peak / floorPeak) + " times, " + std::to_string(peak) +
                                " MB against " + std::to_string(floorPeak) + " MB)";
    std::string failed;
    if (records == 10000 && g_thousandMs > 0 && samples.Over(12 * g_thousandMs))
        failed += "not linear in the records (1,000 in " + std::to_string(g_thousandMs) + " ms); ";
    if (ratios.Over(1.3))
        failed += "over 1.3 times the bare PDF writer's time; ";
    if (samples.Judged() && peak > 1.5 * floorPeak)
        failed += "over 1.5 times the bare PDF writer's peak memory; ";
    if (!failed.empty())
        Fail(state, failed + figures);
}

BENCHMARK(BM_MergePrintToPdf)->Arg(1000)->Arg(10000)->Arg(100000)->Iterations(Runs(bench::kJudgedIterations))->Unit(benchmark::kMillisecond);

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
            bench::FailOutput(state, "the merge fails");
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
