#include "view/dialogs/merge/CDlgPropQueryRecords.h"

#include "data/CMergeDataSource.h"
#include "view/dialogs/merge/CChooseRecords.h"
#include "platform/win/CComboBox.h"
#include "platform/win/CDialogTemplate.h"
#include "resources/StringIds.h"

#include <QGridLayout>

#include <algorithm>
#include <cctype>

namespace {

using QueryFilterPage = CDlgPropPageFilterRecords;
using QuerySortPage = CDlgPropPageSortRecords;

const bool registeredFilterPage = CDialogTemplate::Register(IDD_FILTER_RECORDS_PAGE, [](CDialogTemplate& t) {
    t.SetCaption("Filtre des Enregistrements");
    auto* grid = new QGridLayout;
    for (int i = 0; i < QueryFilterPage::kRows; ++i) {
        QComboBox* field = t.ComboBox(QueryFilterPage::IDC_FIELD + i);
        field->setEnabled(i == 0);
        QComboBox* criterion = t.ComboBox(QueryFilterPage::IDC_CRITERION + i);
        criterion->setEnabled(false);
        QLineEdit* value = t.Edit(QueryFilterPage::IDC_VALUE + i);
        value->setEnabled(false);
        t.SetSizeDU(field, 80, 12);
        t.SetSizeDU(criterion, 100, 12);
        t.SetSizeDU(value, 80, 12);
        grid->addWidget(field, 2 * i, 0);
        grid->addWidget(criterion, 2 * i, 1);
        grid->addWidget(value, 2 * i, 2);
        if (i + 1 < QueryFilterPage::kRows) {
            QComboBox* link = t.ComboBox(QueryFilterPage::IDC_LINK + i);
            link->setEnabled(false);
            t.SetSizeDU(link, 40, 12);
            grid->addWidget(link, 2 * i + 1, 0);
        }
    }
    t.SetLayout(grid);
});

const bool registeredSortPage = CDialogTemplate::Register(IDD_SORT_RECORDS_PAGE, [](CDialogTemplate& t) {
    t.SetCaption("Tri des Enregistrements");
    static const char* const kLabels[] = {"Première clé", "Deuxième clé", "Troisième clé"};
    auto* grid = new QGridLayout;
    for (int k = 0; k < QuerySortPage::kKeys; ++k) {
        QGroupBox* group = t.GroupBox(-1, CString::FromUtf8(kLabels[k]));
        auto* row = new QGridLayout(group);
        QComboBox* key = t.ComboBox(QuerySortPage::IDC_KEY + k);
        key->setEnabled(k == 0);
        t.SetSizeDU(key, 100, 12);
        QRadioButton* up = t.RadioButton(QuerySortPage::IDC_ASCENDING + 2 * k, "Croissant", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP);
        QRadioButton* down = t.RadioButton(QuerySortPage::IDC_ASCENDING + 2 * k + 1, CString::FromUtf8("Décroissant"));
        up->setEnabled(false);
        down->setEnabled(false);
        row->addWidget(key, 0, 0, 2, 1);
        row->addWidget(up, 0, 1);
        row->addWidget(down, 1, 1);
        grid->addWidget(group, k, 0);
    }
    t.SetLayout(grid);
});

// Fills a field list with "(aucun)" then the source's fields.
void FillFieldList(CComboBox* combo, const std::vector<CString>& names)
{
    combo->ResetContent();
    AddStringTexts(combo, {IDS_FIELD_NONE});
    for (const CString& name : names)
        combo->AddString(name);
}

// The list entry of a field name: 0 for none or a name not there.
int FieldEntry(const std::vector<CString>& names, const CString& name)
{
    const auto it = std::find(names.begin(), names.end(), name);
    return name.IsEmpty() || it == names.end() ? 0 : int(it - names.begin()) + 1;
}

CString EntryField(const std::vector<CString>& names, int entry)
{
    return entry >= 1 && entry <= int(names.size()) ? names[size_t(entry - 1)] : CString();
}

// A typed number as a bare literal: an optional minus, digits, and a decimal
// part after '.' or ','. False for anything else.
bool ReadTypedNumber(CString typed, CString& literal)
{
    typed.Trim();
    typed.Replace(",", ".");
    const std::string& s = typed.str();
    size_t i = s.size() > 1 && s[0] == '-' ? 1 : 0;
    size_t digits = 0, point = 0;
    for (; i < s.size(); ++i) {
        if (std::isdigit((unsigned char)s[i]))
            ++digits;
        else if (s[i] == '.' && !point && digits)
            point = i;
        else
            return false;
    }
    if (!digits || (point && point + 1 == s.size()))
        return false;
    literal = typed;
    return true;
}

constexpr MergeCondition::Op kFilterCriteria[] = {
    MergeCondition::Equal,   MergeCondition::NotEqual, MergeCondition::Less,     MergeCondition::LessEqual,
    MergeCondition::Greater, MergeCondition::GreaterEqual, MergeCondition::Empty, MergeCondition::NotEmpty,
    MergeCondition::IsTrue,  MergeCondition::IsFalse,
};

} // namespace

