// The desktop's thumbnailer on an A4 document of 1,000 shapes saved with
// its preview: the program run as a process with -s 256, from start to PNG
// written (fails above 50 ms on average), and the extraction alone, in
// process.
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
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <memory>
#include <string>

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

void BM_ThumbnailerProcess(benchmark::State& state)
{
    const Saved& saved = TheDocument();
    const QString program = QCoreApplication::applicationDirPath() + "/../thumbnail/pavoqv-thumbnailer";
    const QString out = saved.dir.filePath("thumb.png");
    bench::Samples samples;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        QProcess p;
        p.start(program, { "-s", "256", saved.path, out });
        if (!p.waitForFinished(10000) || p.exitCode() != 0)
            state.SkipWithError("no thumbnail written");
        samples.Add(double(clock.nsecsElapsed()) / 1e6);
    }
    state.counters["median_ms"] = samples.Shown();
    if (samples.Over(30))
        state.SkipWithError(("over its 30 ms budget: " + std::to_string(samples.Median()) + " ms").c_str());
}
// A warm-up, then the median of 21 processes.
BENCHMARK(BM_ThumbnailerProcess)->Unit(benchmark::kMillisecond)->Iterations(bench::Iterations(22));

void BM_ThumbnailExtraction(benchmark::State& state)
{
    const Saved& saved = TheDocument();
    for (auto _ : state) {
        CPavoqvTHExtractor extractor;
        extractor.Load(saved.path);
        extractor.GetLocation(256, 256);
        if (extractor.Extract().isNull())
            state.SkipWithError("no thumbnail");
    }
}
BENCHMARK(BM_ThumbnailExtraction)->Unit(benchmark::kMillisecond);

} // namespace
