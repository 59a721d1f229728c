// Documents saved and opened again, plainly and through gzip; the gzip one
// fails above 1.2 times the same save and open done plainly plus zlib's own
// deflate and inflate of the same bytes: one A4 page holding 1,000
// rectangles, and twenty pages of text in twenty linked frames. And the
// page's preview thumbnail (fails above 50 ms, median after a warm-up).
#include "bench/BenchBudget.h"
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
#include <zlib.h>

namespace {

using Clock = std::chrono::steady_clock;
constexpr double kZlibBudget = 1.2; // times (plain save and open + zlib on the same bytes)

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

// zlib's own deflate (level 6, gzip wrapper, as the document's gzip stream)
// and inflate of the document's bytes in memory; in seconds.
double ZlibSeconds(const std::string& bytes)
{
    const auto start = Clock::now();
    std::string packed(compressBound(uLong(bytes.size())) + 64, '\0');
    z_stream out{};
    deflateInit2(&out, 6, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
    out.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    out.avail_in = uInt(bytes.size());
    out.next_out = reinterpret_cast<Bytef*>(packed.data());
    out.avail_out = uInt(packed.size());
    if (deflate(&out, Z_FINISH) != Z_STREAM_END)
        std::abort();
    packed.resize(out.total_out);
    deflateEnd(&out);
    std::string back(bytes.size(), '\0');
    z_stream in{};
    inflateInit2(&in, 15 + 16);
    in.next_in = reinterpret_cast<Bytef*>(packed.data());
    in.avail_in = uInt(packed.size());
    in.next_out = reinterpret_cast<Bytef*>(back.data());
    in.avail_out = uInt(back.size());
    if (inflate(&in, Z_FINISH) != Z_STREAM_END || back != bytes)
        std::abort();
    inflateEnd(&in);
    return std::chrono::duration<double>(Clock::now() - start).count();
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

// Saved and opened plainly (gzip 0, no budget), or through gzip (gzip 1):
// judged against the same save and open done plainly plus zlib's own
// deflate and inflate of the same bytes, both run beside each gzip save and
// open so that the machine's load weighs on both sides alike; the median of
// the iterations' ratios after the first must stay within 1.2.
void BM_DocumentSaveOpen(benchmark::State& state)
{
    const Kind kind = Kind(state.range(0));
    const bool gzip = state.range(1) != 0;
    QTemporaryDir dir;
    const CString path = CString::FromUtf8((dir.path() + "/bench.qvs").toStdString());
    const std::string bytes = DocumentBytes(kind);
    bench::Samples ms, ratios;
    double plainMs = 0, zlibMs = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        SaveAndOpen(kind, path, gzip);
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        ms.Add(seconds * 1e3);
        if (!gzip)
            continue;
        state.PauseTiming();
        const auto plainStart = Clock::now();
        SaveAndOpen(kind, path, false);
        const double plain = std::chrono::duration<double>(Clock::now() - plainStart).count();
        const double zlib = ZlibSeconds(bytes);
        plainMs = plain * 1e3;
        zlibMs = zlib * 1e3;
        ratios.Add(seconds / (plain + zlib));
        state.ResumeTiming();
    }
    state.counters["KB"] = double(bytes.size()) / 1e3;
    state.counters["median_ms"] = ms.Shown();
    if (!gzip)
        return;
    state.counters["plain_ms"] = plainMs;
    state.counters["zlib_ms"] = zlibMs;
    state.counters["ratio"] = ratios.Shown();
    if (ratios.Over(kZlibBudget)) {
        static std::string message;
        message = "more than 1.2 times the plain save and open plus zlib on the same bytes: " +
                  std::to_string(ratios.Median()) + " times";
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
    double worst = 0;
    bench::Samples samples;
    for (auto _ : state) {
        const double seconds = render();
        samples.Add(seconds * 1e3);
        worst = std::max(worst, seconds);
    }
    state.counters["first_ms"] = first * 1e3;
    state.counters["median_ms"] = samples.Shown();
    state.counters["worst_ms"] = worst * 1e3;
    if (samples.Over(50)) {
        static std::string message;
        message = "a thumbnail takes more than 50 ms: " + std::to_string(samples.Median()) + " ms";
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
    ->MinTime(bench::MinTime(2));
BENCHMARK(BM_Thumbnail)->Unit(benchmark::kMillisecond)->MinTime(bench::MinTime(2));
