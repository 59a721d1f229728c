#include "view/dialogs/merge/CChooseRecords.h"

#include "data/CMergeDataSource.h"
#include "view/dialogs/merge/CDlgPropQueryRecords.h"
#include "platform/win/CComboBox.h"
#include "platform/win/CDialogTemplate.h"
#include "platform/win/CListBox.h"
#include "platform/win/CWaitCursor.h"
#include "platform/win/WinInput.h"

#include <QGridLayout>
#include <QListWidget>

#include <utility>
#include <vector>

namespace {

const bool registeredChooseRecords = CDialogTemplate::Register(IDD_CHOOSE_RECORDS, [](CDialogTemplate& t) {
    t.SetCaption("Filtre manuel");
    auto* grid = new QGridLayout;
    QListWidget* list = t.ListBox(CChooseRecords::IDC_RECORDS, LBS_NOTIFY | LBS_EXTENDEDSEL | WS_BORDER | WS_TABSTOP);
    list->setMinimumSize(t.DialogUnits(280, 110));
    grid->addWidget(list, 0, 0, 1, 5);
    grid->addWidget(t.Static(-1, "Rechercher :"), 1, 0);
    grid->addWidget(t.Edit(CChooseRecords::IDC_TEXT), 1, 1);
    grid->addWidget(t.Static(-1, "dans le champ :"), 1, 2);
    QComboBox* field = t.ComboBox(CChooseRecords::IDC_FIELD);
    t.SetSizeDU(field, 80, 12);
    grid->addWidget(field, 1, 3);
    grid->addWidget(t.Button(CChooseRecords::IDC_SEARCH, "&Rechercher..."), 1, 4);
    grid->addWidget(t.Button(CChooseRecords::IDC_SELECT_ALL, CString::FromUtf8("&Sélectionner tout")), 2, 4);
    t.SetLayout(grid);
});

} // namespace

BEGIN_MESSAGE_MAP(CChooseRecords, CPropertyPage)
    ON_BN_CLICKED(IDC_SEARCH, OnSearch)
    ON_BN_CLICKED(IDC_SELECT_ALL, OnSelectAll)
END_MESSAGE_MAP()

CMergeDataSource* CChooseRecords::Source() const
{
    auto* sheet = static_cast<CDlgPropQueryRecords*>(GetSheet());
    return sheet ? sheet->m_pSource : nullptr;
}

CListBox* CChooseRecords::List() const { return static_cast<CListBox*>(GetDlgItem(IDC_RECORDS)); }

BOOL CChooseRecords::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    Fill();
    auto* field = static_cast<CComboBox*>(GetDlgItem(IDC_FIELD));
    if (CMergeDataSource* source = Source()) {
        for (const CString& name : MergeFieldNames(*source))
            field->AddString(name);
        field->SetCurSel(0);
    }
    return TRUE;
}

void CChooseRecords::Fill()
{
    CMergeDataSource* source = Source();
    if (!m_hWnd || !source)
        return;
    CWaitCursor wait;
    CListBox* list = List();
    list->ResetContent();
    const int kReserved = CMergeDataSource::kReservedValues;
    // The lines first, then the selection by runs: a line added while others
    // are selected moves every selected index.
    std::vector<std::pair<int, int>> runs;
    for (int r = 1; r <= source->m_nRecords; ++r) {
        source->GoToRecord(r);
        CString line;
        for (int f = 0; f < source->m_nFields; ++f) {
            if (f)
                line += " ; ";
            line += source->m_arrDisplay[kReserved + f];
        }
        list->AddString(line);
        if (source->m_pSelection && source->m_pSelection[r - 1]) {
            if (!runs.empty() && runs.back().second == r - 2)
                runs.back().second = r - 1;
            else
                runs.emplace_back(r - 1, r - 1);
        }
    }
    for (const auto& [first, last] : runs)
        list->SelItemRange(TRUE, first, last);
    // The source stands on its last record: the first search would skip
    // every record but that one.
    m_bSearchFromStart = true;
}

void CChooseRecords::OnSelectAll() { List()->SetSel(-1, TRUE); }

void CChooseRecords::OnSearch()
{
    CMergeDataSource* source = Source();
    GetDlgItemText(IDC_TEXT, m_strSearch);
    if (!source || m_strSearch.IsEmpty() || source->m_nRecords <= 0)
        return;
    CString field;
    GetDlgItemText(IDC_FIELD, field);
    if (m_bSearchFromStart) {
        // Forward searches start after the current record: before the first.
        source->m_nCurrent = 0;
        m_bSearchFromStart = false;
    }
    if (!source->FindRecord(field, m_strSearch, 1, 0, 0)) {
        source->GoToRecord(1);
        m_bSearchFromStart = true;
        MessageBeep(MB_ICONEXCLAMATION);
        return;
    }
    CListBox* list = List();
    if (GetKeyState(VK_SHIFT) >= 0 && GetKeyState(VK_CONTROL) >= 0)
        list->SetSel(-1, FALSE);
    list->SetSel(source->m_nCurrent - 1, TRUE);
}

void CChooseRecords::OnOK()
{
    CMergeDataSource* source = Source();
    CListBox* list = List();
    if (source && source->m_pSelection) {
        source->m_nSelected = 0;
        for (int i = 0; i < list->GetCount() && i < source->m_nRecords; ++i) {
            source->m_pSelection[i] = list->GetSel(i) > 0 ? 1 : 0;
            source->m_nSelected += source->m_pSelection[i];
        }
    }
    CPropertyPage::OnOK();
}