void AddStringTexts(CComboBox* combo, std::initializer_list<UINT> ids)
{
    for (UINT id : ids) {
        CString text;
        text.LoadString(id);
        combo->AddString(text);
    }
}

std::vector<CString> MergeFieldNames(const CMergeDataSource& source)
{
    std::vector<CString> names;
    for (int i = 0; i < source.m_nFields; ++i)
        names.push_back(source.m_arrFieldNames[CMergeDataSource::kReservedValues + i]);
    return names;
}

// --- The sheet ---------------------------------------------------------------------

CDlgPropQueryRecords::CDlgPropQueryRecords(UINT nIDCaption, CWnd* pParentWnd, UINT iSelectPage)
    : CPropertySheet(nIDCaption, pParentWnd, iSelectPage), m_pFilterPage(new CDlgPropPageFilterRecords),
      m_pSortPage(new CDlgPropPageSortRecords), m_pChoosePage(new CChooseRecords)
{
    AddPage(m_pFilterPage);
    AddPage(m_pChoosePage);
    AddPage(m_pSortPage);
}

CDlgPropQueryRecords::~CDlgPropQueryRecords()
{
    delete m_pFilterPage;
    delete m_pSortPage;
    delete m_pChoosePage;
}

void CDlgPropQueryRecords::Apply()
{
    if (!m_pSource)
        return;
    m_pSource->Requery(m_strFilter + m_strSort);
    m_pChoosePage->Fill();
}

// --- The filter page ---------------------------------------------------------------

BEGIN_MESSAGE_MAP(CDlgPropPageFilterRecords, CPropertyPage)
    ON_CONTROL_RANGE(CBN_SELCHANGE, IDC_FIELD, IDC_FIELD + kRows - 1, OnFieldChanged)
END_MESSAGE_MAP()

CDlgPropQueryRecords* CDlgPropPageFilterRecords::Sheet() const { return static_cast<CDlgPropQueryRecords*>(GetSheet()); }

CComboBox* CDlgPropPageFilterRecords::Combo(int id) const { return static_cast<CComboBox*>(GetDlgItem(id)); }

BOOL CDlgPropPageFilterRecords::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    const CMergeDataSource* source = Sheet()->m_pSource;
    const std::vector<CString> names = source ? MergeFieldNames(*source) : std::vector<CString>();
    for (int i = 0; i < kRows; ++i) {
        FillFieldList(Combo(IDC_FIELD + i), names);
        AddStringTexts(Combo(IDC_CRITERION + i),
                       {IDS_CRITERION_EQUAL, IDS_CRITERION_NOT_EQUAL, IDS_CRITERION_LESS, IDS_CRITERION_LESS_EQUAL,
                        IDS_CRITERION_GREATER, IDS_CRITERION_GREATER_EQUAL, IDS_CRITERION_EMPTY,
                        IDS_CRITERION_NOT_EMPTY, IDS_FIELD_TRUE, IDS_FIELD_FALSE});
        if (i + 1 < kRows)
            AddStringTexts(Combo(IDC_LINK + i), {IDS_LINK_AND, IDS_LINK_OR});
    }
    for (int i = 0; source && i < kRows; ++i) {
        const int entry = FieldEntry(names, source->m_strFilterField[i]);
        if (!entry)
            continue;
        Combo(IDC_FIELD + i)->SetCurSel(entry);
        if (i + 1 < kRows)
            Combo(IDC_LINK + i)->SetCurSel(0);
        if (i > 0)
            Combo(IDC_LINK + i - 1)->SetCurSel(std::clamp(source->m_nFilterLink[i], 0, 1));
        Combo(IDC_CRITERION + i)->SetCurSel(std::clamp(source->m_nFilterOperator[i], 0, 9));
        SetDlgItemText(IDC_VALUE + i, source->m_strFilterValue[i]);
    }
    EnableRows();
    return TRUE;
}

void CDlgPropPageFilterRecords::EnableRows()
{
    for (int i = 0; i < kRows; ++i) {
        const bool used = Combo(IDC_FIELD + i)->GetCurSel() > 0;
        Combo(IDC_FIELD + i)->EnableWindow(i == 0 || Combo(IDC_FIELD + i - 1)->GetCurSel() > 0);
        Combo(IDC_CRITERION + i)->EnableWindow(used);
        GetDlgItem(IDC_VALUE + i)->EnableWindow(used);
        if (i + 1 < kRows)
            Combo(IDC_LINK + i)->EnableWindow(used);
    }
}

