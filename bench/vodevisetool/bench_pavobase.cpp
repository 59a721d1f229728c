// The companion program: a 10,000-record, five-field vodevise opened with
// both views filled under 300 ms; the sample .accdb imported into a new
// vodevise under 1 s.
#include "bench/BenchBudget.h"
#include "vodevisetool/CGridView.h"
#include "vodevisetool/CMainFrame.h"
#include "vodevisetool/CPavobaseDoc.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

// Writes the table straight through SQLite, outside the timed code. All inserts share one
// transaction, opened with the table's creation, so SQLite does not commit each record separately.
// Record 95 gets the texts v95-0 to v95-3 and the age 95 % 90 = 5.
QString PbBenchVodevise(const QTemporaryDir& dir, int records)
{
    const QString path = dir.filePath("big.sqlite");
    sqlite3* db = nullptr;
    sqlite3_open(path.toUtf8().constData(), &db);
    sqlite3_exec(db,
                 "CREATE TABLE \"Table\" (Nom TEXT, Prenom TEXT, Ville TEXT, Code TEXT, Age INTEGER);"
                 "BEGIN",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO \"Table\" VALUES (?, ?, ?, ?, ?)", -1, &insert, nullptr);
    for (int i = 0; i < records; ++i) {
        const QByteArray n = QByteArray::number(i);
        // SQLite numbers parameters from 1, hence c + 1. The bound text is a temporary, so
        // SQLITE_TRANSIENT makes SQLite take its own copy.
        for (int c = 0; c < 4; ++c)
            sqlite3_bind_text(insert, c + 1, ("v" + n + "-" + QByteArray::number(c)).constData(), -1,
                              SQLITE_TRANSIENT);
        sqlite3_bind_int(insert, 5, i % 90);
        sqlite3_step(insert);
        sqlite3_reset(insert);
    }
    // The statement must be finalized before the close, which SQLite refuses while one is
    // outstanding.
    sqlite3_finalize(insert);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return path;
}

// Stands in for the user: messages are kept instead of shown, and the import path is the one set
// beforehand, so nothing waits for an answer.
class PbSilentUi : public PavobaseUi {
public:
    QString importPath;
    QString said; // the last message, told when a check fails
    void Message(const QString& text) override { said = text; }
    QString ImportPath(const QString&) override { return importPath; }
};

} // namespace

static void BM_PavobaseOpenTenThousand(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = PbBenchVodevise(dir, 10000);
    for (auto _ : state) {
        PbSilentUi ui;
        CPavobaseDoc doc;
        doc.SetUi(&ui);
        CMainFrame frame(&doc, nullptr);
        {
            // The budget object lives only in this block, which leaves the making of the document
            // and frame, and the check below, outside it.
            const Budget budget(state, 300);
            frame.OpenVodevise(path);
        }
        // The table view has one row more than the 10,000 records; the record view has one for
        // each of the five fields.
        if (frame.TableView()->Grid()->rowCount() != 10001 || frame.RecordView()->Grid()->rowCount() != 5)
            bench::FailOutput(state, "views not filled");
    }
}
BENCHMARK(BM_PavobaseOpenTenThousand)->Unit(benchmark::kMillisecond)->Iterations(bench::Iterations(3));

// Each iteration imports into a new name, import0.sqlite, then import1.sqlite, so none meets the
// file of the one before.
static void BM_PavobaseImportAccdb(benchmark::State& state)
{
    QTemporaryDir dir;
    int n = 0;
    for (auto _ : state) {
        PbSilentUi ui;
        CPavobaseDoc doc;
        doc.SetUi(&ui);
        ui.importPath = dir.filePath(QString("import%1.sqlite").arg(n++));
        {
            const Budget budget(state, 1000);
            doc.OnOpenDocument(PAVO_ACCESS_SAMPLE);
            doc.OnImport();
        }
        // A finished import leaves the document writable and on the new path; otherwise the last
        // message kept by the interface gives the reason.
        if (doc.IsReadOnly() || doc.m_strPath != ui.importPath) {
            const std::string why = "not imported: " + ui.said.toStdString();
            bench::FailOutput(state, why.c_str());
        }
    }
}
BENCHMARK(BM_PavobaseImportAccdb)->Unit(benchmark::kMillisecond)->Iterations(bench::Iterations(3));
