// The template browser: the previews and tool tips of a category of 200
// templates, all shown within 2 s (decoded on worker threads, the tool tips
// in one catalogue query).
#include "bench/BenchBudget.h"
#include "app/CDlgModeles.h"
#include "app/CTavixApp.h"
#include "data/CInterfaceBD.h"
#include "document/CPage.h"
#include "document/CTavixDoc.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <string>

namespace {

// Sets up a throwaway installation on disk with an SQLite catalogue, then times a template browser
// loading one category from it. The scene does all the preparation in its constructor, outside the
// timing, and reports through a flag whether the benchmark can run. Each pass uses a new browser
// and checks that its results are complete, so a quick but partial load counts as a failure.
constexpr int kTemplates = 200;

// A fake installation with 200 templates in TEMPLATES/Cartes and a
// catalogue naming a grid for each.
struct TemplateScene {
    // Declared first and so destroyed last: the folder is removed after the database object that
    // uses a file in it.
    QTemporaryDir dir;
    CTavixApp app;
    CInterfaceBD db;
    // Stays false if the constructor returns early because the model could not be saved.
    bool ok = false;

    TemplateScene()
    {
        const QString root = dir.path();
        QDir().mkpath(root + "/inst/bin");
        QDir().mkpath(root + "/inst/share/pavonel/TEMPLATES/Cartes");
        app.m_content.Init(CString::FromQString(root + "/inst/bin/pavonel"));
        // Set before the model is saved, as the 200 copies can hold only what that one save wrote.
        app.m_defaults.m_saveThumbnail = 1;
        const QString model = root + "/modele.qvs";
        {
            // The inner block destroys the document before its file is copied.
            CTavixDoc doc;
            doc.InsertPage(-2, new CPage);
            if (!doc.OnSaveDocument(CString::FromQString(model)))
                return;
        }
        std::string sql;
        for (int i = 0; i < kTemplates; ++i) {
            // The number is padded to three digits: 7 gives modele007.qvt.
            const QString name = QString("modele%1.qvt").arg(i, 3, 10, QChar('0'));
            QFile::copy(model, root + "/inst/share/pavonel/TEMPLATES/Cartes/" + name);
            // The key joins category and file name with a single backslash, as in
            // Cartes\modele007.qvt. The grid number 150 appears again in the grid item added
            // below.
            sql += "INSERT INTO qvs5_Templates VALUES ('Cartes\\" + name.toStdString() + "', 150);";
        }
        sqlite3* handle = nullptr;
        const QByteArray file = (root + "/catalogue.db").toUtf8();
        // The chain stops at the first failure, so no rows are inserted without a table.
        ok = sqlite3_open(file.constData(), &handle) == SQLITE_OK &&
             sqlite3_exec(handle, "CREATE TABLE qvs5_Templates (Fichier TEXT PRIMARY KEY, GridId INTEGER NOT NULL);",
                          nullptr, nullptr, nullptr) == SQLITE_OK &&
             sqlite3_exec(handle, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
        // Closed whether or not the steps succeeded, and before the catalogue is opened through
        // db.
        sqlite3_close(handle);
        ok = ok && db.OpenCatalogue(CString::FromQString(root + "/"), CInterfaceBD::kFrench) == CInterfaceBD::kFound;
        app.m_pCatalogue = &db;
        app.m_gridItems.Add(100, 100, 90, 90, 2100, 2970, 0, 0, 1, 0, "Grille", 150, 0, 3, 7);
    }
    // The database member is destroyed before the application member, so the pointer between them
    // is cleared first.
    ~TemplateScene() { app.m_pCatalogue = nullptr; }
};

} // namespace

static void BM_TemplateBrowserLoadsACategory(benchmark::State& state)
{
    TemplateScene scene;
    if (!scene.ok) {
        bench::FailOutput(state, "no scene");
        return;
    }
    bench::Samples samples;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        CModeles browser;
        browser.m_sources.installed = scene.app.m_content.m_installFolder + "TEMPLATES/";
        browser.Load("Cartes");
        // Kept inside the timed span, so that the sample covers the finished load and not just its
        // start.
        browser.FinishLoading();
        int tips = 0;
        for (const CString& t : browser.m_tooltips)
            tips += t.IsEmpty() ? 0 : 1;
        // Only tool tips with text are counted, so a single empty one, 199 of 200, fails the run.
        if (browser.m_thumbs.size() != size_t(kTemplates) || tips != kTemplates)
            bench::FailOutput(state, "not every thumbnail and tool tip");
        samples.Add(double(clock.nsecsElapsed()) / 1e6);
    }
    state.counters["median_ms"] = samples.Shown();
    if (samples.Over(2000))
        state.SkipWithError("over its 2 s budget");
}
BENCHMARK(BM_TemplateBrowserLoadsACategory)->Unit(benchmark::kMillisecond)->Iterations(bench::Iterations(bench::kJudgedIterations));
