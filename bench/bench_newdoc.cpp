// The new-document dialog as a new user meets it: opened on the labels'
// tab of 17 to 24 a sheet with its first product previewed (grid drawn,
// under 150 ms), and a typed reference found and previewed (under 20 ms).
#include "app/CTavixApp.h"
#include "bench/BenchBudget.h"
#include "widgets/ControlMessages.h"
#include "data/CInterfaceBD.h"
#include "view/dialogs/newdoc/CDlgNew.h"

#include <QLineEdit>
#include "platform/win/CTabRows.h"
#include <benchmark/benchmark.h>

namespace {

template <class W>
W* Child(CDlgNew& dialog, int id)
{
    CWnd* w = dialog.ProductPage() ? dialog.ProductPage()->GetDlgItem(id) : nullptr;
    if (!w)
        w = dialog.GetDlgItem(id);
    return w ? qobject_cast<W*>(w->m_hWnd) : nullptr;
}

// The dialog with the labels' third tab shown, its preview painted.
bool OpenOnLabels(CDlgNew& dialog)
{
    if (!dialog.Create(IDD_NEW_DOCUMENT, nullptr))
        return false;
    dialog.SendMessage(WM_CONTROLCHANGED, kNewKindChosen, 2);
    auto* tabs = Child<CTabRowsWidget>(dialog, CDlgNewPavonel::IDC_TABS);
    if (!tabs)
        return false;
    tabs->setCurrentIndex(2);
    dialog.GetDlgItem(CDlgNew::IDC_PREVIEW)->m_hWnd->grab();
    return dialog.Preview().HasOverlay();
}

struct Catalogue {
    Catalogue()
    {
        app.m_content.Init();
        db.OpenCatalogue(app.m_content.m_catalogueFolder, CInterfaceBD::kFrench);
        app.m_pCatalogue = &db;
    }
    ~Catalogue() { app.m_pCatalogue = nullptr; }
    CTavixApp app;
    CInterfaceBD db;
};

} // namespace

static void BM_NewDocumentOpenOnLabels(benchmark::State& state)
{
    Catalogue c;
    for (auto _ : state) {
        Budget budget(state, 150);
        CDlgNew dialog;
        if (!OpenOnLabels(dialog))
            bench::FailOutput(state, "no preview with its grid");
        dialog.DestroyWindow();
    }
}
BENCHMARK(BM_NewDocumentOpenOnLabels)->Unit(benchmark::kMillisecond);

static void BM_NewDocumentTypedReference(benchmark::State& state)
{
    Catalogue c;
    CDlgNew dialog;
    if (!OpenOnLabels(dialog))
        bench::FailOutput(state, "no preview with its grid");
    auto* reference = Child<QLineEdit>(dialog, CDlgNew::IDC_REFERENCE);
    QWidget* preview = dialog.GetDlgItem(CDlgNew::IDC_PREVIEW)->m_hWnd;
    bool other = false;
    for (auto _ : state) {
        Budget budget(state, 20);
        reference->setText("L716");
        // The products of the tab, one after the other.
        reference->setText(other ? "Avery-L7160" : "Herma-4103");
        preview->grab();
        if (dialog.m_nProductId != (other ? 39 : 228))
            bench::FailOutput(state, "reference not found");
        other = !other;
    }
    dialog.DestroyWindow();
}
BENCHMARK(BM_NewDocumentTypedReference)->Unit(benchmark::kMillisecond);
