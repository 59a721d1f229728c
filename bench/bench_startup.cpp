// Start-up of the application object to its first window shown: the
// profile, the records, the document template, the cursors and the main
// frame with its menus and every bar, on a clean profile each time
// ("/N 1 1": no wizard waits for a click). Fails over 0.5 s.
#include "app/CMainFrame.h"
#include "app/CTavixApp.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdlib>

static void BM_StartToFirstWindow(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir home;
        setenv("XDG_CONFIG_HOME", qPrintable(home.filePath("config")), 1);
        setenv("XDG_DATA_HOME", qPrintable(home.filePath("data")), 1);
        state.ResumeTiming();
        QElapsedTimer clock;
        clock.start();
        {
            CTavixApp app;
            app.m_lpCmdLine = "/N 1 1";
            if (!app.InitInstance())
                state.SkipWithError("start-up failed");
            while (app.m_pMainFrame && !app.m_pMainFrame->IsWindowVisible())
                QApplication::processEvents();
            state.PauseTiming();
            if (clock.elapsed() > 500)
                state.SkipWithError("start-up over its 0.5 s budget");
            app.CloseAllDocuments(TRUE);
            app.ExitInstance();
        }
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartToFirstWindow)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
