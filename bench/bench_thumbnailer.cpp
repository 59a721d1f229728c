// The desktop's thumbnailer on an A4 document of 1,000 shapes saved with
// its preview: the program run as a process with -s 256, from start to PNG
// written, against a bare Qt program built beside it (floor_thumbnail) that
// reads the same preview from where it lies in the same file and writes a
// PNG of the same size, each process beside one of the floor's (fails above
// 1.5 times the floor, median); and the extraction alone, in process.
#include "bench/BenchBudget.h"
#include "app/CTavixApp.h"
#include "bench/BenchShapes.h"
#include "document/CTavixDoc.h"
#include "platform/afx/CArchive.h"
#include "platform/afx/CFile.h"
#include "platform/gdi/DefaultPrinter.h"
#include "thumbnail/CPavoqvTHExtractor.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <memory>
#include <string>
#include <zlib.h>

namespace {

struct Saved {
    Saved()
    {
        app.m_defaults.m_saveThumbnail = 1;
        app.m_defaults.m_compressFile = 1;
        AddBenchShapes(doc.InsertPage(-2, new CPage));
        path = dir.filePath("bench.qvs");
        const CString name = CString::FromUtf8(path.toStdString());
        std::unique_ptr<CFile> out(doc.GetFile(name, CFile::modeCreate | CFile::modeReadWrite, nullptr));
        if (!out)
            std::abort();
        CArchive store(out.get(), CArchive::store);
        store.m_pDocument = &doc;
        doc.Serialize(store);
        store.Close();
        out->Close();
    }
    CFakePrinter noPrinter;
    CTavixApp app;
    CTavixDoc doc;
    QTemporaryDir dir;
    QString path;
};

Saved& TheDocument()
{
    static Saved saved;
    return saved;
}

// Where the preview's PNG lies in the file's decompressed bytes: its
// signature to the end of its IEND chunk; length 0 when it is not found.
struct Span {
    qint64 offset = 0;
    int length = 0;
};
Span PreviewSpan(const QString& path)
{
    QByteArray bytes;
    gzFile in = gzopen(path.toLocal8Bit().constData(), "rb");
    char chunk[65536];
    for (int n; in && (n = gzread(in, chunk, sizeof chunk)) > 0;)
        bytes.append(chunk, n);
    if (in)
        gzclose_r(in);
    const qsizetype start = bytes.indexOf("\x89PNG\r\n\x1A\n");
    const qsizetype end = start < 0 ? -1 : bytes.indexOf("IEND", start);
    if (end < 0)
        return {};
    return {start, int(end + 8 - start)}; // the chunk's type and its CRC
}

// Milliseconds of PROGRAM run with ARGUMENTS; negative when it fails.
double RunMs(const QString& program, const QStringList& arguments)
{
    QElapsedTimer clock;
    clock.start();
    QProcess p;
    p.start(program, arguments);
    if (!p.waitForFinished(10000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return -1;
    return double(clock.nsecsElapsed()) / 1e6;
}

void BM_ThumbnailerProcess(benchmark::State& state)
{
    const Saved& saved = TheDocument();
    const QString folder = QCoreApplication::applicationDirPath();
    const QString program = folder + "/../thumbnail/pavoqv-thumbnailer", floor = folder + "/floor_thumbnail";
    const QString out = saved.dir.filePath("thumb.png"), floorOut = saved.dir.filePath("floor.png");
    const Span span = PreviewSpan(saved.path);
    if (span.length == 0) {
        bench::FailOutput(state, "the saved document holds no PNG preview");
        return;
    }
    const QStringList floorArguments{QString::number(span.offset), QString::number(span.length), "256", saved.path,
                                     floorOut};
    bench::Samples ours, floors, ratios;
    for (auto _ : state) {
        const double ms = RunMs(program, {"-s", "256", saved.path, out});
        const double floorMs = RunMs(floor, floorArguments);
        if (ms < 0 || floorMs < 0) {
            bench::FailOutput(state, ms < 0 ? "no thumbnail written" : "the floor program wrote no PNG");
            return;
        }
        ours.Add(ms);
        floors.Add(floorMs);
        ratios.Add(ms / floorMs);
    }
    // Both read the same preview: the same size of picture.
    const QImage a(out), b(floorOut);
    if (a.isNull() || a.size() != b.size() || std::max(a.width(), a.height()) != 256) {
        bench::FailOutput(state, "the thumbnail is not the preview at 256 pixels");
        return;
    }
    state.counters["median_ms"] = ours.Shown();
    state.counters["floor_ms"] = floors.Shown();
    state.counters["floor_ratio"] = ratios.Shown();
    if (ratios.Over(1.5))
        state.SkipWithError(("over 1.5 times the bare Qt program's time: " + std::to_string(ratios.Median())).c_str());
}
// A warm-up, then the median of 21 pairs of processes.
BENCHMARK(BM_ThumbnailerProcess)->Unit(benchmark::kMillisecond)->Iterations(bench::Iterations(22));

void BM_ThumbnailExtraction(benchmark::State& state)
{
    const Saved& saved = TheDocument();
    for (auto _ : state) {
        CPavoqvTHExtractor extractor;
        extractor.Load(saved.path);
        extractor.GetLocation(256, 256);
        if (extractor.Extract().isNull())
            bench::FailOutput(state, "no thumbnail");
    }
}
BENCHMARK(BM_ThumbnailExtraction)->Unit(benchmark::kMillisecond);

} // namespace
