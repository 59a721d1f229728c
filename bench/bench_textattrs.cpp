// The text attributes shown in the bars after each text selection or text
// task: SyncTextAttributes on two text frames in turn, whose faces lie at
// the two ends of the font list, with the style bars listing every
// installed font (the real start-up: "/N 1 1"). Fails over 1 ms a call.
#include "bench/BenchBudget.h"
#include "app/CMainFrame.h"
#include "app/CTavixApp.h"
#include "document/CPage.h"
#include "document/CTavixDoc.h"
#include "text/CTextRect.h"
#include "view/CTavixView.h"
#include "view/commands/CTextCommands.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>

namespace {

// A frame in the face of font entry `font`, on the view's page.
CTextRect* FrameInFont(CTavixView& view, int font, int y)
{
    view.m_curTextAttrs.defaultFont = font;
    auto* frame = new CTextRect;
    view.PrepareTextFrameForList(frame, 5000000, 2000000);
    CPage* page = view.GetCurrentPage();
    const POINT at{page->GetSheetOrigin().x + 1000000, page->GetSheetOrigin().y + y};
    page->AddOffsetsHead(&at);
    page->InsertObject(at.x, at.y, frame, FALSE);
    frame->SetParent(page);
    return frame;
}

void BM_SyncTextAttributes(benchmark::State& state)
{
    QTemporaryDir home;
    setenv("XDG_CONFIG_HOME", qPrintable(home.filePath("config")), 1);
    setenv("XDG_DATA_HOME", qPrintable(home.filePath("data")), 1);
    CTavixApp app;
    app.m_lpCmdLine = "/N 1 1";
    if (!app.InitInstance() || !app.m_pMainFrame) {
        bench::FailOutput(state, "start-up failed");
        return;
    }
    QApplication::processEvents();
    CTavixView* view = app.m_pMainFrame->GetActiveTavixView();
    const FontList& fonts = app.m_pMainFrame->GetStyleBarFonts();
    if (!view || fonts.GetSize() < 2) {
        bench::FailOutput(state, "no view or no fonts");
        return;
    }
    // The first and last faces of the style bars, as the application lists them.
    const int first = app.FindFont(fonts.GetAt(0).face, fonts.GetAt(0).charSet);
    const int last = app.FindFont(fonts.GetAt(fonts.GetSize() - 1).face, fonts.GetAt(fonts.GetSize() - 1).charSet);
    CTextRect* frames[2] = {FrameInFont(*view, first, 1000000), FrameInFont(*view, last, 4000000)};
    CTextCommands& commands = view->Commands<CTextCommands>();
    double total = 0;
    int64_t calls = 0;
    bench::Samples samples;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        commands.SyncTextAttributes(frames[calls & 1]);
        total += samples.Add(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        ++calls;
    }
    const double perCall = calls ? total / double(calls) : 0;
    state.counters["fonts"] = fonts.GetSize();
    state.counters["ms_per_call"] = perCall * 1000;
    if (samples.Over(0.001))
        state.SkipWithError("SyncTextAttributes takes over 1 ms a call");
    app.CloseAllDocuments(TRUE);
    app.ExitInstance();
}
BENCHMARK(BM_SyncTextAttributes)->Unit(benchmark::kMicrosecond);

} // namespace
