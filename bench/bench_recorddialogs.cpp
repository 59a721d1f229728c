// The record dialogs over a five-field CSV source: the manual choice page
// filled with every record, and one filter applied from the filter page
// (the clause built, the source requeried, the choice page refilled) by
// leaving it. Each under 300 ms for 10,000 records, and 10,000 records
// within 12 times 1,000, judged on the medians of five pairs of sheets
// (1,000 then 10,000, one after the other so that a load weighs on both)
// after a warm-up pair.
#include "bench/BenchBudget.h"
#include "bench/BenchMergeCsv.h"
#include "data/CMergeDataSource.h"
#include "view/dialogs/merge/CChooseRecords.h"
#include "view/dialogs/merge/CDlgPropQueryRecords.h"
#include "resources/StringIds.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QListWidget>
#include <QTabWidget>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <string>

namespace {

struct Times {
    double fill = -1;
    double filter = -1;
};

QWidget* Control(const CWnd& wnd, int id)
{
    CWnd* item = wnd.GetDlgItem(id);
    return item ? item->m_hWnd : nullptr;
}

// One sheet on a source of the folder's records: the choice page refilled,
// then a filter row "Nom" "est différent de" typed on the filter page and
// applied by switching to the choice page (every record still matches).
Times TimeSheet(const CsvFolder& csv)
{
    Times times;
    CMergeDataSource source(csv.Folder(), csv.Table(), "Text;", 1);
    if (!source.Open())
        return times;
    source.ShowValues();
    CDlgPropQueryRecords sheet(IDS_QUERY_RECORDS_CAPTION);
    sheet.m_pSource = &source;
    QTimer::singleShot(0, [&] {
        const CWnd& page = *sheet.m_pFilterPage;
        auto* tabs = qobject_cast<QTabWidget*>(Control(sheet, 0x3020));
        QElapsedTimer clock;
        tabs->setCurrentIndex(1);
        auto* list = qobject_cast<QListWidget*>(Control(*sheet.m_pChoosePage, CChooseRecords::IDC_RECORDS));
        clock.start();
        sheet.m_pChoosePage->Fill();
        times.fill = list->count() == source.m_nRecords ? double(clock.nsecsElapsed()) / 1e6 : -1;
        tabs->setCurrentIndex(0);
        auto* field = qobject_cast<QComboBox*>(Control(page, CDlgPropPageFilterRecords::IDC_FIELD));
        field->setCurrentIndex(1);
        emit field->activated(1);
        auto* criterion = qobject_cast<QComboBox*>(Control(page, CDlgPropPageFilterRecords::IDC_CRITERION));
        criterion->setCurrentIndex(1);
        qobject_cast<QLineEdit*>(Control(page, CDlgPropPageFilterRecords::IDC_VALUE))->setText("x");
        clock.restart();
        tabs->setCurrentIndex(1);
        const bool applied = !sheet.m_strFilter.IsEmpty() && list->count() == source.m_nRecords;
        times.filter = applied ? double(clock.nsecsElapsed()) / 1e6 : -1;
        sheet.EndDialog(IDCANCEL);
    });
    sheet.DoModal();
    return times;
}

} // namespace

static void BM_RecordDialogsFillAndFilter(benchmark::State& state)
{
    const CsvFolder small(1000), large(10000);
    bench::Samples fill, filter, fillRatio, filterRatio;
    for (auto _ : state) {
        const Times a = TimeSheet(small), b = TimeSheet(large);
        if (a.fill <= 0 || b.fill <= 0 || a.filter <= 0 || b.filter <= 0) {
            bench::FailOutput(state, "the page is not filled or the filter not applied");
            return;
        }
        fill.Add(b.fill);
        filter.Add(b.filter);
        fillRatio.Add(b.fill / a.fill);
        filterRatio.Add(b.filter / a.filter);
    }
    state.counters["fill_ms_10000"] = fill.Shown();
    state.counters["filter_ms_10000"] = filter.Shown();
    state.counters["fill_ratio"] = fillRatio.Shown();
    state.counters["filter_ratio"] = filterRatio.Shown();
    if (fill.Over(300) || filter.Over(300))
        state.SkipWithError(("over its budget: 10,000 filled in " + std::to_string(fill.Median()) +
                             " ms, filtered in " + std::to_string(filter.Median()) + " ms")
                                .c_str());
    else if (fillRatio.Over(12) || filterRatio.Over(12))
        state.SkipWithError(("not linear in the records: " + std::to_string(fillRatio.Median()) + " and " +
                             std::to_string(filterRatio.Median()) + " times 1,000")
                                .c_str());
}
BENCHMARK(BM_RecordDialogsFillAndFilter)
    ->Iterations(bench::Iterations(bench::kJudgedIterations))
    ->Unit(benchmark::kMillisecond);
