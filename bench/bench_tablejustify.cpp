// "Aligné à gauche" on a vodevise table of 500 records (two fields and the
// numbers, 1,503 cells) through the view's command, and its undo: each within
// 200 ms (the cells relaid once, under the batch flag).
#include "bench/BenchBudget.h"
#include "app/CTavixApp.h"
#include "document/CPage.h"
#include "document/CTavixDoc.h"
#include "tables/CTableBD.h"
#include "undo/CTaskStack.h"
#include "view/CTavixView.h"
#include "view/commands/CTextCommands.h"

#include <QFile>
#include <QTemporaryDir>
#include <QWidget>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <string>

namespace {

// Builds a document, a view and a table fed from a generated CSV file, then times left
// justification and its undo on that one table. The command and the undo alternate, so the passes
// share one table and one task stack. Document and view are hooked into the application object by
// hand before the window is created, and unhooked before the locals go out of scope. The two times
// go into separate sample sets, judged only after the loop.
double TableJustifyMs(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void BM_DatabaseTableLeftJustifyAndUndo(benchmark::State& state)
{
    QTemporaryDir dir;
    QByteArray text = "Nom;Ville\r\n";
    // Names are distinct but towns repeat every 37 records: record 40 is "Nom40;Ville3".
    for (int i = 0; i < 500; ++i)
        text += "Nom" + QByteArray::number(i) + ";Ville" + QByteArray::number(i % 37) + "\r\n";
    QFile file(dir.filePath("cinqcents.csv"));
    file.open(QIODevice::WriteOnly);
    file.write(text);
    // Closing flushes the text, so the table reads the whole file when it opens it by name.
    file.close();

    // Declared before the document and the view, so it is destroyed after both.
    CTavixApp app;
    CTavixDoc doc;
    app.m_pActiveDocument = &doc;
    CPage* page = doc.InsertPage(-2, nullptr);
    doc.m_nCurrentPage = 1;
    doc.m_pCurrentPage = page;
    QWidget parent;
    parent.resize(1300, 900);
    CTavixView view;
    doc.AddView(&view);
    app.m_pActiveView = &view;
    view.CreateViewWindow(&parent);
    view.OnInitialUpdate();
    view.MoveWindow(0, 0, 1280, 860);

    LOGFONT font{};
    font.lfHeight = 10;
    strcpy(font.lfFaceName, "Liberation Sans");
    // The table name spells cinqcents.csv with # for the dot, and the folder is passed with its
    // trailing slash.
    auto* table = new CTableBD(CString::FromQString(dir.path() + "/"), "cinqcents#csv", "Text;;", {0, 1}, 1, 1);
    if (!table->GetSource()) {
        // The page does not hold the table yet, so it is deleted here.
        delete table;
        bench::FailOutput(state, "the source did not open");
        doc.RemoveView(&view);
        return;
    }
    table->InitGrid(CRect(0, 0, 21474836, 21474836), 0, 0x0200FFFF, font, 3, 0, 0);
    table->FillFromRecords();
    const POINT at{page->m_ptPosition.x + 100000, page->m_ptPosition.y + 100000};
    page->AddOffsetsHead(&at);
    page->InsertObject(at.x, at.y, table, FALSE);
    table->SetParent(page);
    // The command is handed no table, only an alignment identifier, so the table is selected
    // beforehand.
    page->SelectObject(table, FALSE);

    CTextCommands& commands = view.Commands<CTextCommands>();
    bench::Samples doMs, undoMs;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        commands.OnHorizontalAlignment(ID_PARA_ALIGN_LEFT);
        doMs.Add(TableJustifyMs(start));
        // The clock starts again, so the undo's time leaves out the command and the storing of its
        // sample.
        start = std::chrono::steady_clock::now();
        doc.m_taskStack.Undo();
        undoMs.Add(TableJustifyMs(start));
    }
    state.counters["do_ms"] = doMs.Shown();
    state.counters["undo_ms"] = undoMs.Shown();
    if (doMs.Over(200) || undoMs.Over(200))
        state.SkipWithError(("left justification of 500 records took " + std::to_string(doMs.Median()) +
                             " ms, its undo " + std::to_string(undoMs.Median()) + " ms: more than 200 ms")
                                .c_str());
    page->GetSelectionGroup()->EmptyLists();
    // The application object outlives the view and the document, so its pointers to them are
    // cleared first.
    app.m_pActiveView = nullptr;
    doc.RemoveView(&view);
    app.m_pActiveDocument = nullptr;
}
BENCHMARK(BM_DatabaseTableLeftJustifyAndUndo)->Unit(benchmark::kMillisecond)->Iterations(bench::Iterations(bench::kJudgedIterations));

} // namespace
