// Documents saved and opened again, plainly and through gzip, against zlib
// alone writing (and syncing) and reading the same bytes (fails above 1.2
// times zlib's time): one A4 page holding 1,000 rectangles, and twenty pages of
// text in twenty linked frames. And the page's preview thumbnail (fails
// above 50 ms on average).
#include "app/CTavixApp.h"
#include "document/CPage.h"
#include "document/CTavixDoc.h"
#include "drawing/CRectangle.h"
#include "platform/afx/CArchive.h"
#include "platform/afx/CMemFile.h"
#include "platform/gdi/DefaultPrinter.h"
#include "platform/imaging/LeadBitmap.h"
#include "tests/text/BenchStory.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <fcntl.h>
#include <unistd.h>
#include <zlib.h>

namespace {

using Clock = std::chrono::steady_clock;
constexpr double kZlibBudget = 1.2; // times zlib's own time for the same bytes

enum Kind { kShapes = 0, kStory = 1 };

struct Scene {
    explicit Scene(Kind kind)
    {
        app.m_defaults.m_saveThumbnail = 0; // the thumbnail has its own benchmark
        if (kind == kShapes)
            AddShapes();
        else
            AddStory();
    }
    void AddShapes()
    {
        CPage* pPage = doc.InsertPage(-2, new CPage);
        for (int i = 0; i < 1000; ++i) {
            auto* pBox = new CRectangle;
            const int x = 1000000 + (i % 40) * 450000, y = 1000000 + (i / 40) * 1000000;
            CSettings style;
            style.m_fillColor = RGB(i % 256, (i * 7) % 256, 128);
            BuildRectangleObject(pBox, 0, 0, 400000 + i * 100, 900000, 1.0, style, FALSE);
            Place(*pPage, pBox, x, y);
        }
    }
    // One frame of the chain a page; faces the machine lacks read as its
    // first face, asked of nobody.
    void AddStory()
    {
        app.EnumerateFonts();
        for (const char* face : {"Liberation Sans", "Liberation Serif", "Liberation Mono"})
            if (app.m_fontList.GetSize() > 0 && app.FindFont(face, 0) < 0)
                app.m_fontSubstitutes[face] = app.m_fontList.GetAt(0).face;
        text_test::BenchStory bench = text_test::MakeBenchStory();
        const std::shared_ptr<CNewBlock> story(bench.story.release());
        for (int f = 0; f < text_test::kBenchFrames; ++f) {
            CPage* pPage = doc.InsertPage(-2, new CPage);
            CTextRect* pFrame = bench.owners.frames[size_t(f)].release();
            pFrame->ShowStory(story, f);
            story->SetFrameOwner(unsigned(f), pFrame);
            Place(*pPage, pFrame, 0, 0);
        }
    }
    static void Place(CPage& page, CDraw* pObject, int x, int y)
    {
        const POINT at{page.m_ptPosition.x + x, page.m_ptPosition.y + y};
        page.AddOffsetsHead(&at);
        page.InsertObject(at.x, at.y, pObject, FALSE);
        pObject->SetParent(&page);
    }
    CFakePrinter noPrinter;
    CTavixApp app;
    CTavixDoc doc;
};

Scene& TheScene(Kind kind)
{
    // One application at a time: the story's scene is made after the
    // shapes' one has gone.
    static std::unique_ptr<Scene> scene;
    static Kind made = kShapes;
    if (!scene || made != kind) {
        scene.reset();
        scene = std::make_unique<Scene>(kind);
        made = kind;
    }
    return *scene;
}

std::string DocumentBytes(Kind kind)
{
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    ar.m_pDocument = &TheScene(kind).doc;
    TheScene(kind).doc.Serialize(ar);
    ar.Close();
    const auto n = size_t(file.GetLength());
    BYTE* data = file.Detach();
    std::string out(reinterpret_cast<char*>(data), n);
    std::free(data);
    return out;
}

// zlib alone writing the document's bytes into a file, syncing it as every
// save of the program does before it replaces the target, and reading them
// back; in seconds, with the share of the sync.
struct ZlibTime {
    double seconds = 0, syncSeconds = 0;
};

ZlibTime ZlibSeconds(const std::string& path, const std::string& bytes, int rounds)
{
    std::string back(bytes.size(), '\0');
    ZlibTime time;
    for (int i = 0; i < rounds; ++i) {
        const auto start = Clock::now();
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        gzFile out = gzdopen(::dup(fd), "wb");
        for (size_t at = 0; at < bytes.size(); at += 4096)
            gzwrite(out, bytes.data() + at, unsigned(std::min<size_t>(4096, bytes.size() - at)));
        gzclose(out);
        const auto synced = Clock::now();
        ::fsync(fd);
        ::close(fd);
        time.syncSeconds += std::chrono::duration<double>(Clock::now() - synced).count();
        gzFile in = gzopen(path.c_str(), "rb");
        for (size_t at = 0; at < back.size(); at += 4096)
            gzread(in, back.data() + at, unsigned(std::min<size_t>(4096, back.size() - at)));
        gzclose(in);
        time.seconds += std::chrono::duration<double>(Clock::now() - start).count();
    }
    time.seconds /= rounds;
    time.syncSeconds /= rounds;
    return time;
}

// Saved as the program saves (the document's own file: plain or gzip by the
// "CompressFile" setting, written aside and put in place on Close), then
// opened again.
void SaveAndOpen(Kind kind, const CString& path, bool gzip)
{
    TheScene(kind).app.m_defaults.m_compressFile = gzip ? 1 : 0;
    CTavixDoc& doc = TheScene(kind).doc;
    std::unique_ptr<CFile> pOut(doc.GetFile(path, CFile::modeCreate | CFile::modeReadWrite, nullptr));
    if (!pOut)
        std::abort();
    CArchive store(pOut.get(), CArchive::store);
    store.m_pDocument = &doc;
    doc.Serialize(store);
    store.Close();
    pOut->Close();
    CTavixDoc read;
    std::unique_ptr<CFile> pIn(read.GetFile(path, CFile::modeRead, nullptr));
    if (!pIn)
        std::abort();
    CArchive load(pIn.get(), CArchive::load);
    load.m_pDocument = &read;
    read.Serialize(load);
    load.Close();
    pIn->Close();
    if (read.GetPageCount() != doc.GetPageCount() ||
        read.GetPage(0)->GetChildCount() != doc.GetPage(0)->GetChildCount())
        std::abort();
}

void BM_DocumentSaveOpen(benchmark::State& state)
{
    const Kind kind = Kind(state.range(0));
    const bool gzip = state.range(1) != 0;
    QTemporaryDir dir;
    const CString path = CString::FromUtf8((dir.path() + "/bench.qvs").toStdString());
    const std::string bytes = DocumentBytes(kind);
    const std::string zlibPath = (dir.path() + "/bench.gz").toStdString();
    // zlib runs beside each save and open, so that the machine's load
    // weighs on both sides of the ratio alike.
    ZlibTime zlib;
    double total = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        SaveAndOpen(kind, path, gzip);
        total += std::chrono::duration<double>(Clock::now() - start).count();
        const ZlibTime once = ZlibSeconds(zlibPath, bytes, 1);
        zlib.seconds += once.seconds;
        zlib.syncSeconds += once.syncSeconds;
    }
    const double each = total / double(state.iterations());
    zlib.seconds /= double(state.iterations());
    zlib.syncSeconds /= double(state.iterations());
    state.counters["KB"] = double(bytes.size()) / 1e3;
    state.counters["ms"] = each * 1e3;
    state.counters["zlib_ms"] = zlib.seconds * 1e3;
    state.counters["zlib_sync_ms"] = zlib.syncSeconds * 1e3;
    state.counters["ratio"] = each / zlib.seconds;
    if (each > kZlibBudget * zlib.seconds) {
        static std::string message;
        message = "more than 1.2 times zlib's time for the same bytes: " + std::to_string(each * 1e3) +
                  " ms against " + std::to_string(zlib.seconds * 1e3);
        state.SkipWithError(message.c_str());
    }
}