void CDlgPropPageFilterRecords::OnFieldChanged(UINT nID)
{
    const int r = int(nID) - IDC_FIELD;
    if (Combo(nID)->GetCurSel() > 0) {
        if (!Combo(IDC_CRITERION + r)->IsWindowEnabled()) {
            Combo(IDC_CRITERION + r)->SetCurSel(0);
            if (r + 1 < kRows)
                Combo(IDC_LINK + r)->SetCurSel(0);
        }
        EnableRows();
        return;
    }
    // "(aucun)": the following rows move up with the links after them; the
    // link before row r stays.
    int field[kRows], criterion[kRows], link[kRows - 1];
    CString value[kRows];
    for (int i = 0; i < kRows; ++i) {
        field[i] = Combo(IDC_FIELD + i)->GetCurSel();
        criterion[i] = Combo(IDC_CRITERION + i)->GetCurSel();
        GetDlgItemText(IDC_VALUE + i, value[i]);
        if (i + 1 < kRows)
            link[i] = Combo(IDC_LINK + i)->GetCurSel();
    }
    for (int i = r; i + 1 < kRows; ++i) {
        field[i] = field[i + 1];
        criterion[i] = criterion[i + 1];
        value[i] = value[i + 1];
    }
    for (int i = r; i + 2 < kRows; ++i)
        link[i] = link[i + 1];
    field[kRows - 1] = criterion[kRows - 1] = link[kRows - 2] = -1;
    value[kRows - 1].Empty();
    for (int i = 0; i < kRows; ++i) {
        const bool used = field[i] > 0;
        Combo(IDC_FIELD + i)->SetCurSel(used ? field[i] : -1);
        Combo(IDC_CRITERION + i)->SetCurSel(used ? criterion[i] : -1);
        SetDlgItemText(IDC_VALUE + i, used ? value[i] : CString());
        if (i + 1 < kRows)
            Combo(IDC_LINK + i)->SetCurSel(used ? link[i] : -1);
    }
    EnableRows();
}

void CDlgPropPageFilterRecords::ReadControls()
{
    const CMergeDataSource* source = Sheet()->m_pSource;
    const std::vector<CString> names = source ? MergeFieldNames(*source) : std::vector<CString>();
    for (int i = 0; i < kRows; ++i) {
        m_strField[i] = EntryField(names, Combo(IDC_FIELD + i)->GetCurSel());
        m_nCriterion[i] = std::max(0, Combo(IDC_CRITERION + i)->GetCurSel());
        GetDlgItemText(IDC_VALUE + i, m_strValue[i]);
        m_nLink[i] = i == 0 ? 2 : std::max(0, Combo(IDC_LINK + i - 1)->GetCurSel());
    }
}

bool CDlgPropPageFilterRecords::BuildFilter(MergeFilter& filter, int* refusedRow) const
{
    filter = MergeFilter();
    const CMergeDataSource* source = Sheet()->m_pSource;
    for (int i = 0; i < kRows && !m_strField[i].IsEmpty(); ++i) {
        MergeCondition c;
        c.field = m_strField[i];
        c.op = kFilterCriteria[std::clamp(m_nCriterion[i], 0, 9)];
        c.link = i == 0 ? MergeCondition::Where : m_nLink[i] == 1 ? MergeCondition::Or : MergeCondition::And;
        if (m_nCriterion[i] <= 5) {
            if (source && source->IsQuotedField(source->FindField(c.field))) {
                c.value = m_strValue[i];
                c.quote = '\'';
            } else if (ReadTypedNumber(m_strValue[i], c.value)) {
                c.numeric = true;
            } else {
                CString row, message;
                row.Format("%d", i + 1);
                const char* const parts[] = {row, m_strValue[i], c.field};
                AfxFormatStrings(message, IDS_FILTER_NOT_NUMBER, parts, 3);
                AfxMessageBox(message, MB_OK | MB_ICONEXCLAMATION);
                if (refusedRow)
                    *refusedRow = i;
                return false;
            }
        }
        filter.conditions.push_back(c);
    }
    return true;
}

BOOL CDlgPropPageFilterRecords::OnKillActive()
{
    ReadControls();
    MergeFilter filter;
    int refused = 0;
    if (!BuildFilter(filter, &refused)) {
        GotoDlgCtrl(GetDlgItem(IDC_VALUE + refused));
        return FALSE;
    }
    CDlgPropQueryRecords* sheet = Sheet();
    if (filter.Render() != sheet->m_strFilter) {
        sheet->m_strFilter = filter.Render();
        sheet->Apply();
    }
    return TRUE;
}

