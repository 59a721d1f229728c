// A document of one A4 page holding 1,000 rectangles saved and opened again,
// plainly and through gzip, against zlib alone writing and reading the same
// bytes (fails above twice zlib's time); and the page's preview thumbnail
// (fails above 50 ms).
#include "app/CTavixApp.h"
#include "document/CGzipMirrorFile.h"
#include "document/CPage.h"
#include "document/CTavixDoc.h"
#include "drawing/CRectangle.h"
#include "platform/afx/CArchive.h"
#include "platform/afx/CMemFile.h"
#include "platform/gdi/DefaultPrinter.h"
#include "platform/imaging/LeadBitmap.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <zlib.h>

namespace {

using Clock = std::chrono::steady_clock;

struct Scene {
    Scene()
    {
        app.m_defaults.m_saveThumbnail = 0; // the thumbnail has its own benchmark
        CPage* pPage = doc.InsertPage(-2, new CPage);
        for (int i = 0; i < 1000; ++i) {
            auto* pBox = new CRectangle;
            const int x = 1000000 + (i % 40) * 450000, y = 1000000 + (i / 40) * 1000000;
            CSettings style;
            style.m_fillColor = RGB(i % 256, (i * 7) % 256, 128);
            BuildRectangleObject(pBox, 0, 0, 400000 + i * 100, 900000, 1.0, style, FALSE);
            const POINT at{pPage->m_ptPosition.x + x, pPage->m_ptPosition.y + y};
            pPage->AddOffsetsHead(&at);
            pPage->InsertObject(at.x, at.y, pBox, FALSE);
            pBox->SetParent(pPage);
        }
    }
    CFakePrinter noPrinter;
    CTavixApp app;
    CTavixDoc doc;
};

Scene& TheScene()
{
    static Scene scene;
    return scene;
}

const std::string& DocumentBytes()
{
    static const std::string bytes = [] {
        CMemFile file;
        CArchive ar(&file, CArchive::store);
        ar.m_pDocument = &TheScene().doc;
        TheScene().doc.Serialize(ar);
        ar.Close();
        const auto n = size_t(file.GetLength());
        BYTE* data = file.Detach();
        std::string out(reinterpret_cast<char*>(data), n);
        std::free(data);
        return out;
    }();
    return bytes;
}

// zlib alone writing and reading the document's bytes, in seconds.
double ZlibSeconds(const std::string& path)
{
    const std::string& bytes = DocumentBytes();
    std::string back(bytes.size(), '\0');
    const auto start = Clock::now();
    constexpr int kRounds = 20;
    for (int i = 0; i < kRounds; ++i) {
        gzFile out = gzopen(path.c_str(), "wb");
        for (size_t at = 0; at < bytes.size(); at += 4096)
            gzwrite(out, bytes.data() + at, unsigned(std::min<size_t>(4096, bytes.size() - at)));
        gzclose(out);
        gzFile in = gzopen(path.c_str(), "rb");
        for (size_t at = 0; at < back.size(); at += 4096)
            gzread(in, back.data() + at, unsigned(std::min<size_t>(4096, back.size() - at)));
        gzclose(in);
    }
    return std::chrono::duration<double>(Clock::now() - start).count() / kRounds;
}

void SaveAndOpen(const CString& path, bool gzip)
{
    CTavixDoc& doc = TheScene().doc;
    std::unique_ptr<CFile> pOut;
    if (gzip)
        pOut = std::make_unique<CGzipMirrorFile>();
    else
        pOut = std::make_unique<CFile>();
    pOut->Open(path, CFile::modeCreate | (gzip ? CFile::modeReadWrite : CFile::modeWrite));
    CArchive store(pOut.get(), CArchive::store);
    store.m_pDocument = &doc;
    doc.Serialize(store);
    store.Close();
    pOut->Close();
    CTavixDoc read;
    CGzipMirrorFile in;
    in.Open(path, CFile::modeRead);
    CArchive load(&in, CArchive::load);
    load.m_pDocument = &read;
    read.Serialize(load);
    load.Close();
    in.Close();
    if (read.GetPageCount() != 1 || read.GetPage(0)->GetChildCount() != 1000)
        std::abort();
}

void BM_DocumentSaveOpen(benchmark::State& state)
{
    const bool gzip = state.range(0) != 0;
    QTemporaryDir dir;
    const CString path = CString::FromUtf8((dir.path() + "/bench.qvs").toStdString());
    const double zlib = ZlibSeconds((dir.path() + "/bench.gz").toStdString());
    double total = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        SaveAndOpen(path, gzip);
        total += std::chrono::duration<double>(Clock::now() - start).count();
    }
    const double each = total / double(state.iterations());
    state.counters["KB"] = double(DocumentBytes().size()) / 1e3;
    state.counters["zlib_ms"] = zlib * 1e3;
    state.counters["ratio"] = each / zlib;
    if (each > 2 * zlib)
        state.SkipWithError("more than twice zlib's time for the same bytes");
}

void BM_Thumbnail(benchmark::State& state)
{
    CPage* pPage = TheScene().doc.GetPage(0);
    double worst = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        struct_LEAD_Bitmap thumbnail;
        pPage->RenderThumbnail(&thumbnail, 256);
        L_FreeBitmap(&thumbnail);
        worst = std::max(worst, std::chrono::duration<double>(Clock::now() - start).count());
    }
    state.counters["worst_ms"] = worst * 1e3;
    if (worst > 0.050)
        state.SkipWithError("a thumbnail took more than 50 ms");
}

} // namespace

BENCHMARK(BM_DocumentSaveOpen)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_Thumbnail)->Unit(benchmark::kMillisecond)->MinTime(2);
