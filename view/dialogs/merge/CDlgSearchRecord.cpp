/*
 * Steps a merge source to matching records. OnInitDialog fills the field list from m_pSource, and
 * both search buttons lead to Search, which reads field and text afresh on each click, has the
 * source look for a record and, on a hit, calls the display callback. m_pSource must be set before
 * the dialog opens; without it the list stays empty and the buttons do nothing.
 */
#include "view/dialogs/merge/CDlgSearchRecord.h"

#include "data/CMergeDataSource.h"
#include "view/dialogs/merge/CDlgPropQueryRecords.h"
#include "platform/win/CComboBox.h"
#include "platform/win/CDialogTemplate.h"
#include "platform/win/WinInput.h"

#include <QGridLayout>

namespace {

const bool registeredSearchRecord = CDialogTemplate::Register(IDD_SEARCH_RECORD, [](CDialogTemplate& t) {
    t.SetCaption("Recherche d'un enregistrement");
    auto* grid = new QGridLayout;
    grid->addWidget(t.Static(-1, CString::FromUtf8("&Texte à rechercher :")), 0, 0);
    QLineEdit* text = t.Edit(CDlgSearchRecord::IDC_TEXT);
    t.SetSizeDU(text, 120, 12);
    grid->addWidget(text, 0, 1);
    grid->addWidget(t.Static(-1, "&Champ :"), 1, 0);
    grid->addWidget(t.ComboBox(CDlgSearchRecord::IDC_FIELD), 1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(t.Button(CDlgSearchRecord::IDC_PREVIOUS, CString::FromUtf8("&Précédent")));
    // The default button, so Enter searches forward; IDOK belongs to the closing button.
    buttons->addWidget(t.Button(CDlgSearchRecord::IDC_NEXT, "&Suivant", BS_DEFPUSHBUTTON | WS_TABSTOP));
    buttons->addWidget(t.Button(IDOK, "&Fermer"));
    grid->addLayout(buttons, 2, 0, 1, 2);
    t.SetLayout(grid);
});

} // namespace

BEGIN_MESSAGE_MAP(CDlgSearchRecord, CDialog)
    ON_BN_CLICKED(IDC_PREVIOUS, OnPrevious)
    ON_BN_CLICKED(IDC_NEXT, OnNext)
END_MESSAGE_MAP()

BOOL CDlgSearchRecord::OnInitDialog()
{
    CDialog::OnInitDialog();
    auto* field = static_cast<CComboBox*>(GetDlgItem(IDC_FIELD));
    if (m_pSource) {
        for (const CString& name : MergeFieldNames(*m_pSource))
            field->AddString(name);
        field->SetCurSel(0);
        field->SetDropDownHeight(m_pSource->m_nFields + 2);
    }
    return TRUE;
}

void CDlgSearchRecord::OnPrevious() { Search(0); }

void CDlgSearchRecord::OnNext() { Search(1); }

void CDlgSearchRecord::Search(int direction)
{
    if (!m_pSource)
        return;
    CString field, text;
    GetDlgItemText(IDC_FIELD, field);
    GetDlgItemText(IDC_TEXT, text);
    // Direction 0 goes back and 1 forward. The fourth argument is 1 when no text was typed, which
    // looks for an empty field instead.
    if (!m_pSource->FindRecord(field, text, direction, text.IsEmpty() ? 1 : 0, 0)) {
        MessageBeep(MB_ICONEXCLAMATION);
        return;
    }
    if (m_showRecordPosition)
        m_showRecordPosition();
}
