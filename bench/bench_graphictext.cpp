// Graphic-text characters created with their outlines: one face, faces
// cached (budget 50 µs a character); a 200-character block of mixed letters
// in Liberation Sans 24 pt with the pool empty (budget 10 ms) and with the
// pool already holding its records (budget 2 ms). A block of 200
// characters on four lines, re-laid out and drawn into an A4 picture, left
// and justified (budget 20 ms). The same block deformed (sphere, free
// patch, spiral, a four-segment path) refitted and applied again, and the
// view's zoom change (remove, set, apply): 20 ms each; one step of a handle
// drag with its handles and the block's rectangle redrawn: 16 ms. A letter
// typed and taken away at a line start: 4 ms left-aligned, 20 ms justified.
// One build of each word-art style 0 to 21 for a ten-character text at
// 48 pt: 50 ms, since the dialogs' previews rebuild on every change.
// A merge-reference block ("first name, space, last name") through 1,000
// records of a data source, each record applied and drawn: 2 ms a record.
#include "bench/BenchBudget.h"
#include "data/CMergeDataSource.h"
#include "graphictext/CTTBlock.h"
#include "graphictext/CTTChar.h"
#include "graphictext/deform/CTransfoSpes.h"
#include "graphictext/wordart/CTag.h"
#include "platform/gdi/CDC.h"
#include "platform/win/AfxMessageBox.h"
#include "text/CGlyphPool.h"

#include <QImage>

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

LOGFONT LiberationSans()
{
    LOGFONT lf{};
    std::strcpy(lf.lfFaceName, "Liberation Sans");
    lf.lfWeight = 400;
    return lf;
}

const char kLetters[] = "Portez ce vieux whisky au juge blond qui fume";

std::vector<std::unique_ptr<CTTChar>> MakeBlock(int count, double size)
{
    const LOGFONT lf = LiberationSans();
    const CSettings style;
    const CTransformator identity;
    std::vector<std::unique_ptr<CTTChar>> chars;
    chars.reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
        auto c = std::make_unique<CTTChar>();
        c->Create(BYTE(kLetters[i % (sizeof kLetters - 1)]), lf, size, style, identity, 0.1, 0);
        chars.push_back(std::move(c));
    }
    return chars;
}

// 200 characters on four lines, Liberation Sans 24 pt, not laid out yet.
void BuildBenchBlock(CTTBlock& block, int alignment)
{
    CString text;
    for (int i = 0; i < 200; ++i)
        text += (i % 50 == 49) ? '\r' : kLetters[i % (sizeof kLetters - 1)];
    LOGFONT lf = LiberationSans();
    lf.lfHeight = 24;
    CSettings style;
    style.m_fillKind = kFillSolid;
    block.BuildFromString(text, &lf, 0.1, style, alignment);
    block.SetEditState(0);
}

} // namespace

static void BM_CreateWithOutline(benchmark::State& state)
{
    CGlyphPool pool;
    SetGlyphPool(&pool);
    MakeBlock(50, 24.0); // the face loaded and cached
    bench::Samples samples;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        auto chars = MakeBlock(1000, 24.0);
        samples.Add(clock.nsecsElapsed() / 1000.0 / 1000.0);
        chars.clear();
    }
    state.counters["us_per_char"] = samples.Shown();
    if (samples.Over(50.0))
        state.SkipWithError("over its budget");
    SetGlyphPool(nullptr);
}
BENCHMARK(BM_CreateWithOutline)->Unit(benchmark::kMillisecond)->Iterations(bench::Iterations(bench::kJudgedIterations));

static void BM_BlockOutlines(benchmark::State& state)
{
    const bool pooled = state.range(0) != 0;
    CGlyphPool pool;
    SetGlyphPool(&pool);
    MakeBlock(20, 24.0); // faces loaded
    pool.RemoveAll();
    std::vector<std::unique_ptr<CTTChar>> holding;
    if (pooled)
        holding = MakeBlock(200, 24.0);
    for (auto _ : state) {
        std::vector<std::unique_ptr<CTTChar>> chars;
        {
            Budget budget(state, pooled ? 2.0 : 10.0);
            chars = MakeBlock(200, 24.0);
        }
        chars.clear();
        if (!pooled)
            pool.RemoveAll();
    }
    holding.clear();
    SetGlyphPool(nullptr);
}
BENCHMARK(BM_BlockOutlines)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(bench::Iterations(bench::kJudgedIterations));

