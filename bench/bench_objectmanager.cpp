// The object manager (F9) on a page of 1,000 shapes: showing it and
// bringing it up to date after one object moved, each within 20 ms.
#include "app/CTavixApp.h"
#include "bench/BenchBudget.h"
#include "bench/BenchShapes.h"
#include "document/CPage.h"
#include "document/CTavixDoc.h"
#include "platform/win/CCmdUI.h"
#include "drawing/CDraw.h"
#include "resources/CommandIds.h"
#include "view/CTavixView.h"
#include "view/commands/CPropertyCommands.h"
#include "view/dialogs/CDlgZorder.h"

#include <QWidget>

#include <benchmark/benchmark.h>

namespace {

constexpr double kBudgetMs = 20;

struct ManagerScene {
    CTavixApp app;
    CTavixDoc doc;
    QWidget parent;
    CTavixView view;
    CPage* page = nullptr;

    ManagerScene()
    {
        app.m_pActiveDocument = &doc;
        page = doc.InsertPage(-2, nullptr);
        doc.m_nCurrentPage = 1;
        doc.m_pCurrentPage = page;
        AddBenchShapes(page);
        parent.resize(1300, 900);
        doc.AddView(&view);
        view.CreateViewWindow(&parent);
        view.OnInitialUpdate();
        view.MoveWindow(0, 0, 1280, 860);
    }
    ~ManagerScene() { doc.RemoveView(&view); }
    CDlgZorder* Manager() { return view.Commands<CPropertyCommands>().GetObjectManager(); }
};

// F9 twice: hidden, then shown again with its rows made anew.
void BM_ObjectManagerShow(benchmark::State& state)
{
    ManagerScene s;
    s.view.OnCmdMsg(ID_OBJECT_MANAGER, CN_COMMAND, 0);
    for (auto _ : state) {
        s.view.OnCmdMsg(ID_OBJECT_MANAGER, CN_COMMAND, 0);
        Budget budget(state, kBudgetMs);
        s.view.OnCmdMsg(ID_OBJECT_MANAGER, CN_COMMAND, 0);
    }
    state.counters["rows"] = s.Manager() ? s.Manager()->GetRowCount() : 0;
}
BENCHMARK(BM_ObjectManagerShow)->Unit(benchmark::kMillisecond);

void BM_ObjectManagerRefreshAfterMove(benchmark::State& state)
{
    ManagerScene s;
    s.view.OnCmdMsg(ID_OBJECT_MANAGER, CN_COMMAND, 0);
    POSITION pos = s.page->GetFirstChildPosition(nullptr);
    CDraw* moved = s.page->GetNextChild(&pos);
    for (auto _ : state) {
        moved->SetManagerMark(1);
        Budget budget(state, kBudgetMs);
        s.Manager()->Refresh();
    }
}
BENCHMARK(BM_ObjectManagerRefreshAfterMove)->Unit(benchmark::kMillisecond);

} // namespace