void CDlgPropPageFilterRecords::OnOK()
{
    MergeFilter filter;
    if (!BuildFilter(filter))
        return;
    CDlgPropQueryRecords* sheet = Sheet();
    sheet->m_strFilter = filter.Render();
    if (CMergeDataSource* source = sheet->m_pSource) {
        for (int i = 0; i < kRows; ++i) {
            source->m_strFilterField[i] = m_strField[i];
            source->m_nFilterOperator[i] = m_nCriterion[i];
            source->m_strFilterValue[i] = m_strValue[i];
            source->m_nFilterLink[i] = m_nLink[i];
        }
    }
    CPropertyPage::OnOK();
}

// --- The sort page -----------------------------------------------------------------

BEGIN_MESSAGE_MAP(CDlgPropPageSortRecords, CPropertyPage)
    ON_CONTROL_RANGE(CBN_SELCHANGE, IDC_KEY, IDC_KEY + kKeys - 1, OnKeyChanged)
END_MESSAGE_MAP()

CDlgPropQueryRecords* CDlgPropPageSortRecords::Sheet() const { return static_cast<CDlgPropQueryRecords*>(GetSheet()); }

CComboBox* CDlgPropPageSortRecords::Combo(int id) const { return static_cast<CComboBox*>(GetDlgItem(id)); }

BOOL CDlgPropPageSortRecords::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    const CMergeDataSource* source = Sheet()->m_pSource;
    const std::vector<CString> names = source ? MergeFieldNames(*source) : std::vector<CString>();
    for (int k = 0; k < kKeys; ++k) {
        FillFieldList(Combo(IDC_KEY + k), names);
        m_strKey[k] = source ? EntryField(names, FieldEntry(names, source->m_strSortField[k])) : CString();
        m_nOrder[k] = source && source->m_nSortOrder[k] == 1 ? 1 : 0;
    }
    ShowKeys();
    return TRUE;
}

void CDlgPropPageSortRecords::ShowKeys()
{
    const CMergeDataSource* source = Sheet()->m_pSource;
    const std::vector<CString> names = source ? MergeFieldNames(*source) : std::vector<CString>();
    for (int k = 0; k < kKeys; ++k) {
        const int entry = FieldEntry(names, m_strKey[k]);
        const bool before = k == 0 || !m_strKey[k - 1].IsEmpty();
        Combo(IDC_KEY + k)->SetCurSel(entry ? entry : -1);
        Combo(IDC_KEY + k)->EnableWindow(before);
        const int up = IDC_ASCENDING + 2 * k;
        CheckRadioButton(up, up + 1, entry ? up + m_nOrder[k] : 0);
        GetDlgItem(up)->EnableWindow(entry != 0);
        GetDlgItem(up + 1)->EnableWindow(entry != 0);
    }
}

void CDlgPropPageSortRecords::ReadControls()
{
    const CMergeDataSource* source = Sheet()->m_pSource;
    const std::vector<CString> names = source ? MergeFieldNames(*source) : std::vector<CString>();
    for (int k = 0; k < kKeys; ++k) {
        m_strKey[k] = EntryField(names, Combo(IDC_KEY + k)->GetCurSel());
        m_nOrder[k] = IsDlgButtonChecked(IDC_ASCENDING + 2 * k + 1) ? 1 : 0;
    }
}

void CDlgPropPageSortRecords::OnKeyChanged(UINT nID)
{
    const int k = int(nID) - IDC_KEY;
    ReadControls();
    if (m_strKey[k].IsEmpty()) {
        // "(aucun)": the later keys move up.
        for (int j = k; j + 1 < kKeys; ++j) {
            m_strKey[j] = m_strKey[j + 1];
            m_nOrder[j] = m_nOrder[j + 1];
        }
        m_strKey[kKeys - 1].Empty();
        m_nOrder[kKeys - 1] = 0;
    }
    ShowKeys();
}

MergeFilter CDlgPropPageSortRecords::BuildSort() const
{
    MergeFilter sort;
    for (int k = 0; k < kKeys && !m_strKey[k].IsEmpty(); ++k)
        sort.sortKeys.push_back({m_strKey[k], m_nOrder[k] == 1});
    return sort;
}

BOOL CDlgPropPageSortRecords::OnKillActive()
{
    ReadControls();
    CDlgPropQueryRecords* sheet = Sheet();
    const CString clause = BuildSort().Render();
    if (clause != sheet->m_strSort) {
        sheet->m_strSort = clause;
        sheet->Apply();
    }
    return TRUE;
}

void CDlgPropPageSortRecords::OnOK()
{
    CDlgPropQueryRecords* sheet = Sheet();
    sheet->m_strSort = BuildSort().Render();
    if (CMergeDataSource* source = sheet->m_pSource) {
        for (int k = 0; k < kKeys; ++k) {
            source->m_strSortField[k] = m_strKey[k];
            source->m_nSortOrder[k] = m_nOrder[k];
        }
    }
    CPropertyPage::OnOK();
}