static void BM_BlockLayoutAndDraw(benchmark::State& state)
{
    CGlyphPool pool;
    SetGlyphPool(&pool);
    CTTBlock block;
    BuildBenchBlock(block, int(state.range(0)));
    // An A4 sheet at 96 dpi: 794 pixels across its 210 mm.
    const double zoom = 794.0 * 1000 / 21000000;
    QImage page(794, 1123, QImage::Format_RGB32);
    CDC dc;
    dc.AttachImage(&page);
    const RECT clip{0, 0, 21000000, 29700000};
    for (auto _ : state) {
        page.fill(Qt::white);
        Budget budget(state, 20.0);
        block.RecalcLayout(0);
        block.Draw(1000000, 3000000, &dc, zoom, 0, 0, clip, 0, 0, 0);
    }
    dc.AttachImage(nullptr);
    SetGlyphPool(nullptr);
}
// 1 left, 2 justified.
BENCHMARK(BM_BlockLayoutAndDraw)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(bench::Iterations(20));

// A letter typed at the start of the third line and taken away again, on
// the laid-out block: left-aligned within a fifth of the full re-layout's
// budget (4 ms), justified within the full budget (20 ms).
static void BM_TypeAtLineStart(benchmark::State& state)
{
    CGlyphPool pool;
    SetGlyphPool(&pool);
    CTTBlock block;
    const int alignment = int(state.range(0));
    BuildBenchBlock(block, alignment);
    block.RecalcLayout(0);
    block.SetEditState(1);
    for (auto _ : state) {
        block.GetPositionAt(100, TRUE);
        block.m_nCaretLine = 2;
        {
            Budget budget(state, alignment == 2 ? 20.0 : 4.0);
            block.InsertChar('e');
        }
        state.PauseTiming();
        block.DeleteChars(1, 0);
        state.ResumeTiming();
    }
    SetGlyphPool(nullptr);
}
// 1 left, 2 justified.
BENCHMARK(BM_TypeAtLineStart)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(bench::Iterations(20));

namespace {

// The deformation of a kind for the block: a spiral drawn point by point
// (not projected), a path of four segments across the text.
std::vector<POINT> HandlesFor(CTTBlock& block, DWORD code)
{
    std::vector<POINT> h;
    CRect r;
    block.GetTextBounds(&r, FALSE);
    if (code == kTransfoSpesCourbe) {
        for (int i = 0; i <= 12; ++i)
            h.push_back(POINT{r.left + int(r.Width() * (i / 12.0)), r.bottom - (i % 3 == 0 ? 0 : (i % 2 ? 1 : -1)) * r.Height() / 2});
        h.push_back(POINT{2, 0}); // curved, placed rigidly
        h.push_back(POINT{kHandleSentinel, kHandleSentinel});
        return h;
    }
    block.SetDeformation(int(code), nullptr);
    h.resize(64);
    h.resize(size_t(block.GetDeformationHandles(h.data())));
    block.RemoveDeformation();
    return h;
}

} // namespace

static void BM_DeformedBlock(benchmark::State& state)
{
    const DWORD code = DWORD(state.range(0));
    CGlyphPool pool;
    SetGlyphPool(&pool);
    CTTBlock block;
    BuildBenchBlock(block, 1);
    block.RecalcLayout(0);
    const std::vector<POINT> handles = HandlesFor(block, code);
    block.SetDeformation(int(code), handles.data());
    block.ApplyDeformation(TRUE);
    for (auto _ : state) {
        Budget budget(state, 20.0);
        block.RecalcLayout(0);
        block.RefitDeformation();
    }
    SetGlyphPool(nullptr);
}
BENCHMARK(BM_DeformedBlock)
    ->Arg(kTransfoSpesSphere)
    ->Arg(kTransfoSpesLibre)
    ->Arg(kTransfoSpesSpirale)
    ->Arg(kTransfoSpesCourbe)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(bench::Iterations(10));

