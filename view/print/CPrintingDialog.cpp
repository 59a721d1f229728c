/*
 * Shows the progress box of a print job and carries its cancel to the print loop. The constructor
 * clears a flag shared by the whole file and creates the box; "Annuler" sets the flag.
 * PrintingAbortProc, called during the job, lets waiting events run so that the click can arrive,
 * then answers from the flag.
 */
#include "view/print/CPrintingDialog.h"

#include "platform/win/CDialogTemplate.h"
#include "platform/win/CWinApp.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGridLayout>
#include <QHBoxLayout>

namespace {

bool g_userAbort = false;

const bool registeredPrinting = CDialogTemplate::Register(CPrintingDialog::kTemplate, [](CDialogTemplate& t) {
    t.SetCaption("Impression");
    auto* grid = new QGridLayout;
    const struct {
        const char* label;
        int id;
    } rows[] = {{"Document :", CPrintingDialog::IDC_DOCUMENT},
                {"Page :", CPrintingDialog::IDC_PAGE},
                {"Imprimante :", CPrintingDialog::IDC_PRINTER},
                {"Port :", CPrintingDialog::IDC_PORT}};
    int row = 0;
    for (const auto& r : rows) {
        grid->addWidget(t.Static(IDC_STATIC, r.label), row, 0);
        grid->addWidget(t.Static(r.id, ""), row, 1);
        ++row;
    }
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(t.Button(IDCANCEL, "Annuler", BS_DEFPUSHBUTTON | WS_TABSTOP));
    buttons->addStretch();
    grid->addLayout(buttons, row, 0, 1, 2);
    t.SetLayout(grid);
});

} // namespace

CPrintingDialog::CPrintingDialog(CWnd* pParent) : CDialog(kTemplate, pParent)
{
    // Cleared before the box exists; a cancel left from an earlier job would otherwise stop this
    // one at once.
    g_userAbort = false;
    Create(kTemplate, pParent);
}

CPrintingDialog::~CPrintingDialog() = default;

BOOL CPrintingDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    // Replaces the template's "Impression" caption, which stays when there is no application
    // object.
    if (CWinApp* pApp = AfxGetApp())
        SetWindowText(pApp->m_pszAppName);
    if (m_hWnd)
        m_hWnd->show();
    return TRUE;
}

void CPrintingDialog::OnCancel()
{
    g_userAbort = true;
    EndDialog(IDCANCEL);
}

void CPrintingDialog::ShowPage(UINT page)
{
    CString text;
    text.Format("Page %u", page);
    SetDlgItemText(IDC_PAGE, text);
}

BOOL CPrintingDialog::UserAborted() { return g_userAbort; }

BOOL PrintingAbortProc(CDC*, int)
{
    // Events are looked at every 20 ms at most, not after every sheet: a
    // sheet of labels takes a fraction of that, and the look cost 3 % of a
    // merge print. A cancel is still seen within 20 ms.
    static QElapsedTimer lastLook;
    // The timer is invalid on the first call, so that call looks at once. After a cancel no more
    // events are run from here.
    if (!g_userAbort && (!lastLook.isValid() || lastLook.elapsed() >= 20)) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        lastLook.start();
    }
    // Read again after the events, since the click may have been handled just above.
    return !g_userAbort;
}
