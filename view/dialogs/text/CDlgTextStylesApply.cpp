/*
 * Lists the styles of one library, chosen by m_nKind, and tries the selected one on the active
 * document at once. m_bApplied records that such a trial is the last task on the document's stack;
 * UndoApplied removes it before another style is tried or an entry is deleted. The row number
 * doubles as the style's index in the library, so the list must keep the library's order and
 * length.
 */
#include "view/dialogs/text/CDlgTextStylesApply.h"

#include "view/CViewServices.h"
#include "text/styles/CTextStyle.h"
#include "document/CTavixDoc.h"
#include "platform/afx/StringTable.h"
#include "platform/win/CDialogTemplate.h"
#include "platform/win/CListBox.h"
#include "resources/StringIds.h"
#include "view/CTavixView.h"
#include "view/commands/CTextCommands.h"

namespace {

const bool registeredStylesApply = CDialogTemplate::Register(IDD_TEXT_STYLES_APPLY, [](CDialogTemplate& t) {
    t.SetCaption("Styles de texte");
    auto* row = new QHBoxLayout;
    row->addWidget(t.ListBox(CDlgTextStylesApply::IDC_STYLES), 1);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(t.Button(IDOK, "Ok", BS_DEFPUSHBUTTON | WS_TABSTOP));
    buttons->addWidget(t.Button(IDCANCEL, "&Annuler"));
    buttons->addWidget(t.Button(CDlgTextStylesApply::IDC_DELETE, "&Supprimer"));
    buttons->addStretch(1);
    row->addLayout(buttons);
    t.SetLayout(row);
    t.Window()->setMinimumSize(t.DialogUnits(190, 110));
});

} // namespace

BEGIN_MESSAGE_MAP(CDlgTextStylesApply, COwnDialog)
    ON_CONTROL(LBN_SELCHANGE, IDC_STYLES, OnSelChange)
    ON_LBN_DBLCLK(IDC_STYLES, OnDblClk)
    ON_BN_CLICKED(IDC_DELETE, OnDelete)
END_MESSAGE_MAP()

CDlgTextStylesApply::CDlgTextStylesApply(CWnd* pParent) : COwnDialog(IDD_TEXT_STYLES_APPLY, pParent) {}

BOOL CDlgTextStylesApply::OnInitDialog()
{
    COwnDialog::OnInitDialog();
    CString caption;
    // Kinds 0 and 1 keep the template's caption, and so do the others if their string cannot be
    // loaded.
    if (m_nKind == 2 && caption.LoadString(IDS_CHARACTER_STYLE))
        SetWindowText(caption);
    else if (m_nKind == 3 && caption.LoadString(IDS_TABLE_STYLE))
        SetWindowText(caption);
    CViewServices* app = ViewServices();
    auto* list = static_cast<CListBox*>(GetDlgItem(IDC_STYLES));
    if (app && list) {
        if (m_nKind >= 0 && m_nKind < 3) {
            for (const CTextStyle* style : app->TextStyles()[size_t(m_nKind)])
                list->AddString(style->m_strName);
        } else if (m_nKind == 3) {
            // A table style is a group named after its first member. An empty group still gets a
            // blank row, otherwise the rows after it would point to the wrong styles.
            for (const auto* group : app->TableStyles())
                list->AddString(group->empty() ? CString() : group->front()->m_strName);
        }
    }
    m_bReady = TRUE;
    return TRUE;
}

// Does nothing without a trial, so it can be called freely. The flag is cleared first, which
// prevents a second call from removing an unrelated task.
void CDlgTextStylesApply::UndoApplied()
{
    if (!m_bApplied)
        return;
    m_bApplied = FALSE;
    CViewServices* app = ViewServices();
    CTavixDoc* doc = app ? app->GetActiveDocument() : nullptr;
    if (!doc)
        return;
    // A style tried and then left is no step of its own: nothing to redo.
    doc->m_taskStack.UndoAndDiscardLast();
    if (CTavixView* view = app->GetActiveTavixView())
        view->Invalidate(TRUE);
}

void CDlgTextStylesApply::OnSelChange()
{
    if (!m_bReady)
        return;
    auto* list = static_cast<CListBox*>(GetDlgItem(IDC_STYLES));
    const int index = list ? list->GetCurSel() : LB_ERR;
    if (index < 0)
        return;
    // The previous trial must go before the new one is applied, or the two styles would add up and
    // only the last could be undone.
    UndoApplied();
    CViewServices* app = ViewServices();
    CTavixView* view = app ? app->GetActiveTavixView() : nullptr;
    if (view && view->Commands<CTextCommands>().ApplyStyle(index, m_nKind))
        m_bApplied = TRUE;
}

// The style was applied when its row was selected, so a double click only has to act as OK.
void CDlgTextStylesApply::OnDblClk() { OnOK(); }

void CDlgTextStylesApply::OnDelete()
{
    auto* list = static_cast<CListBox*>(GetDlgItem(IDC_STYLES));
    const int index = list ? list->GetCurSel() : LB_ERR;
    CViewServices* app = ViewServices();
    if (index < 0 || !app)
        return;
    // The trial is taken back even if the deletion then fails.
    UndoApplied();
    // A library that cannot be rewritten keeps the entry; the application
    // has said so.
    if (!app->SaveStyleLibrary(m_nKind, index))
        return;
    // The row goes only after the library has been saved, which keeps rows and indices in step.
    list->DeleteString(UINT(index));
}