// The first thumbnail also pays the painting's one-time set-up: it is timed
// apart.
void BM_Thumbnail(benchmark::State& state)
{
    CPage* pPage = TheScene(kShapes).doc.GetPage(0);
    auto render = [pPage] {
        const auto start = Clock::now();
        struct_LEAD_Bitmap thumbnail;
        pPage->RenderThumbnail(&thumbnail, 256);
        L_FreeBitmap(&thumbnail);
        return std::chrono::duration<double>(Clock::now() - start).count();
    };
    const double first = render();
    double total = 0, worst = 0;
    for (auto _ : state) {
        const double seconds = render();
        total += seconds;
        worst = std::max(worst, seconds);
    }
    const double mean = total / double(state.iterations());
    state.counters["first_ms"] = first * 1e3;
    state.counters["mean_ms"] = mean * 1e3;
    state.counters["worst_ms"] = worst * 1e3;
    if (mean > 0.050) {
        static std::string message;
        message = "a thumbnail takes more than 50 ms: " + std::to_string(mean * 1e3) + " ms";
        state.SkipWithError(message.c_str());
    }
}

} // namespace

BENCHMARK(BM_DocumentSaveOpen)
    ->Args({kShapes, 0})
    ->Args({kShapes, 1})
    ->Args({kStory, 0})
    ->Args({kStory, 1})
    ->ArgNames({"story", "gzip"})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2);
BENCHMARK(BM_Thumbnail)->Unit(benchmark::kMillisecond)->MinTime(2);
