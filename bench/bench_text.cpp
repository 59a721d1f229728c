// Painting laid-out text: 20 frames of 30 lines each, in runs of three
// faces and styles (bold, italic, underline, small capitals, superscript),
// drawn at 100 % into a window-sized image, as a page of business cards
// shows them. Budget: 16 ms per painting.
#include "bench/BenchBudget.h"
#include "platform/afx/CRect.h"
#include "platform/gdi/CDC.h"
#include "tests/text/BenchStory.h"
#include "text/CNewBlock.h"
#include "text/CParchemin.h"
#include "text/CTextRect.h"

#include <benchmark/benchmark.h>

#include <QImage>
#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr double kZoom = 96.0 / 2540.0; // 100 % on a 96 dpi screen
constexpr int kFrames = 20;
constexpr int kLines = 30;
constexpr int kColumns = 5;
constexpr int kLineHeight = 450000; // document units
constexpr int kDescent = 100000;
constexpr int kFrameWidth = 10000000;

const char* const kSamples[] = {
    "Atelier de reliure, 12 rue des Lilas, 69003 Lyon",
    "Mardi au samedi : 9 h - 12 h 30 et 14 h - 19 h",
    "Commandes et devis par t\xE9l\xE9phone au 04 78 00 00 00",
    "Cartes de visite, \xE9tiquettes et pochettes de disques",
};

CCharAttr Run(const char* face, int points, int flags, BOOL bold, BOOL italic, BOOL underline, COLORREF colour)
{
    CCharAttr attr;
    std::strcpy(attr.m_logFont.lfFaceName, face);
    attr.m_logFont.lfHeight = points;
    attr.m_logFont.lfWeight = bold ? 700 : 400;
    attr.m_logFont.lfItalic = BYTE(italic);
    attr.m_logFont.lfUnderline = BYTE(underline);
    attr.m_flags = flags;
    attr.m_color = colour;
    return attr;
}

// One frame of a story: each line its own paragraph of three runs, the
// cells as wide as their run's font makes them.
std::unique_ptr<CNewBlock> MixedStory(int seed)
{
    const CCharAttr runs[3] = {
        Run("Arial", 10, 0, FALSE, FALSE, FALSE, 0x000000),
        Run("Times New Roman", 11, seed % 2 ? 2 : 0, TRUE, TRUE, FALSE, 0x802000),
        Run("Courier New", 9, seed % 3 == 0 ? 8 : 0, FALSE, FALSE, TRUE, 0x0000C0),
    };
    auto story = std::make_unique<CNewBlock>();
    story->m_frames.SetSize(1);
    auto* frame = new CBlock(0, nullptr, story.get());
    frame->m_width = kFrameWidth;
    frame->m_height = kLines * kLineHeight;
    frame->m_lines.SetSize(kLines);
    story->m_paragraphs.SetSize(kLines);
    for (int l = 0; l < kLines; ++l) {
        const std::string text = std::string(kSamples[(l + seed) % 4]) + "\r";
        const unsigned length = unsigned(text.size());
        const unsigned cut1 = length / 3, cut2 = 2 * length / 3;
        auto* paragraph = new CParagraph(CParAttr(), runs[0]);
        paragraph->m_length = length;
        paragraph->m_runs[paragraph->SplitRunAt(cut1)] = runs[1];
        paragraph->m_runs[paragraph->SplitRunAt(cut2)] = runs[2];
        story->m_paragraphs[story->m_paragraphCount++] = paragraph;

        auto* line = new CTextLine(frame, unsigned(l), (l + 1) * kLineHeight, kLineHeight, kDescent);
        line->m_cells.SetSize(length + 1);
        int x = 0;
        for (unsigned i = 0; i < length; ++i) {
            CCharNewText& cell = line->m_cells[i];
            cell.m_ch = BYTE(text[i]);
            cell.m_x = x;
            cell.m_width = paragraph->GetAttrAt(i).GetCharWidth(cell.m_ch);
            cell.m_height = kLineHeight;
            cell.m_descent = kDescent;
            x += cell.m_width;
        }
        line->m_cellCount = length;
        frame->m_lines[frame->m_lineCount++] = line;
    }
    story->m_frames[story->m_frameCount++] = frame;
    story->m_caret.Set(story.get(), 0, 0, 0, 0, 0);
    return story;
}

