// Replace-all in a text frame: 1,000 occurrences in a story of 200
// paragraphs replaced, then the replacement undone; each within 500 ms.
#include "bench/BenchBudget.h"
#include "app/CTavixApp.h"
#include "document/CPage.h"
#include "document/CTavixDoc.h"
#include "text/CNewBlock.h"
#include "text/CTextRect.h"
#include "undo/CReplaceStaticTextTask.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <string>

namespace {

// Builds one document with a long text frame, then replaces a word throughout it and undoes that,
// round after round on the same scene. The two steps are timed separately, and the number of
// replacements is checked between them, outside both timings. The medians are judged after the
// loop, and either one over the budget fails the run.
constexpr int kParagraphs = 200;
constexpr int kPerParagraph = 5; // 1,000 occurrences in all
constexpr double kBudgetMs = 500.0;

struct ReplaceScene {
    CTavixApp app;
    CTavixDoc doc;
    CTextRect* frame = new CTextRect;

    ReplaceScene()
    {
        app.m_pActiveDocument = &doc;
        CPage* page = doc.InsertPage(-2, nullptr);
        doc.m_nCurrentPage = 1;
        doc.m_pCurrentPage = page;
        LOGFONT lf{};
        lf.lfHeight = 11;
        std::strcpy(lf.lfFaceName, "Liberation Serif");
        frame->Create(nullptr, 0, 0, 17000000, 250000000, 0, 0xFFFFFF, lf, 1, nullptr, 0, 0);
        POINT at{page->m_ptPosition.x, page->m_ptPosition.y};
        page->AddOffsetsHead(&at);
        page->InsertObject(at.x, at.y, frame, TRUE);
        frame->SetParent(page);
        // The return goes between paragraphs, not before the first: 200 paragraphs of 5 sentences
        // of 24 characters, with 199 returns, make 24,199 characters.
        std::string text;
        for (int p = 0; p < kParagraphs; ++p) {
            if (p)
                text += '\r';
            for (int k = 0; k < kPerParagraph; ++k)
                text += "Le chat dort au soleil, ";
        }
        frame->SetText(CString(text.c_str()));
        // Done in the setup, so that the first timed replacement does not pay for it.
        frame->GetBlock()->ReflowAll();
    }
};

double Millis(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - since).count();
}

void BM_ReplaceAllAndUndo(benchmark::State& state)
{
    ReplaceScene s;
    bench::Samples doMs, undoMs;
    for (auto _ : state) {
        // The task replaces in its constructor, so timing the construction times the whole
        // replacement.
        auto start = std::chrono::steady_clock::now();
        // "dort" once in each of the 1,000 sentences.
        std::unique_ptr<CReplaceStaticTextTask> task(
            new CReplaceStaticTextTask(&s.doc, s.frame, "dort", "sommeille", TRUE));
        doMs.Add(Millis(start));
        // Exactly 1,000 is required in every round, so this also catches an undo that did not
        // bring every "dort" back in the round before.
        if (task->GetCount() != kParagraphs * kPerParagraph) {
            bench::FailOutput(state, ("replaced " + std::to_string(task->GetCount())).c_str());
            return;
        }
        start = std::chrono::steady_clock::now();
        // Also prepares the next round, which searches for "dort" again.
        task->Undo(&s.doc);
        undoMs.Add(Millis(start));
    }
    state.counters["do_ms"] = doMs.Shown();
    state.counters["undo_ms"] = undoMs.Shown();
    if (doMs.Over(kBudgetMs) || undoMs.Over(kBudgetMs))
        state.SkipWithError(("slower than its budget: Do " + std::to_string(doMs.Median()) + " ms, Undo " +
                             std::to_string(undoMs.Median()) + " ms")
                                .c_str());
}
BENCHMARK(BM_ReplaceAllAndUndo)->Unit(benchmark::kMillisecond)->Iterations(bench::Iterations(bench::kJudgedIterations));

} // namespace