// The view's zoom change in the deformation mode, and one step of a handle
// drag: new handles, remove, set, apply, the handles erased and drawn, the
// block's rectangle redrawn into an A4 picture at 100 %.
static void BM_DeformationModeSteps(benchmark::State& state)
{
    const DWORD code = DWORD(state.range(0));
    const bool drag = state.range(1) != 0;
    CGlyphPool pool;
    SetGlyphPool(&pool);
    CTTBlock block;
    BuildBenchBlock(block, 1);
    block.RecalcLayout(0);
    std::vector<POINT> handles = HandlesFor(block, code);
    block.SetDeformation(int(code), handles.data());
    block.ApplyDeformation(TRUE);
    const double zoom = 794.0 * 1000 / 21000000;
    QImage page(794, 1123, QImage::Format_RGB32);
    page.fill(Qt::white);
    CDC dc;
    dc.AttachImage(&page);
    const CPoint at(1000000, 3000000);
    block.DrawDeformationHandles(&dc, zoom, at.x, at.y);
    int step = 0;
    for (auto _ : state) {
        Budget budget(state, drag ? 16.0 : 20.0);
        if (drag) {
            handles[0].x += (++step % 2 ? 20000 : -20000);
            block.DrawDeformationHandles(&dc, zoom, at.x, at.y);
        }
        block.RemoveDeformation();
        block.SetDeformation(int(code), handles.data());
        block.ApplyDeformation(TRUE);
        if (drag) {
            block.DrawDeformationHandles(&dc, zoom, at.x, at.y);
            CRect r;
            block.GetBoundRect(&r, FALSE);
            r.OffsetRect(at);
            block.Draw(at.x, at.y, &dc, zoom, 0, 0, r, 0, 0, 0);
        }
    }
    dc.AttachImage(nullptr);
    SetGlyphPool(nullptr);
}
BENCHMARK(BM_DeformationModeSteps)
    ->Args({kTransfoSpesSphere, 0})
    ->Args({kTransfoSpesSphere, 1})
    ->Args({kTransfoSpesLibre, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(bench::Iterations(20));

static void BM_WordArtBuild(benchmark::State& state)
{
    CGlyphPool pool;
    SetGlyphPool(&pool);
    LOGFONT lf = LiberationSans();
    lf.lfHeight = 48;
    CTTBlock text;
    text.BuildFromString("Pavonel 10", &lf, 1.0, CSettings(), 1);
    text.SetEditState(0);
    text.RecalcLayout(0);
    const int style = int(state.range(0));
    STagStyle record;
    CTag::GetStyleDefaults(style, record);
    std::strcpy(record.faceName, "Liberation Sans");
    record.charSet = 0;
    CMessageBoxScript quiet; // no content folder: the textures are missing
    // One build first, untimed: the first picture effects start their threads.
    std::unique_ptr<CTag>(CTag::CreateFromStyle(style))->SetParams(&text, record);
    for (auto _ : state) {
        std::unique_ptr<CTag> tag(CTag::CreateFromStyle(style));
        Budget budget(state, 50.0);
        tag->SetParams(&text, record);
        benchmark::DoNotOptimize(tag->GetChildCount());
    }
    SetGlyphPool(nullptr);
}
BENCHMARK(BM_WordArtBuild)->DenseRange(0, 21)->Unit(benchmark::kMillisecond)->Iterations(bench::Iterations(bench::kJudgedIterations));
static void BM_MergeRecords(benchmark::State& state)
{
    CGlyphPool pool;
    SetGlyphPool(&pool);
    CMergeDataSource source;
    source.m_nFields = 2;
    source.m_nRecords = 1000;
    source.m_nDisplayMode = 2;
    source.m_arrDisplay.SetSize(22);
    const char* firstNames[] = {"Jean", "Marie-Claire", "Lou", "Bernadette"};
    const char* lastNames[] = {"Dupont", "Le Goff", "Martin-Berthelot", "Roux"};
    CTTBlock block;
    BuildBenchBlock(block, 1);
    block.SetInternalName("\xB5@<<0>>+\" \"+<<1>>+");
    const double zoom = 794.0 * 1000 / 21000000;
    QImage page(794, 1123, QImage::Format_RGB32);
    CDC dc;
    dc.AttachImage(&page);
    const RECT clip{0, 0, 21000000, 29700000};
    bench::Samples samples;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        for (int record = 1; record <= 1000; ++record) {
            source.m_nCurrent = record;
            source.m_arrDisplay[20] = firstNames[record % 4];
            source.m_arrDisplay[21] = lastNames[(record / 4) % 4];
            block.ApplyMergeRecord(&source, nullptr);
            block.Draw(1000000, 3000000, &dc, zoom, 0, 0, clip, 0, 0, 0);
        }
        const double perRecord = clock.nsecsElapsed() / 1.0e6 / 1000;
        CString shown;
        block.GetText(shown, 1);
        if (shown != CString(firstNames[0]) + " " + lastNames[2])
            bench::FailOutput(state, "the last record is not shown");
        samples.Add(perRecord);
    }
    state.counters["ms_per_record"] = samples.Shown();
    if (samples.Over(2.0))
        state.SkipWithError("over its budget");
    dc.AttachImage(nullptr);
    SetGlyphPool(nullptr);
}
BENCHMARK(BM_MergeRecords)->Unit(benchmark::kMillisecond)->Iterations(bench::Iterations(bench::kJudgedIterations));
