/*
 * Asks for one installed face in place of a missing one. The caller fills m_strMissing and m_faces
 * before DoModal; OnInitDialog turns them into the message and the list, and OnOK copies the
 * selected text into m_strReplacement.
 */
#include "app/CDlgFontSubstitution.h"

#include "platform/afx/StringTable.h"
#include "platform/win/CDialogTemplate.h"
#include "resources/StringIds.h"

namespace {

const bool registeredFontSubstitution = CDialogTemplate::Register(IDD_FONT_SUBSTITUTION, [](CDialogTemplate& t) {
    auto* column = new QVBoxLayout;
    QLabel* message = t.Static(CDlgFontSubstitution::IDC_MESSAGE, "");
    message->setWordWrap(true);
    column->addWidget(message);
    column->addWidget(t.ComboBox(CDlgFontSubstitution::IDC_FACES, CBS_DROPDOWNLIST | CBS_SORT | WS_TABSTOP));
    // "OK" alone: Escape leaves the choice empty and the caller takes the
    // first installed face.
    column->addLayout(t.OkCancelRow(0, false));
    t.SetLayout(column);
    t.Window()->setMinimumWidth(t.DialogUnits(220, 80).width());
});

} // namespace

void CDlgFontSubstitution::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    // Binds the member to the list control; OnInitDialog can fill it only after this has run.
    DDX_Control(pDX, IDC_FACES, m_comboFaces);
}

BOOL CDlgFontSubstitution::OnInitDialog()
{
    CDialog::OnInitDialog();
    CString caption, message;
    caption.LoadString(IDS_FONT_SUBSTITUTION_TITLE);
    SetWindowText(caption);
    AfxFormatString1(message, IDS_FONT_SUBSTITUTION_ASK, m_strMissing);
    SetDlgItemText(IDC_MESSAGE, message);
    // A face given more than once is listed once.
    for (const CString& face : m_faces)
        if (m_comboFaces.FindStringExact(-1, face) < 0)
            m_comboFaces.AddString(face);
    // With no faces at all, -1 leaves nothing selected.
    m_comboFaces.SetCurSel(m_comboFaces.GetCount() > 0 ? 0 : -1);
    return TRUE;
}

void CDlgFontSubstitution::OnOK()
{
    // Emptied first, so that OK without a selection returns an empty name rather than one from an
    // earlier run.
    m_strReplacement.Empty();
    const int selected = m_comboFaces.GetCurSel();
    if (selected >= 0)
        m_comboFaces.GetLBText(selected, m_strReplacement);
    CDialog::OnOK();
}
