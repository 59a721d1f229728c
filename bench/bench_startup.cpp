// Start-up of the application object to its first window shown: the
// profile, the records, the document template, the cursors and the main
// frame with its menus and every bar, on a clean profile each time
// ("/N 1 1": no wizard waits for a click). Fails over 0.5 s.
#include "bench/BenchBudget.h"
#include "app/CMainFrame.h"
#include "app/CTavixApp.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdlib>

static void BM_StartToFirstWindow(benchmark::State& state)
{
    bench::Samples samples;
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
                bench::FailOutput(state, "start-up failed");
            while (app.m_pMainFrame && !app.m_pMainFrame->IsWindowVisible())
                QApplication::processEvents();
            state.PauseTiming();
            samples.Add(double(clock.nsecsElapsed()) / 1e6);
            app.CloseAllDocuments(TRUE);
            app.ExitInstance();
        }
        state.ResumeTiming();
    }
    state.counters["median_ms"] = samples.Shown();
    if (samples.Over(500))
        state.SkipWithError("start-up over its 0.5 s budget");
}
// A warm-up, then the median of 10 start-ups.
BENCHMARK(BM_StartToFirstWindow)->Unit(benchmark::kMillisecond)->Iterations(bench::Iterations(11));
