// The object manager (F9) on a page of 1,000 shapes: showing it and
// bringing it up to date after one object moved, each within 20 ms.
#include "app/CTavixApp.h"
#include "bench/BenchBudget.h"
#include "bench/BenchShapes.h"
#include "bench/BenchView.h"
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
        page = FirstBenchPage(app, doc);
        AddBenchShapes(page);
        ShowInBenchView(doc, view, parent);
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