// The times of a painting over the benchmark's runs, the window cleared
// before each; the first painting, which also renders each glyph once, is
// not counted.
template <class Paint>
bench::Samples PaintMs(benchmark::State& state, QImage& window, Paint paint)
{
    paint();
    double total = 0;
    int64_t runs = 0;
    bench::Samples samples;
    for (auto _ : state) {
        window.fill(Qt::white);
        const auto start = std::chrono::steady_clock::now();
        paint();
        total += samples.Add(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        ++runs;
    }
    const double mean = runs ? total / double(runs) : 0;
    state.counters["mean_ms"] = mean;
    state.counters["median_ms"] = samples.Shown();
    return samples;
}

void BM_PaintTextFrames(benchmark::State& state)
{
    std::vector<std::unique_ptr<CNewBlock>> stories;
    for (int f = 0; f < kFrames; ++f)
        stories.push_back(MixedStory(f));
    const int frameHeight = kLines * kLineHeight + 1000000;
    const int rows = (kFrames + kColumns - 1) / kColumns;
    QImage window(1920, int(rows * frameHeight * kZoom / 1000) + 16, QImage::Format_RGB32);
    const CRect clip(0, 0, kColumns * (kFrameWidth + 500000), rows * frameHeight);
    CDC dc;
    dc.AttachImage(&window);
    const auto paint = [&] {
        for (int f = 0; f < kFrames; ++f) {
            const int x = (f % kColumns) * (kFrameWidth + 500000);
            const int y = (f / kColumns) * frameHeight;
            const CNewBlock& story = *stories[size_t(f)];
            story.m_frames[0]->Draw(x, y, &dc, kZoom, 0, 0, clip, story.m_paragraphs, 1);
        }
        dc.GetImage(); // everything painted reaches the image
    };
    if (PaintMs(state, window, paint).Over(16.0))
        state.SkipWithError("the text frames take longer than their budget to paint");
}
// A fixed count: the budget is judged on a median, never on one painting.
BENCHMARK(BM_PaintTextFrames)->Iterations(bench::Iterations(40))->Unit(benchmark::kMillisecond);

// A scroll 12 cm by 8 cm painted at 100 %: its six shaded pieces (about 260
// filled strips through clip paths) and two lines of text. Budget: 2 ms.
void BM_PaintScroll(benchmark::State& state)
{
    CParchemin scroll(0, 0, kZoom, 0, 0, CRect(-6000000, -4000000, 6000000, 4000000), 0);
    LOGFONT lf{};
    lf.lfHeight = 12;
    lf.lfWeight = 400;
    std::strcpy(lf.lfFaceName, "DejaVu Sans");
    scroll.Create(nullptr, 0, 0, 0, 0, 0, 0xFFFFFF, lf, 0, nullptr, 0, 0);
    for (const char* p = "Il etait une fois un parchemin roule"; *p; ++p)
        scroll.GetBlock()->InsertChar(BYTE(*p), TRUE);
    scroll.GetBlock()->ReflowAll();
    QImage window(1920, 1080, QImage::Format_RGB32);
    CDC dc;
    dc.AttachImage(&window);
    const auto paint = [&] {
        scroll.Draw(10000000, 10000000, &dc, kZoom, 0, 0, CRect(0, 0, 50000000, 28000000), 0, 0, 1);
        dc.GetImage();
    };
    if (PaintMs(state, window, paint).Over(2.0))
        state.SkipWithError("the scroll takes longer than its budget to paint");
}
BENCHMARK(BM_PaintScroll)->Iterations(bench::Iterations(100))->Unit(benchmark::kMillisecond);

// Laying out twenty A4 pages of mixed runs, tabs and labels from the first
// character. Budget: 100 ms.
void BM_ReflowTwentyPages(benchmark::State& state)
{
    text_test::BenchStory bench = text_test::MakeBenchStory();
    double total = 0;
    int64_t runs = 0;
    bench::Samples samples;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        bench.story->ReflowAll();
        total += samples.Add(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        ++runs;
    }
    const double mean = runs ? total / double(runs) : 0;
    state.counters["mean_ms"] = mean;
    if (samples.Over(100.0))
        state.SkipWithError("laying out twenty pages takes longer than its budget");
}
BENCHMARK(BM_ReflowTwentyPages)->Unit(benchmark::kMillisecond);

// A letter typed in paragraph 40 of the twenty pages, laid out (and taken
// away again, untimed). Budget: 1 ms.
void BM_TypeOneCharacter(benchmark::State& state)
{
    text_test::BenchStory bench = text_test::MakeBenchStory();
    double total = 0;
    int64_t runs = 0;
    bench::Samples samples;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        text_test::TypeLetterInParagraph(*bench.story, 40, 'e');
        total += samples.Add(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        ++runs;
        text_test::DeleteBefore(*bench.story);
    }
    const double mean = runs ? total / double(runs) : 0;
    state.counters["mean_ms"] = mean;
    if (samples.Over(1.0))
        state.SkipWithError("a typed character takes longer than its budget to lay out");
}
BENCHMARK(BM_TypeOneCharacter)->Unit(benchmark::kMicrosecond);

class CentredFrame : public CTextRect {
public:
    explicit CentredFrame(CRect rc)
    {
        m_rect = rc;
        m_nVerticalJustification = 1;
    }
};

// A letter typed in the middle of a centred frame of 60 lines: the frame is
// laid out in passes, each one line longer (about 60 x 60 line layouts).
// Budget: 16 ms.
void BM_TypeInCentredFrame(benchmark::State& state)
{
    constexpr int kCentredLines = 60;
    std::string text;
    for (int l = 0; l < kCentredLines; ++l)
        text += "cartes de visite\r";
    text_test::FrameSet owners = text_test::MakeFrames({CRect(0, 0, 5000, 2 * kCentredLines * text_test::kCellHeight)});
    std::shared_ptr<CNewBlock> story(text_test::MakeFramedStory(text, owners).release());
    CentredFrame frame(owners[0].Rect());
    frame.ShowStory(story, 0);
    story->ReflowAll();
    if (story->m_frames[0]->m_lineCount != kCentredLines)
        bench::FailOutput(state, "the centred frame does not hold its lines");
    double total = 0;
    int64_t runs = 0;
    bench::Samples samples;
    for (auto _ : state) {
        story->m_caret = text_test::PosAt(*story, kCentredLines / 2, 3);
        const auto start = std::chrono::steady_clock::now();
        text_test::TypeCell(*story, 'e', text_test::kCellWidth);
        total += samples.Add(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        ++runs;
        text_test::DeleteBefore(*story);
    }
    const double mean = runs ? total / double(runs) : 0;
    state.counters["mean_ms"] = mean;
    if (samples.Over(16.0))
        state.SkipWithError("a character typed in a centred frame takes longer than its budget to lay out");
}
BENCHMARK(BM_TypeInCentredFrame)->Unit(benchmark::kMillisecond);

} // namespace
