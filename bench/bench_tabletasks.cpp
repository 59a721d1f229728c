// The sort of a table of 1,000 rows and five columns as an undo step: its
// Do and its Undo, each within 200 ms (one reordering of the rows each,
// however far the rows move). The twelve calendars of a year built as one
// step within 1 s, its undo within 500 ms.
#include "bench/BenchBudget.h"
#include "document/CPage.h"
#include "document/CTavixDoc.h"
#include "tables/CCell.h"
#include "tables/CTableau.h"
#include "undo/CCalendeTasks.h"
#include "undo/CTableauTasks.h"

#include <QElapsedTimer>
#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

// Times two undoable steps through the document's task stack: the sort of one prepared table, and
// the building of a year of calendars on an otherwise empty page. Both benchmarks follow the same
// path: a new task goes to AddTask under the clock, then Undo is timed on its own. The undo also
// resets the scene, so the next pass starts from the unsorted table or the page without calendars.
// Medians are compared with the budgets after the loop.
void BM_SortTaskDoAndUndo(benchmark::State& state)
{
    constexpr int kRows = 1000, kColumns = 5;
    CTavixDoc doc;
    CPage* pPage = doc.InsertPage(-1, nullptr);
    doc.GoToPage(0);
    LOGFONT font{};
    font.lfHeight = 10;
    strcpy(font.lfFaceName, "Liberation Sans");
    auto* pTable = new CTableau(kRows, kColumns, 20000);
    // The height is 1,000 x 500,000 = 500,000,000 units; beyond 4,294 rows this product would
    // overflow a 32-bit int.
    pTable->InitGrid(CRect(0, 0, kColumns * 1500000, kRows * 500000), 0, 0x0200FFFF, font, 0, 0, 0);
    // A fixed seed, so repeated runs of the same build sort the same texts.
    std::mt19937 random(11);
    std::vector<CString> texts;
    for (int k = 0; k < kRows * kColumns; ++k) {
        CString text;
        // One letter and five digits padded with zeros: remainders 1 and 42 give "B00042".
        text.Format("%c%05u", char('A' + random() % 26), unsigned(random() % 100000));
        texts.push_back(text);
    }
    pTable->SetCellTexts(texts);
    const POINT at{100000, 100000};
    pPage->AddOffsetsTail(&at);
    pPage->AddChildTail(at.x, at.y, pTable);
    pTable->SetParent(pPage);
    pPage->SelectObject(pTable->FindCell(0, 2), FALSE);
    bench::Samples doMs, undoMs;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        // The task is handed to the stack and not deleted here. A new one is needed on each pass.
        doc.m_taskStack.AddTask(new CTableauTaskSort(&doc, pTable, 2, TRUE));
        doMs.Add(double(clock.nsecsElapsed()) / 1e6);
        clock.restart();
        doc.m_taskStack.Undo();
        undoMs.Add(double(clock.nsecsElapsed()) / 1e6);
    }
    state.counters["do_ms"] = doMs.Shown();
    state.counters["undo_ms"] = undoMs.Shown();
    if (doMs.Over(200) || undoMs.Over(200))
        state.SkipWithError(("sorting 1,000 rows took " + std::to_string(doMs.Median()) + " ms, its undo " +
                             std::to_string(undoMs.Median()) + " ms: more than 200 ms")
                                .c_str());
}
BENCHMARK(BM_SortTaskDoAndUndo)->Unit(benchmark::kMillisecond)->Iterations(bench::Iterations(bench::kJudgedIterations));

void BM_YearOfCalendarsAndUndo(benchmark::State& state)
{
    CTavixDoc doc;
    doc.InsertPage(-1, nullptr);
    doc.GoToPage(0);
    LOGFONT font{};
    font.lfHeight = 10;
    strcpy(font.lfFaceName, "Liberation Sans");
    // The lambda holds the font by reference, so it may be called only while this function's font
    // exists.
    const auto initGrid = [&font](CTableau& t) { t.InitGrid(CRect(0, 0, 700000, 600000), 0, 0x0200FFFF, font, 0, 0, 0); };
    bench::Samples doMs, undoMs;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        // Without the undo below, each pass would leave twelve more calendars on the page and the
        // later samples would measure a fuller document.
        doc.m_taskStack.AddTask(new CCalendrierAnnuelTask(&doc, 2021, 1, 1, 1, initGrid));
        doMs.Add(double(clock.nsecsElapsed()) / 1e6);
        clock.restart();
        doc.m_taskStack.Undo();
        undoMs.Add(double(clock.nsecsElapsed()) / 1e6);
    }
    state.counters["do_ms"] = doMs.Shown();
    state.counters["undo_ms"] = undoMs.Shown();
    // Either limit fails the run alone: a build of 900 ms with an undo of 550 ms is an error.
    if (doMs.Over(1000) || undoMs.Over(500))
        state.SkipWithError(("a year of calendars took " + std::to_string(doMs.Median()) + " ms, its undo " +
                             std::to_string(undoMs.Median()) + " ms: more than 1,000 or 500 ms")
                                .c_str());
}
BENCHMARK(BM_YearOfCalendarsAndUndo)->Unit(benchmark::kMillisecond)->Iterations(bench::Iterations(bench::kJudgedIterations));

} // namespace
