/*
 * Collects a search and a replacement text and runs single steps through callbacks while the
 * dialog stays open. Every step first calls UpdateData, so DoDataExchange refreshes the options
 * and the translated texts before the callback sees them. A callback that finds nothing switches
 * off both step buttons through EnableNext.
 */
#include "view/dialogs/CDlgFindReplace.h"

#include "platform/win/CDataExchange.h"
#include "platform/win/CDialogTemplate.h"

#include <QGridLayout>

namespace {

const bool registeredFindReplace = CDialogTemplate::Register(IDD_FIND_REPLACE, [](CDialogTemplate& t) {
    using D = CDlgFindReplace;
    t.SetCaption("Chercher et remplacer");
    auto* grid = new QGridLayout;
    grid->addWidget(t.Static(-1, "Chercher"), 0, 0);
    grid->addWidget(t.Edit(D::IDC_FIND), 0, 1);
    grid->addWidget(t.Button(D::IDC_FIND_NEXT, "Chercher suivant"), 0, 2);
    grid->addWidget(t.Static(-1, "Remplacer par"), 1, 0);
    grid->addWidget(t.Edit(D::IDC_REPLACE), 1, 1);
    grid->addWidget(t.Button(D::IDC_REPLACE_NEXT, "Remplacer suivant"), 1, 2);
    grid->addWidget(t.CheckBox(D::IDC_IGNORE_CASE, "Ignorer la casse"), 2, 1);
    // As the default button with IDOK, this one also answers Enter.
    grid->addWidget(t.Button(IDOK, "Remplacer tout", BS_DEFPUSHBUTTON | WS_TABSTOP), 2, 2);
    grid->addWidget(t.CheckBox(D::IDC_WHOLE_WORD, "Mot entier seulement"), 3, 1);
    grid->addWidget(t.Button(IDCANCEL, "Fermer"), 3, 2);
    t.SetLayout(grid);
});

} // namespace

BEGIN_MESSAGE_MAP(CDlgFindReplace, CDialog)
    ON_BN_CLICKED(CDlgFindReplace::IDC_FIND_NEXT, OnFindNext)
    ON_BN_CLICKED(CDlgFindReplace::IDC_REPLACE_NEXT, OnReplaceNext)
END_MESSAGE_MAP()

CString CDlgFindReplace::TranslateEscapes(CString text)
{
    // Both line escapes give a paragraph end: the story's frame break (10) is no text to find or put in.
    text.Replace("\\t", "\t");
    // A typed "a\n" of three characters becomes "a" and one CR, the same result as typing "a\r".
    text.Replace("\\n", "\r");
    text.Replace("\\r", "\r");
    return text;
}

void CDlgFindReplace::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_FIND, m_strFind);
    DDX_Text(pDX, IDC_REPLACE, m_strReplace);
    DDX_Check(pDX, IDC_IGNORE_CASE, m_bIgnoreCase);
    DDX_Check(pDX, IDC_WHOLE_WORD, m_bWholeWord);
    // The translation goes to separate members, so the edits keep showing the escapes as the user
    // typed them.
    if (pDX->m_bSaveAndValidate) {
        m_strFindString = TranslateEscapes(m_strFind);
        m_strReplaceString = TranslateEscapes(m_strReplace);
    }
}

BOOL CDlgFindReplace::OnInitDialog()
{
    CDialog::OnInitDialog();
    // The buttons take the caller's setting once the dialog's controls are in place.
    EnableNext(m_bEnableNext);
    if (CWnd* find = GetDlgItem(IDC_FIND))
        GotoDlgCtrl(find);
    return FALSE; // the focus stays in the search text
}

void CDlgFindReplace::EnableNext(BOOL bEnable)
{
    // Both step buttons go together: a search that found nothing leaves nothing to replace either.
    for (int id : {IDC_FIND_NEXT, IDC_REPLACE_NEXT})
        if (CWnd* button = GetDlgItem(id))
            button->EnableWindow(bEnable);
}

void CDlgFindReplace::OnFindNext()
{
    // The order of the tests matters: the controls are read first, a missing callback is passed
    // over, and only an actual FALSE from the search disables the buttons.
    if (UpdateData(TRUE) && m_onFindNext && !m_onFindNext(m_strFindString))
        EnableNext(FALSE);
}

void CDlgFindReplace::OnReplaceNext()
{
    // Both translated texts are current here, because UpdateData has just rebuilt them.
    if (UpdateData(TRUE) && m_onReplaceNext && !m_onReplaceNext(m_strFindString, m_strReplaceString))
        EnableNext(FALSE);
}
