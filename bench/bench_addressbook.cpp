// The address book with 5,000 contacts: the manager's list filled, sorted by
// "Nom" and filtered with "contient", each under 200 ms; a 5,000-row CSV
// import in one transaction under 1 s.
#include "bench/BenchBudget.h"
#include "bench/BenchMergeCsv.h"
#include "data/CMergeDataSource.h"
#include "data/addressbook/AddressBook.h"
#include "view/dialogs/addressbook/CDlgGestionCarnet.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

// Has EnsureBook create the book, then inserts the rows through SQLite itself, in one transaction
// so that each row does not pay for its own commit. The path returned is good only while DIR
// lives, since the folder goes with it.
CString BenchBook(const QTemporaryDir& dir, int contacts)
{
    const CString path = CString::FromQString(dir.filePath("Address Book.sqlite"));
    CString error;
    addressbook::EnsureBook(path, error);
    sqlite3* db = nullptr;
    sqlite3_open(dir.filePath("Address Book.sqlite").toUtf8().constData(), &db);
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO \"Address Book\" (Name, \"e-Mail\") VALUES (?, ?)", -1, &insert, nullptr);
    for (int i = 0; i < contacts; ++i) {
        // 7919 is prime, so with 5,000 contacts each number comes up once but out of order (0,
        // 2919, 838...), which leaves the sort real work to do.
        const QByteArray name = "Contact " + QByteArray::number((i * 7919) % contacts);
        const QByteArray mail = "c" + QByteArray::number(i) + "@exemple.fr";
        // SQLITE_TRANSIENT makes SQLite take its own copy of the text; NAME and MAIL end with each
        // turn of the loop.
        sqlite3_bind_text(insert, 1, name.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 2, mail.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_step(insert);
        sqlite3_reset(insert);
    }
    // The statement has to go before the close, which SQLite refuses while one is still open.
    sqlite3_finalize(insert);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return path;
}

double Ms(const QElapsedTimer& clock) { return double(clock.nsecsElapsed()) / 1e6; }

} // namespace

// DoModal blocks until the dialog ends, so the three timed steps run from a timer inside its event
// loop, and the last one closes it. Each step works on the source as the step before left it. A
// time stays at -1 when its step did not run or left an unexpected number of rows, and that stops
// the benchmark.
static void BM_AddressBookManager(benchmark::State& state)
{
    QTemporaryDir dir;
    const CString path = BenchBook(dir, 5000);
    bench::Samples fills, sorts, filters;
    for (auto _ : state) {
        double fill = -1, sort = -1, filter = -1;
        CDlgGestionCarnet dialog;
        dialog.m_strPath = path;
        QTimer::singleShot(0, [&] {
            QElapsedTimer clock;
            clock.start();
            dialog.m_pSource->Requery(addressbook::kInitialSort);
            dialog.FillList();
            fill = dialog.m_list.GetItemCount() == 5000 ? Ms(clock) : -1;
            clock.restart();
            dialog.m_pSource->Requery(addressbook::ToggleSort(dialog.m_pSource->GetFilter(), "[Name]"));
            dialog.FillList();
            sort = dialog.m_list.GetItemCount() == 5000 ? Ms(clock) : -1;
            clock.restart();
            dialog.m_pSource->Requery(" WHERE [Name] LIKE \"*12*\" ORDER BY [Name] DESC");
            dialog.FillList();
            // The filter must keep some rows and drop others: "Contact 12" matches, "Contact 3"
            // does not.
            filter = dialog.m_list.GetItemCount() > 0 && dialog.m_list.GetItemCount() < 5000 ? Ms(clock) : -1;
            dialog.EndDialog(IDCANCEL);
        });
        dialog.DoModal();
        if (fill < 0 || sort < 0 || filter < 0) {
            bench::FailOutput(state, "the list is not filled");
            break;
        }
        fills.Add(fill);
        sorts.Add(sort);
        filters.Add(filter);
    }
    state.counters["fill_ms"] = fills.Shown();
    state.counters["sort_ms"] = sorts.Shown();
    state.counters["filter_ms"] = filters.Shown();
    if (fills.Over(200) || sorts.Over(200) || filters.Over(200))
        state.SkipWithError("over its budget");
}
BENCHMARK(BM_AddressBookManager)->Iterations(bench::Iterations(bench::kJudgedIterations))->Unit(benchmark::kMillisecond);

static void BM_AddressBookImport(benchmark::State& state)
{
    const CsvFolder csv(5000);
    bench::Samples samples;
    for (auto _ : state) {
        // A new book each time: in a shared one the contacts would pile up and the count below
        // would fail from the second iteration.
        QTemporaryDir dir;
        // One contact already: an empty book would be refused on opening here.
        auto book = addressbook::OpenBook(BenchBook(dir, 1));
        CMergeDataSource import(csv.Folder(), csv.Table(), "Text;;", 1);
        if (!import.Open()) {
            bench::FailOutput(state, "the CSV does not open");
            break;
        }
        import.ShowValues();
        // Started once the book and the CSV are open, so that the import alone is timed.
        QElapsedTimer clock;
        clock.start();
        CString error;
        const bool done = addressbook::ImportRecords(*book, import, {"{Prenom} {Nom}", "{Ville}@exemple.fr"}, error);
        samples.Add(Ms(clock));
        // Read again after the time is taken, for the count: the 5,000 imported and the one
        // already there.
        book->Requery("REINIT");
        if (!done || book->m_nRecords != 5001) {
            bench::FailOutput(state, "the import failed");
            break;
        }
    }
    state.counters["import_ms"] = samples.Shown();
    if (samples.Over(1000))
        state.SkipWithError("over its budget");
}
BENCHMARK(BM_AddressBookImport)->Iterations(bench::Iterations(bench::kJudgedIterations))->Unit(benchmark::kMillisecond);
