// Typing into a text frame through the document view, the page shown
// whole: a letter typed in paragraph 40 of twenty pages of text, laid out
// and the changed band painted into the view's image (budget 16 ms, a frame
// at 60 Hz), and a Right arrow with its repaint (budget 2 ms).
#include "bench/BenchBudget.h"
#include "bench/BenchView.h"
#include "app/CTavixApp.h"
#include "document/CPage.h"
#include "document/CTavixDoc.h"
#include "platform/gdi/CWindowDC.h"
#include "platform/win/WinTypes.h"
#include "tests/text/BenchStory.h"
#include "text/CNewBlock.h"
#include "text/CTextRect.h"
#include "view/CTavixView.h"

#include <QWidget>

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

namespace {

// The members' order matters at the end: they are destroyed from last to first, so the view goes
// before its parent widget, the document and the application. The scene holds the caret's starting
// place so that each run can return to it.
struct TypingScene {
    text_test::BenchStory bench = text_test::MakeBenchStory(); // outlives the page's frame
    CTavixApp app;
    CTavixDoc doc;
    QWidget parent;
    CTavixView view;
    std::shared_ptr<CNewBlock> story;
    CTextRect* frame = nullptr;
    CTextPos caret;

    // Builds the scene in dependent steps. The story moves from the bench to shared ownership and
    // is given to each frame with its index, then laid out. Only then is the caret placed, in the
    // middle of paragraph 40, because its m_frame tells which frame goes on the page.
    TypingScene()
    {
        app.m_pActiveView = &view;
        app.m_mode = EditMode::TextBlock;
        CPage* page = FirstBenchPage(app, doc);
        story.reset(bench.story.release());
        for (size_t f = 0; f < bench.owners.frames.size(); ++f)
            bench.owners[f].ShowStory(story, int(f));
        story->ReflowAll();
        caret = text_test::PosAt(*story, 40, story->m_paragraphs[40]->m_length / 2);
        // Released from the bench's owners, which must not delete it too, since the page takes it
        // from here.
        frame = bench.owners.frames[caret.m_frame].release();
        POINT at{page->m_ptPosition.x, page->m_ptPosition.y};
        page->AddOffsetsHead(&at);
        page->InsertObject(at.x, at.y, frame, TRUE);
        frame->SetParent(page);
        ShowInBenchView(doc, view, parent);
        view.ZoomFullPage();
        page->SelectObject(frame, FALSE);
        view.SetMouseState(CTavixView::kMouseEditingText);
        frame->SetEditState(1);
        PutCaret();
        view.Invalidate(TRUE);
        view.UpdateWindow();
    }
    // Runs while the members still exist, so the caret and the view are detached before either the
    // view or the document is destroyed.
    ~TypingScene()
    {
        frame->RemoveCaret();
        doc.RemoveView(&view);
    }
    // Pending painting is done first, so the picture includes the last edit and can be compared
    // with an earlier one.
    QImage Screen()
    {
        view.UpdateWindow();
        CWindowOverlay& overlay = static_cast<COverlayWidget*>(view.m_hWnd)->Overlay();
        return overlay.Compose(QRect(QPoint(0, 0), overlay.Size()));
    }
    void PutCaret()
    {
        story->m_caret = caret;
        frame->UpdateCaret();
    }
};

// Times step together with the repaint it causes; budget is in milliseconds. The undo and its own
// repaint come after the clock is read, so the next step starts with nothing left to paint.
template <class Step, class Undo>
void Measure(benchmark::State& state, TypingScene& s, Step step, Undo undo, double budget)
{
    // Once untimed: the first caret and fonts are made here.
    step();
    undo();
    s.view.UpdateWindow();
    double total = 0;
    int64_t runs = 0;
    bench::Samples samples;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        step();
        s.view.UpdateWindow();
        total += samples.Add(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        ++runs;
        undo();
        s.view.UpdateWindow();
    }
    // The mean is only reported; the verdict comes from the samples, whose median is named in the
    // message.
    const double mean = runs ? total / double(runs) : 0;
    state.counters["mean_ms"] = mean;
    if (samples.Over(budget))
        state.SkipWithError(("slower than its budget: " + std::to_string(samples.Median()) + " ms").c_str());
}

// Types one letter before any timing and checks that the paragraph grew by one and the picture
// changed, so that a keystroke with no effect cannot pass as a fast one.
void BM_TypeThroughTheView(benchmark::State& state)
{
    TypingScene s;
    const unsigned length = s.story->m_paragraphs[40]->m_length;
    const QImage before = s.Screen();
    s.view.OnChar('e', 1, 0);
    if (s.story->m_paragraphs[40]->m_length != length + 1) {
        bench::FailOutput(state, "the letter was not typed");
        return;
    }
    if (s.Screen() == before) {
        bench::FailOutput(state, "the letter was not shown");
        return;
    }
    s.story->DeleteChars(1);
    s.PutCaret();
    Measure(
        state, s, [&] { s.view.OnChar('e', 1, 0); },
        [&] {
            // One character is removed for each one typed, so the paragraph keeps its length
            // however many iterations run.
            s.story->DeleteChars(1);
            s.PutCaret();
        },
        16.0);
}
BENCHMARK(BM_TypeThroughTheView)->Unit(benchmark::kMillisecond);

// An arrow key changes no text, so putting the caret back is the whole undo; without it the caret
// would start each run further along the story.
void BM_RightArrowThroughTheView(benchmark::State& state)
{
    TypingScene s;
    Measure(
        state, s, [&] { s.view.OnKeyDown(VK_RIGHT, 1, 0); }, [&] { s.PutCaret(); }, 2.0);
}
BENCHMARK(BM_RightArrowThroughTheView)->Unit(benchmark::kMillisecond);

} // namespace
